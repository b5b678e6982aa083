#!/usr/bin/python3
"""How the published page ends, in a real browser (headless Chromium): once
the player has ended, or failed, the keys, clicks and taps of the page
reach nothing (no listener of the player's is left, the browser gets its
keys back, the player's memory does not move) and raise no error; a
failure (damaged application files, a player that cannot be loaded) says
that it failed, and why, apart from the normal end; a key or button held
when the page loses the keyboard (another tab) is let go. Environment:
VOD_KVTOOL, VOD_TOOLS_DIR (make_demo), VOD_E2E_DIR (app_files.py)."""
import base64
import gzip
import os
import re
import shutil
import subprocess
import sys

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402

KVTOOL = os.environ["VOD_KVTOOL"]
TOOLS = os.environ["VOD_TOOLS_DIR"]
E2E = os.environ["VOD_E2E_DIR"]
ENDED = "The application has ended."
FAILED = "The application ended with an error:"
fail, run = web_page.fail, web_page.run

# Every error the page raises and every console error, from its first line
# on: before the page's own scripts run.
COLLECT_ERRORS = """
window.vodPageErrors = [];
window.addEventListener('error', function (e) { vodPageErrors.push('error: ' + e.message); });
window.addEventListener('unhandledrejection', function (e) {
  vodPageErrors.push('rejection: ' + e.reason); });
(function () {
  var consoleError = console.error;
  console.error = function () {
    vodPageErrors.push('console: ' + Array.prototype.join.call(arguments, ' '));
    return consoleError.apply(console, arguments);
  };
})();
"""

# The listeners on the window, the document and the canvas, by type.
LISTENERS = """(function () {
  var out = {};
  [['window', window], ['document', document],
   ['canvas', document.getElementById('screen')]].forEach(function (t) {
    var all = getEventListeners(t[1]);
    out[t[0]] = {};
    Object.keys(all).forEach(function (type) { out[t[0]][type] = all[type].length; });
  });
  return JSON.stringify(out);
})()"""

# Once the player is gone the page keeps its own: the full-screen key and
# the canvas's fit to the window (and the test's own error listeners).
PAGE_OWN = {"window": {"keydown": 1, "resize": 1, "error": 1, "unhandledrejection": 1},
            "document": {}, "canvas": {}}


def listeners(browser):
    import json
    result = browser.execute_cdp_cmd("Runtime.evaluate", {
        "expression": LISTENERS, "includeCommandLineAPI": True, "returnByValue": True})
    return json.loads(result["result"]["value"])


def errors(browser):
    return browser.execute_script("return window.vodPageErrors.slice();")


def record_events(browser):
    """From now on, every key, mouse and touch event the page sees, as it
    leaves the page: whether anyone prevented the browser's own handling."""
    browser.execute_script(
        "window.vodEvents = [];"
        "['keydown', 'keyup', 'mousedown', 'mouseup', 'touchstart', 'touchend'].forEach("
        "  function (type) { window.addEventListener(type, function (e) {"
        "    vodEvents.push([e.type, e.code || '', e.defaultPrevented]); }); });")


def recorded(browser):
    return [tuple(e) for e in browser.execute_script("return window.vodEvents;")]


def canvas_point(browser, x, y):
    left, top, w, h, cw, ch = browser.execute_script(
        "var c = document.getElementById('screen'), r = c.getBoundingClientRect();"
        "return [r.left, r.top, r.width, r.height, c.width, c.height];")
    return int(left + (x + 0.5) * w / cw), int(top + (y + 0.5) * h / ch)


def heap_used(browser):
    return browser.execute_script(
        "return Module.calledRun && Module._vod_page_heap_used ?"
        " Module._vod_page_heap_used() : null;")


def end_text(browser):
    """What the page says below the screen: (ended shown, failed shown,
    the failure's text)."""
    return tuple(browser.execute_script(
        "return [!document.getElementById('ended').hidden,"
        " !document.getElementById('failed').hidden,"
        " document.getElementById('failed').textContent];"))


def after_the_end(browser, page, what):
    """The page has ended: its keys, clicks and taps reach nothing."""
    found = listeners(browser)
    if found != PAGE_OWN:
        fail("%s: listeners left after the end: %s, not %s" % (what, found, PAGE_OWN))
    before_errors = errors(browser)
    before_heap = heap_used(browser)
    shown = end_text(browser)
    record_events(browser)
    for key in (Keys.RETURN, Keys.ESCAPE, "r", Keys.PAGE_DOWN, Keys.ARROW_UP, Keys.ALT):
        ActionChains(browser).send_keys(key).perform()
    x, y = canvas_point(browser, 320, 200)
    actions = ActionBuilder(browser)
    actions.pointer_action.move_to_location(x, y).click().move_to_location(x + 40, y + 40)
    actions.perform()
    browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                            {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    browser.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    page.idle()
    events = recorded(browser)
    # The events did arrive; the recorder sees them all, or it proves nothing.
    for wanted in (("keydown", "Enter"), ("keyup", "Escape"), ("keydown", "KeyR"),
                   ("mousedown", ""), ("mouseup", ""), ("touchstart", ""), ("touchend", "")):
        if not any(e[:2] == wanted for e in events):
            fail("%s: no %s %s came to the page after the end: %s" % (what, *wanted, events))
    taken = [e for e in events if e[2]]
    if taken:
        fail("%s: after the end the page still took %s" % (what, taken))
    new_errors = errors(browser)[len(before_errors):]
    if new_errors:
        fail("%s: errors after the end: %s" % (what, new_errors))
    if heap_used(browser) != before_heap:
        fail("%s: the player's memory moved after the end: %s, then %s" % (
            what, before_heap, heap_used(browser)))
    if end_text(browser) != shown:
        fail("%s: what the page says changed after the end: %s, then %s" % (
            what, shown, end_text(browser)))
    _, _, pixels = page.screen()
    if any(pixels):
        fail("%s: the canvas is not black after the end" % what)


def open_site(browser, site):
    page = web_page.Page(browser)
    try:
        page.open("file://" + site + "/index.html")
    except TimeoutException:
        fail("%s: the page neither runs nor ends" % site)
        return None
    return page


def normal_end(browser, site):
    page = open_site(browser, site)
    page.key("Esc")
    page.key("Enter")
    ended, failed, _ = end_text(browser)
    if not ended or failed:
        fail("normal end: the page shows ended %s, failed %s" % (ended, failed))
    text = browser.execute_script("return document.getElementById('ended').textContent;")
    if not text.startswith(ENDED + " "):
        fail("normal end: the page says %r" % text)
    if errors(browser):
        fail("normal end: errors while playing: %s" % errors(browser))
    after_the_end(browser, page, "normal end")


def copy_site(site, work, name, damage):
    damaged = os.path.join(work, name)
    shutil.copytree(site, damaged)
    damage(damaged)
    return damaged


def without_hierarchy(folder):
    path = os.path.join(folder, "application.js")
    with open(path) as f:
        text = f.read()
    text, count = re.subn(r'\s*\{path: "/application/DEMO\.kvh", data: "[^"]*"\},?', "", text)
    assert count == 1, "no DEMO.kvh in application.js"
    with open(path, "w") as f:
        f.write(text)


def wasm_script(content):
    def damage(folder):
        with open(os.path.join(folder, "vod-player-wasm.js"), "w") as f:
            f.write('window.vodPlayerWasm = "%s";\n' % base64.b64encode(content).decode())
    return damage


def without_player(folder):
    os.remove(os.path.join(folder, "vod-player.js"))


def failing_runs(browser, site, work):
    # (what, the damage to a good site, the keys until the end, what the
    # failure's text must hold)
    cases = [
        ("application files without the hierarchy file", without_hierarchy, ["Esc"],
         "vod: no hierarchy file DEMO.kvh in this folder"),
        ("a player whose WebAssembly is not WebAssembly",
         wasm_script(gzip.compress(b"not WebAssembly at all")), [], "CompileError"),
        ("a player whose WebAssembly is not compressed", wasm_script(b"plain bytes"), [],
         "the WebAssembly of vod-player.js could not be read"),
        ("no player script", without_player, [], "vod-player.js could not be loaded"),
    ]
    for n, (what, damage, keys, reason) in enumerate(cases):
        damaged = copy_site(site, work, "damaged-%d" % n, damage)
        page = open_site(browser, damaged)
        if page is None:
            continue
        for key in keys:
            page.key(key)
        ended, failed, text = end_text(browser)
        print("  %s: %r" % (what, text.strip()))
        if ended or not failed:
            fail("%s: the page shows ended %s, failed %s" % (what, ended, failed))
        if FAILED not in text or reason not in text:
            fail("%s: the failure reads %r, not %r and %r" % (what, text, FAILED, reason))
        after_the_end(browser, page, what)


def leave_and_come_back(browser):
    """Another tab comes to the front and goes again: the page loses the
    keyboard (blur) and is hidden, then has both back."""
    page_window = browser.current_window_handle
    browser.switch_to.new_window("tab")
    browser.close()
    browser.switch_to.window(page_window)


def held_while_leaving(browser, site):
    # (what is held, how it is pressed, how it is let go, the event that
    # lets it go)
    def alt_down(b):
        ActionChains(b).key_down(Keys.ALT).perform()

    def alt_up(b):
        ActionChains(b).key_up(Keys.ALT).perform()

    def button_down(b):
        actions = ActionBuilder(b)
        actions.pointer_action.move_to_location(*canvas_point(b, 630, 470)).pointer_down()
        actions.perform()

    def button_up(b):
        # Let go outside the canvas, where only a button the player holds
        # is its business.
        actions = ActionBuilder(b)
        actions.pointer_action.move_to_location(3, 3).pointer_up()
        actions.perform()

    cases = [("Alt", alt_down, alt_up, ("keyup", "AltLeft")),
             ("the mouse button", button_down, button_up, ("mouseup", ""))]
    for what, press, release, letting_go in cases:
        # Held and let go in the page, the player takes it; held while the
        # page loses the keyboard, it was let go then, and its letting go
        # afterwards is nobody's.
        for leave in (False, True):
            page = open_site(browser, site)
            record_events(browser)
            press(browser)
            if leave:
                leave_and_come_back(browser)
            release(browser)
            page.idle()
            events = [e for e in recorded(browser) if e[:2] == letting_go]
            taken = [e[2] for e in events]
            print("  %s held%s: the player took its letting go: %s" % (
                what, ", the page left" if leave else "", taken))
            if taken != [not leave]:
                fail("%s held%s: its letting go was %s by the player, not %s" % (
                    what, " while the page lost the keyboard" if leave else "",
                    taken, [not leave]))
            if errors(browser):
                fail("%s held: errors: %s" % (what, errors(browser)))


def main():
    work = web_page.temporary_folder()
    demo = os.path.join(work, "demo")
    os.makedirs(demo)
    run([os.path.join(TOOLS, "make_demo"), demo], work)
    site = os.path.join(work, "site")
    run([KVTOOL, "publish", "DEMO", site], demo)

    browser = web_page.start_browser(os.path.join(work, "profile"))
    browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": COLLECT_ERRORS})
    try:
        print("the normal end:")
        normal_end(browser, site)
        print("failing runs:")
        failing_runs(browser, site, work)
        print("held while the page loses the keyboard:")
        held_while_leaving(browser, site)
    finally:
        browser.quit()
    return web_page.outcome("all as they should be")


if __name__ == "__main__":
    sys.exit(main())
