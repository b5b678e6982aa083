#!/usr/bin/python3
"""The published page's manners with the keyboard, in headless Chromium:
keys pressed while the page's scripts still load are kept and given to the
player in order once it listens; the browser's own keys (reload, close the
tab, the address bar, a new tab) are never taken, while the page loads,
while it plays, or after the end; the end offers "Play again", which starts
the application again. Environment: VOD_BIN, VOD_KVTOOL, VOD_TOOLS_DIR
(make_demo)."""
import http.server
import functools
import os
import subprocess
import sys
import threading
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402

VOD = os.environ["VOD_BIN"]
KVTOOL = os.environ["VOD_KVTOOL"]
TOOLS = os.environ["VOD_TOOLS_DIR"]
fail, run = web_page.fail, web_page.run

# From the page's first line on: each key as it leaves the page, whether
# anyone took it from the browser. The browser's own keys are then taken
# here, last, so that the test's page stays (headless, they would do
# nothing anyway).
RECORD_KEYS = """
window.vodKeys = [];
window.addEventListener('keydown', function (e) {
  vodKeys.push([e.code, e.ctrlKey, e.defaultPrevented]);
  if (e.code === 'F5' || e.ctrlKey) e.preventDefault();
});
"""

# The browser's own keys: (what is pressed with it, the key).
SHORTCUTS = [((), Keys.F5), ((Keys.CONTROL,), "r"), ((Keys.CONTROL, Keys.SHIFT), "r"),
             ((Keys.CONTROL,), "w"), ((Keys.CONTROL,), "l"), ((Keys.CONTROL,), "t")]


class HeldServer(web_page.StaticServer):
    """The site, its application.js held back until `release` is set: the
    page's first lines run, its scripts still load."""

    def __init__(self, folder):
        self.release = threading.Event()
        release = self.release

        class Handler(web_page._QuietHandler):
            def do_GET(self):
                if self.path.split("?")[0].endswith("/application.js"):
                    release.wait(20)
                super().do_GET()

        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()


def wait_for(browser, expression, what):
    deadline = time.time() + 20
    while time.time() < deadline:
        if browser.execute_script("return !!(" + expression + ");"):
            return
        time.sleep(0.05)
    raise SystemExit("the page never came to " + what)


def press_shortcuts(browser):
    for held, key in SHORTCUTS:
        chain = ActionChains(browser)
        for modifier in held:
            chain.key_down(modifier)
        chain.send_keys(key)
        for modifier in reversed(held):
            chain.key_up(modifier)
        chain.perform()


def check_shortcuts(browser, page, when):
    """The browser's own keys, pressed now, are left to the browser."""
    before = len(browser.execute_script("return window.vodKeys;"))
    shown = page.screen() if when == "playing" else None
    press_shortcuts(browser)
    if when != "loading":
        page.idle()
    keys = [k for k in browser.execute_script("return window.vodKeys;")[before:]
            if k[0] in ("F5", "KeyR", "KeyW", "KeyL", "KeyT")]
    taken = [k for k in keys if k[2]]
    print("  %s: %d of the browser's keys, %d taken" % (when, len(keys), len(taken)))
    if len(keys) != len(SHORTCUTS) or taken:
        fail("%s: the browser's keys %s, taken %s" % (when, keys, taken))
    if shown is not None and web_page.differing(page.screen(), shown)[0]:
        fail("%s: the browser's keys changed the screen" % when)


def main():
    work = web_page.temporary_folder()
    demo = os.path.join(work, "demo")
    os.makedirs(demo)
    run([os.path.join(TOOLS, "make_demo"), demo], work)
    site = os.path.join(work, "site")
    run([KVTOOL, "publish", "DEMO", site], demo)
    script = os.path.join(demo, "manners.txt")
    with open(script, "w") as f:
        f.write("snapshot main.png\nkey Enter\nkey Tab\nsnapshot sunset-tab.png\n"
                "key Esc\nkey Esc\nclick-text Continue\n")
    run([VOD, "--display", "headless", "--rows", "60", "--script", script, "--play", "DEMO"],
        demo, dict(os.environ, VOD_ROWS="60"))
    main_screen = web_page.read_png(os.path.join(demo, "main.png"))
    sunset_tab = web_page.read_png(os.path.join(demo, "sunset-tab.png"))

    browser = web_page.start_browser(os.path.join(work, "profile"), page_load="none")
    browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": RECORD_KEYS})
    server = HeldServer(site)
    page = web_page.Page(browser)
    try:
        print("keys while the page loads:")
        browser.get(server.url + "index.html")
        wait_for(browser, "window.vodEarlyKeys", "its first lines")
        check_shortcuts(browser, page, "loading")
        ActionChains(browser).send_keys(Keys.RETURN).send_keys(Keys.TAB).perform()
        if browser.execute_script("return window.vodScreen !== undefined;"):
            fail("the keys came after the page's scripts had loaded; they prove nothing")
        server.release.set()
        wait_for(browser, "window.vodIdle", "its player")
        page.idle()
        count, box = web_page.differing(page.screen(), sunset_tab)
        if count:
            fail("Enter and Tab pressed while the page loaded: %d pixels differ from vod's"
                 " sunset with its hotspots, in %s" % (count, box))
        check_shortcuts(browser, page, "playing")

        print("the end:")
        page.key("Esc")
        page.key("Esc")
        page.key("Enter")
        again = browser.execute_script(
            "var b = document.getElementById('play-again');"
            "return [!document.getElementById('ended').hidden, b.textContent];")
        if again != [True, "Play again"]:
            fail("the end offers %s, not Play again" % again)
        check_shortcuts(browser, page, "after the end")
        browser.find_element("id", "play-again").click()
        wait_for(browser, "window.vodIdle && document.getElementById('ended').hidden",
                 "its start again")
        page.idle()
        count, box = web_page.differing(page.screen(), main_screen)
        if count:
            fail("Play again: %d pixels differ from vod's Main Screen in %s" % (count, box))
        else:
            print("  Play again: the Main Screen")
    finally:
        server.release.set()
        server.close()
        browser.quit()
    return web_page.outcome("the page minds its manners")


if __name__ == "__main__":
    sys.exit(main())
