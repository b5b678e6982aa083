#!/usr/bin/python3
"""The published page in a real browser against `vod --play`: the demo walk
at 25, 43 and 60 rows, from a static server on 127.0.0.1 and as a file:// URL,
the canvas compared pixel for pixel at every step with the snapshots of
`vod --play DEMO --script` given the same keys and clicks; a damaged
application showing the same messages; item names and an ID holding <, &
and quotes; no request outside the site. Environment: VOD_BIN, VOD_KVTOOL,
VOD_TOOLS_DIR (make_demo, app_files through VOD_E2E_DIR)."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402

VOD = os.environ["VOD_BIN"]
KVTOOL = os.environ["VOD_KVTOOL"]
TOOLS = os.environ["VOD_TOOLS_DIR"]
E2E = os.environ["VOD_E2E_DIR"]
fail, run = web_page.fail, web_page.run


def text_position(screen_file, text):
    """The middle of the screen pixel at the first character of `text` in a
    `screen` dump (8 x 8 cells)."""
    with open(screen_file, encoding="utf-8") as f:
        for row, line in enumerate(f.read().splitlines()):
            col = line.find(text)
            if col >= 0:
                return col * 8 + 4, row * 8 + 4
    raise SystemExit("no %r on the screen %s" % (text, screen_file))


def vod_snapshots(app_dir, app_id, rows, steps, env_extra=None):
    """Runs the steps in `vod --play`; one snapshot a step, in order."""
    lines, names = [], []
    for n, step in enumerate(steps):
        if step[0] == "key":
            lines.append("key " + step[1])
        elif step[0] == "type":
            lines.append("type " + step[1])
        elif step[0] == "click":
            lines.append("click %d %d" % step[1:])
        names.append("vod-%d-%02d.png" % (rows, n))
        lines.append("snapshot " + names[-1])
    script = os.path.join(app_dir, "walk-%d.txt" % rows)
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ, VOD_ROWS=str(rows))
    env.update(env_extra or {})
    return script, names, env


def play_in_vod(app_dir, app_id, rows, steps, ending, env_extra=None):
    script, names, env = vod_snapshots(app_dir, app_id, rows, steps, env_extra)
    with open(script, "a") as f:
        f.write("\n".join(ending) + "\n")
    run([VOD, "--display", "headless", "--rows", str(rows), "--script", script, "--play", app_id],
        app_dir, env)
    return [web_page.read_png(os.path.join(app_dir, n)) for n in names]


def play_in_page(page, steps, after_step=None):
    shots = []
    for n, step in enumerate(steps):
        if step[0] == "key":
            page.key(step[1])
        elif step[0] == "type":
            page.type(step[1])
        elif step[0] == "click":
            page.click(*step[1:])
        shots.append(page.screen())
        if after_step:
            after_step(n)
    return shots


def site_of(url):
    return url[:url.rindex("/") + 1]


def check_requests(page, base, what, later=True):
    """`later`: the application has files of its own, which the page loads
    apart (files/N.js)."""
    requests = page.requests(site=base)
    # The log must see the page's own files, or it proves nothing.
    for own in ("index.html", "vod-page.css", "vod-screen.js", "vod-page.js", "vod-player.js",
                "vod-player-wasm.js", "application.js") + (
                    ("files/0.js",) if later else ()):
        if not any(base + own in u for u in requests):
            fail("%s: the network log has no request for %s: %s" % (what, own, requests))
    outside = [u for u in requests if not u.startswith(base)]
    if outside:
        fail("%s: requests outside the site: %s" % (what, outside))
    if page.failed_requests:
        fail("%s: requests that failed: %s" % (what, page.failed_requests))


def demo_walk(browser, work, site, rows, served, server):
    demo = os.path.join(work, "demo")
    height = 200 if rows == 25 else 480 if rows == 60 else 350
    # The steps of the walk: (action, ...), and what a step shows.
    steps = [
        ("start", "the Main Screen"),
        ("key", "Enter", "the Sunset button: its picture"),
        ("key", "Tab", "Tab: the hotspots' rectangles"),
        ("key", "Tab", "Tab again: the picture alone"),
        # The sun's hotspot is 250,190 to 390,290: at 25 rows the picture's
        # top 200 lines show, the sun's top among them.
        ("click", 320, 195 if rows == 25 else 240, "the hotspot on the sun: the colour chart"),
        ("key", "Esc", "Esc: back to the sunset"),
        ("type", "r", "its actuation character: the sales report"),
        ("key", "PgDn", "the report scrolled"),
        ("key", "Esc", "Esc: back to the sunset"),
        ("key", "Esc", "Esc: the Main Screen"),
        ("type", "p", "the Programs menu"),
        ("type", "k", "the Calendar program's screen"),
        ("key", "Enter", "Enter: the message box"),
        ("key", "Esc", "Esc: the box closed, back to Programs"),
        ("key", "Esc", "Esc: the Main Screen"),
        ("key", "Esc", "Esc: the end question"),
    ]
    actions = [s[:-1] if s[0] != "start" else ("none",) for s in steps]
    # Where "Continue" is on the end question, from vod's own screen.
    probe = list(actions) + [("none",)]
    script, _, env = vod_snapshots(demo, "DEMO", rows, probe)
    with open(script, "a") as f:
        f.write("screen end-%d.screen\nclick-text Continue\n" % rows)
    with open(script) as f:
        lines = f.read().splitlines()
    with open(script, "w") as f:
        f.write("\n".join(["screen main-%d.screen" % rows] + lines) + "\n")
    # No program of that name can be found: vod says so in its box, where
    # the page says that programs run only on the desktop.
    empty_path = os.path.join(work, "no-programs")
    os.makedirs(empty_path, exist_ok=True)
    env["PATH"] = empty_path
    run([VOD, "--display", "headless", "--rows", str(rows), "--script", script, "--play", "DEMO"],
        demo, env)
    cont = text_position(os.path.join(demo, "end-%d.screen" % rows), "Continue")
    sunset = text_position(os.path.join(demo, "main-%d.screen" % rows), "Sunset")
    expected = [web_page.read_png(os.path.join(demo, "vod-%d-%02d.png" % (rows, n)))
                for n in range(len(steps))]

    page = web_page.Page(browser)
    page.requests()
    url = (server.url + "index.html" if served else "file://" + site + "/index.html")
    url += "?rows=%d" % rows
    page.open(url)
    if browser.title != "DEMO":
        fail("title %r, not DEMO" % browser.title)
    # The favicon is a file of the site (the browser keeps it, so it is
    # asked for once at most: the server's log has no error for it).
    icon = browser.execute_script(
        "var l = document.querySelector('link[rel=icon]'); return l && l.getAttribute('href');")
    if not icon or not os.path.isfile(os.path.join(site, icon)):
        fail("%d rows: the favicon %r is not in the site" % (rows, icon))
    # Whole factors, the 200-line mode's height doubled, crisp pixels.
    look = browser.execute_script(
        "var c = document.getElementById('screen'), s = getComputedStyle(c);"
        "return [c.width, c.height, s.width, s.height, s.imageRendering,"
        " window.innerWidth, window.innerHeight];")
    w, h, css_w, css_h, rendering, inner_w, inner_h = look
    y_factor = 2 if rows == 25 else 1
    factor = max(1, min(inner_w // w, inner_h // (h * y_factor)))
    if (w, h) != (640, height) or (css_w, css_h) != (
            "%dpx" % (w * factor), "%dpx" % (h * y_factor * factor)) or rendering != "pixelated":
        fail("%d rows: the canvas is %s" % (rows, look))
    # The browser's own handling of the player's keys is stopped.
    browser.execute_script(
        "window.vodPrevented = {};"
        "window.addEventListener('keydown', function (e) {"
        "  window.vodPrevented[e.code] = e.defaultPrevented; });")
    keep = os.environ.get("VOD_WEB_SCREENSHOTS")

    def screenshot(n):
        # The page as a user sees it: the Main Screen, the sunset with Tab,
        # the box of a program that runs only on the desktop.
        names = {0: "page-main.png", 2: "page-sunset-tab.png", 12: "page-desktop-only.png"}
        if keep and rows == 60 and not served and n in names:
            browser.save_screenshot(os.path.join(keep, names[n]))

    shots = play_in_page(page, actions, screenshot)
    form = "served" if served else "file://"
    print("demo walk, %d rows, %s:" % (rows, form))
    for n, (step, got, want) in enumerate(zip(steps, shots, expected)):
        count, box = web_page.differing(got, want)
        note = ""
        if step[0] == "key" and step[1] == "Enter" and n == 12:
            # The box's lines differ by design; nothing outside the box may.
            inside = box is not None and box[0] >= 8 * 18 and box[2] < 640 - 8 * 10 and \
                box[1] >= 8 and box[3] < height - 8
            note = " (the box's own text; differing pixels within %s)" % (box,)
            if count == 0 or not inside:
                fail("%d rows %s step %d: the desktop-only box: %d pixels in %s" % (
                    rows, form, n, count, box))
        elif count != 0:
            fail("%d rows %s step %d (%s): %d pixels differ in %s" % (
                rows, form, n, step[-1], count, box))
        print("  %2d %-45s %6d pixels differ%s" % (n, step[-1], count, note))
    prevented = browser.execute_script("return window.vodPrevented;")
    for code in ("Enter", "Tab", "Escape", "PageDown", "KeyR", "KeyP", "KeyK"):
        if prevented.get(code) is not True:
            fail("%d rows: the browser was left to handle %s: %s" % (rows, code, prevented))
    page.click(*cont)
    w, h, pixels = page.screen()
    if any(pixels):
        fail("%d rows %s: the canvas is not black at the end" % (rows, form))
    shown = browser.execute_script("return !document.getElementById('ended').hidden;")
    if not shown:
        fail("%d rows %s: the page does not say the application has ended" % (rows, form))
    check_requests(page, site_of(url), "demo walk %d rows %s" % (rows, form))
    # Reloading starts it again; a key pressed at once is not lost.
    browser.get(url)
    page.key("Enter")
    if web_page.differing(page.screen(), expected[1])[0] != 0:
        fail("%d rows %s: Enter at once did not show the sunset" % (rows, form))
    # A tap on a button is a click on it.
    page.open(url)
    if web_page.differing(page.screen(), expected[0])[0] != 0:
        fail("%d rows %s: the reloaded page is not at the Main Screen" % (rows, form))
    page.tap(*sunset)
    if web_page.differing(page.screen(), expected[1])[0] != 0:
        fail("%d rows %s: a tap on Sunset did not show the sunset" % (rows, form))
    # F11 gives full screen.
    if rows == 60:
        page.key("F11")
        if not browser.execute_script("return document.fullscreenElement !== null;"):
            fail("F11 did not give full screen")


def page_defaults_and_slow_link(browser, work):
    """A site published with --rows 25 --lang nb: 25 rows unless the
    address asks otherwise, its language; on a slow link the player waits
    for each picture it opens, and the screens are vod's all the same; the
    bar at the top goes once every file is there."""
    demo = os.path.join(work, "demo")
    site = os.path.join(work, "demo-site-25")
    run([KVTOOL, "publish", "--rows", "25", "--lang", "nb", "DEMO", site], demo)
    main_25 = web_page.read_png(os.path.join(demo, "vod-25-00.png"))
    sunset_60 = web_page.read_png(os.path.join(demo, "vod-60-01.png"))
    page = web_page.Page(browser)
    page.open("file://" + site + "/index.html")
    if web_page.differing(page.screen(), main_25)[0] != 0:
        fail("--rows 25: the page does not start at 25 rows")
    lang = browser.execute_script("return document.documentElement.lang;")
    if lang != "nb":
        fail("--lang nb: <html lang=%r>" % lang)
    server = web_page.StaticServer(site)
    try:
        browser.execute_cdp_cmd("Network.enable", {})
        browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 150, "downloadThroughput": 100000,
            "uploadThroughput": 100000})
        browser.get(server.url + "index.html?rows=60")
        # A key at once: the sunset is opened before its file is there.
        page.key("Enter")
        if web_page.differing(page.screen(), sunset_60)[0] != 0:
            fail("slow link: the sunset differs from vod's")
        done = browser.execute_async_script(
            "var finish = arguments[0], until = Date.now() + 20000;"
            "(function wait() { var bar = document.getElementById('loading');"
            "  if (bar.hidden || Date.now() > until) finish(bar.hidden);"
            "  else setTimeout(wait, 50); })();")
        if not done:
            fail("slow link: the loading bar stays after every file has come")
        page.requests()
        if page.failed_requests:
            fail("slow link: requests failed: %s" % page.failed_requests)
    finally:
        browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        server.close()
    print("page defaults (--rows 25, --lang nb) and a slow link: as vod")


def app_files(folder, app_id, description):
    os.makedirs(folder, exist_ok=True)
    subprocess.run([sys.executable, os.path.join(E2E, "app_files.py"), app_id], cwd=folder,
                   input=description, text=True, check=True)


def same_screens(browser, folder, app_id, site, steps, ending, what, later=True):
    """The steps in the page (from the file system) and in vod, compared."""
    expected = play_in_vod(folder, app_id, 60, steps, ending)
    page = web_page.Page(browser)
    page.requests()
    url = "file://" + site + "/index.html"
    page.open(url)
    shots = play_in_page(page, steps)
    for n, (got, want) in enumerate(zip(shots, expected)):
        count, box = web_page.differing(got, want)
        print("  %s step %d: %d pixels differ" % (what, n, count))
        if count:
            fail("%s step %d: %d pixels differ in %s" % (what, n, count, box))
    check_requests(page, site_of(url), what, later)
    return browser.title


def main():
    work = web_page.temporary_folder()
    demo = os.path.join(work, "demo")
    os.makedirs(demo)
    run([os.path.join(TOOLS, "make_demo"), demo], work)
    site = os.path.join(work, "demo-site")
    run([KVTOOL, "publish", "DEMO", site], demo)
    # An existing site is refused without --force.
    refused = run([KVTOOL, "publish", "DEMO", site], demo, expect=1)
    if "--force" not in refused.stderr:
        fail("an existing site refused without saying --force: " + refused.stderr)
    run([KVTOOL, "publish", "--force", "DEMO", site], demo)

    browser = web_page.start_browser(os.path.join(work, "profile"))
    server = web_page.StaticServer(site)
    try:
        for rows, served in ((60, True), (25, True), (43, True), (60, False), (25, False)):
            demo_walk(browser, work, site, rows, served, server)
        page_defaults_and_slow_link(browser, work)
        # A served load asks for nothing the site does not hold (no favicon
        # missing, no file of the application).
        refused = [a for a in server.answered if a[1] >= 400]
        if refused or not server.answered:
            fail("the server answered with errors: %s (of %d)" % (refused, len(server.answered)))

        # A damaged application: a called item whose item is missing (left
        # out, with the player's message) and a picture that is not there.
        damaged = os.path.join(work, "damaged")
        app_files(damaged, "BROKEN", "item|GONE.PCX|Gone picture|||G|0\n"
                                     "node|1|1|VIEWABLE ITEM|||0,0,0,0|\n"
                                     "node|2|7|VIEWABLE ITEM|||0,0,0,0|\n")
        damaged_site = os.path.join(work, "damaged-site")
        published = run([KVTOOL, "publish", "BROKEN", damaged_site], damaged)
        checked = run([KVTOOL, "check", "BROKEN"], damaged, expect=1)
        for line in checked.stdout.splitlines():
            if ": record " in line and line not in published.stderr.splitlines():
                fail("publish does not list the damage %r" % line)
        print("damaged application:")
        same_screens(browser, damaged, "BROKEN", damaged_site,
                     [("none",), ("key", "Esc"), ("key", "Enter"), ("key", "Esc")],
                     ["key Esc", "click-text Continue"], "damaged", later=False)

        # Pictures the page carries cut where the viewer stops reading (one
        # taller than any screen, one with data after its last line) and an
        # icon the player has no memory for, left out: the screens are vod's.
        big = os.path.join(work, "big")
        os.makedirs(big)
        run([os.path.join(TOOLS, "pcx_tool"), "tall.pcx", "640", "1200", "bands",
             "--palette", "warm"], big)
        run([os.path.join(TOOLS, "pcx_tool"), "small.pcx", "200", "100", "checker"], big)
        for name, tail in (("tall.pcx", 300000), ("small.pcx", 769)):
            with open(os.path.join(big, name), "ab") as f:
                f.write(bytes(n * 37 % 256 for n in range(tail)))
        header = bytearray(128)
        header[8:12] = b"\xff\xff\xff\xff"
        header[65] = 4
        header[66:68] = (8192).to_bytes(2, "little")
        with open(os.path.join(big, "HUGE.PCX"), "wb") as f:
            f.write(bytes(header) + bytes([0xC5, 0x0F] * 64))
        app_files(big, "BIG", "item|tall.pcx|Tall|||T|0\n"
                              "item|small.pcx|Small|||S|0\n"
                              "node|1|1|VIEWABLE ITEM|||0,0,0,0|\n"
                              "node|2|2|VIEWABLE ITEM|||0,0,0,0|\n"
                              "node|3|0|Menu|HUGE.PCX|M|0,0,0,0|\n")
        big_site = os.path.join(work, "big-site")
        published = run([KVTOOL, "publish", "BIG", big_site], big)
        if "HUGE.PCX: the player has no memory for this icon" not in published.stderr:
            fail("the huge icon is not told: " + published.stderr)
        with open(os.path.join(big_site, "application.js")) as f:
            script = f.read()
        for name in ("tall.pcx", "small.pcx"):
            size = os.path.getsize(os.path.join(big, name))
            if '"/application/%s", size: %d}' % (name, size) in script:
                fail("%s is carried whole" % name)
        if "HUGE.PCX" in script:
            fail("the huge icon is carried")
        print("pictures cut where the viewer stops reading:")
        same_screens(browser, big, "BIG", big_site,
                     [("none",), ("key", "Enter"), ("key", "Esc"), ("key", "Right"),
                      ("key", "Enter"), ("key", "Esc")],
                     ["key Esc", "click-text Continue"], "cut pictures")

        # Names holding <, & and quotes, in the ID and the items.
        odd_id = 'Q<&"x\''
        odd = os.path.join(work, "odd")
        os.makedirs(odd)
        with open(os.path.join(odd, "A&B.TXT"), "w") as f:
            f.write("<script>alert('&')</script>\n\"quoted\" & <b>\n")
        app_files(odd, odd_id, "item|A&B.TXT|<b>&\"x'|||a|0\n"
                               "node|1|1|VIEWABLE ITEM|||0,0,0,0|\n")
        odd_site = os.path.join(work, "odd-site")
        run([KVTOOL, "publish", odd_id, odd_site], odd)
        print("names with <, & and quotes:")
        title = same_screens(browser, odd, odd_id, odd_site, [("none",), ("key", "Enter")],
                             ["key Esc", "key Esc", "click-text Continue"], "odd names")
        if title != odd_id:
            fail("title %r, not %r" % (title, odd_id))
    finally:
        server.close()
        browser.quit()
    return web_page.outcome("all the same")


if __name__ == "__main__":
    sys.exit(main())
