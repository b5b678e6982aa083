#!/usr/bin/python3
"""The published page on every screen, in headless Chromium: the screen
shown at the largest size that fits the viewport and never cut; crisp at a
whole factor of device pixels where that fills three quarters of the
limiting side (each screen pixel a square of device pixels in the browser's
own rendering, at device-pixel ratios 1 and 1.5), otherwise the whole
limiting side, scaled up by a whole factor with the nearest neighbour; the
fit again on a resize and a turn of the phone; on a touch device the strip
of keys outside the screen, sending what the keyboard sends, and no scroll
or zoom under a finger; the rows the site was published with, unless the
address asks for others. With VOD_WEB_SCREENSHOTS set, the page as each
viewport shows it is saved there as 24-*.png. Environment: VOD_BIN,
VOD_KVTOOL, VOD_TOOLS_DIR (make_demo)."""
import base64
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402

VOD = os.environ["VOD_BIN"]
KVTOOL = os.environ["VOD_KVTOOL"]
TOOLS = os.environ["VOD_TOOLS_DIR"]
fail, run = web_page.fail, web_page.run

# Viewports (CSS pixels, device-pixel ratio, touch) and how the 640 x 480
# screen (or the 25 rows' 640 x 400) must be shown in them: crisp at a
# whole factor of device pixels, or smooth from the frame scaled up by a
# whole factor; the canvas's size in device pixels; a screenshot's name.
CASES = [
    # A phone upright: 1170 device pixels across, 640 x 1 fills 55 % of it.
    ("phone upright", 60, 390, 844, 3, True, ("smooth", 2), (1170, 877), "24-phone-portrait.png"),
    # The same phone turned: the strip beside the screen, 2 x 480 of 1170.
    ("phone turned", 60, 844, 390, 3, True, ("crisp", 2), (1280, 960), "24-phone-landscape.png"),
    # At 25 rows 2 x 400 fills 68 % of the height beside the strip.
    ("phone turned, 25 rows", 25, 844, 390, 3, True, ("smooth", 3), (1872, 1170), None),
    ("800 x 600", 60, 800, 600, 1, False, ("crisp", 1), (640, 480), "24-window-800x600.png"),
    # A maximised full-HD window: factor 1 fills half its height.
    ("full HD maximised", 60, 1920, 937, 1, False, ("smooth", 2), (1249, 937), None),
    ("1920 x 1080", 60, 1920, 1080, 1, False, ("crisp", 2), (1280, 960),
     "24-window-1920x1080.png"),
    ("1920 x 1080, 25 rows", 25, 1920, 1080, 1, False, ("smooth", 3), (1728, 1080), None),
    # 2 x 640 of 1650 device pixels: each screen pixel 1 1/3 CSS pixels.
    ("ratio 1.5", 60, 1100, 800, 1.5, False, ("crisp", 2), (1280, 960), "24-ratio-1.5.png"),
    # 1.25: 2 x 640 is 73 % of the 1750 device pixels across.
    ("ratio 1.25", 60, 1400, 1100, 1.25, False, ("smooth", 3), (1750, 1312), None),
]


def layout(browser):
    """The canvas's, the strip's and the viewport's boxes (CSS pixels), the
    canvas's own size, the screen's frame size and how it is shown."""
    return browser.execute_script("""
        var c = document.getElementById('screen'), k = document.getElementById('keys');
        function box(e) { var r = e.getBoundingClientRect();
                          return [r.left, r.top, r.right, r.bottom]; }
        var s = window.vodScreen.screenRect();
        return {canvas: box(c), screen: [s.left, s.top, s.left + s.width, s.top + s.height],
                keys: k.hidden ? null : box(k),
                buttons: k.hidden ? [] : Array.prototype.map.call(k.children, function (b) {
                  return [b.textContent, box(b)]; }),
                viewport: [window.innerWidth, window.innerHeight], own: [c.width, c.height],
                frame: window.vodScreen.frameSize(), shown: window.vodScreen.shown(),
                ratio: window.devicePixelRatio};""")


def inside(box, width, height):
    return box[0] >= 0 and box[1] >= 0 and box[2] <= width + 0.01 and box[3] <= height + 0.01


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def frame_pixels(browser, y_factor=1):
    """The screen as the program drew it: (width, height, RGB)."""
    w, h, data = browser.execute_script("""
        var s = window.vodScreen.frameSize(), c = document.createElement('canvas');
        c.width = s[0]; c.height = s[1];
        var x = c.getContext('2d'), shown = document.getElementById('screen');
        var u = window.vodScreen.shown().upscale, yf = arguments[0];
        x.imageSmoothingEnabled = false;
        x.drawImage(shown, 0, 0, s[0] * u, s[1] * u * yf, 0, 0, s[0], s[1]);
        var d = x.getImageData(0, 0, s[0], s[1]).data, out = '';
        for (var i = 0; i < d.length; i += 4) out += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
        return [s[0], s[1], btoa(out)];""", y_factor)
    return w, h, base64.b64decode(data)


def check_canvas_upscale(browser, upscale, y_factor, what):
    """The canvas holds the frame scaled up by a whole factor with the
    nearest neighbour: every screen pixel a block of equal pixels, as the
    screen's own (the screen read at each block's first pixel)."""
    same = browser.execute_script("""
        var c = document.getElementById('screen'), u = arguments[0], yf = arguments[1];
        var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        for (var y = 0; y < c.height; ++y)
          for (var x = 0; x < c.width; ++x) {
            var at = 4 * (y * c.width + x);
            var from = 4 * ((y - y % (u * yf)) * c.width + (x - x % u));
            if (d[at] !== d[from] || d[at + 1] !== d[from + 1] || d[at + 2] !== d[from + 2])
              return [x, y];
          }
        return null;""", upscale, y_factor)
    if same is not None:
        fail("%s: the canvas's pixel %s is not its screen pixel's" % (what, same))


def check_crisp(browser, look, factor, y_factor, expected, what):
    """The page as the browser renders it: each screen pixel a square of
    `factor` device pixels (its height doubled in the 200-line mode), in the
    screen's own colour. Read from a screenshot at the device's pixels."""
    left, top = look["canvas"][0], look["canvas"][1]
    ratio = look["ratio"]
    # The top of the screen: its title row and the rows below it, in a clip
    # of whole CSS pixels around it (a clip between device pixels would be
    # resampled).
    rows = 48
    x0, y0 = int(left), int(top)
    width, height = 640 * factor, rows * y_factor * factor
    shot = browser.execute_cdp_cmd("Page.captureScreenshot", {
        "format": "png", "clip": {"x": x0, "y": y0, "width": int(width / ratio) + 2,
                                  "height": int(height / ratio) + 2, "scale": 1}})
    path = os.path.join(web_page.temporary_folder(), "shot.png")
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    sw, sh, pixels = web_page.read_png(path)
    if os.environ.get("VOD_WEB_FIT_DEBUG"):
        import shutil
        shutil.copy(path, os.path.join(os.environ["VOD_WEB_FIT_DEBUG"], what + ".png"))
    ew, eh, screen = expected
    dx, dy = round((left - x0) * ratio), round((top - y0) * ratio)
    if sw < dx + width or sh < dy + height:
        fail("%s: the screenshot is %d x %d" % (what, sw, sh))
        return
    bad = 0
    for y in range(height):
        for x in range(width):
            sx, sy = x // factor, y // (factor * y_factor)
            at = 3 * ((y + dy) * sw + x + dx)
            if pixels[at:at + 3] != \
                    screen[3 * (sy * ew + sx):3 * (sy * ew + sx) + 3]:
                bad += 1
                if bad == 1:
                    fail("%s: device pixel %d,%d is not screen pixel %d,%d" % (what, x, y, sx, sy))
    if bad:
        print("  %s: %d device pixels differ" % (what, bad))


def check_case(browser, case, keep):
    what, rows, width, height, ratio, touch, (how, factor), size, shot = case
    look = layout(browser)
    y_factor = 2 if rows == 25 else 1
    vw, vh = look["viewport"]
    if [vw, vh] != [width, height] or look["ratio"] != ratio:
        fail("%s: the viewport is %s at %s" % (what, look["viewport"], look["ratio"]))
    canvas = look["canvas"]
    screen = look["screen"]
    got_size = (round((screen[2] - screen[0]) * ratio), round((screen[3] - screen[1]) * ratio))
    shown = look["shown"]
    print("  %-24s %s, upscale %d, %d x %d device pixels" % (
        what, "crisp" if shown["crisp"] else "smooth", shown["upscale"], *got_size))
    if shown["crisp"] != (how == "crisp") or got_size != size:
        fail("%s: shown %s at %s device pixels, not %s at %s" % (what, shown, got_size, how, size))
    if not inside(canvas, vw, vh):
        fail("%s: the screen is cut: %s in %d x %d" % (what, canvas, vw, vh))
    if touch:
        keys = look["keys"]
        names = [b[0] for b in look["buttons"]]
        if keys is None or names != ["Esc", "Tab", "Enter", "\u2190", "\u2191", "\u2193",
                                     "\u2192", "PgUp", "PgDn"]:
            fail("%s: the strip of keys is %s: %s" % (what, keys, names))
        else:
            for name, box in look["buttons"]:
                if not inside(box, vw, vh) or overlap(box, canvas):
                    fail("%s: the key %s at %s is cut or on the screen %s" % (
                        what, name, box, canvas))
    elif look["keys"] is not None:
        fail("%s: a strip of keys without a touch screen" % what)
    expected = frame_pixels(browser, y_factor)
    if how == "crisp":
        # The frame's own pixels, scaled by the browser; or, where that
        # would be no whole CSS pixel, the device's own, a pixel or two to
        # spare.
        whole_css = (size[0] / ratio) % 1 == 0 and (size[1] / ratio) % 1 == 0
        if whole_css and look["own"] != look["frame"]:
            fail("%s: the canvas holds %s, not the frame's %s" % (what, look["own"],
                                                                  look["frame"]))
        if not whole_css:
            spare = [look["own"][0] - size[0], look["own"][1] - size[1]]
            if not all(0 <= n <= 2 * ratio for n in spare):
                fail("%s: the canvas holds %s for %s" % (what, look["own"], size))
            check_canvas_upscale(browser, factor, y_factor, what)
        check_crisp(browser, look, factor, y_factor, expected, what)
    else:
        want = [look["frame"][0] * factor, look["frame"][1] * y_factor * factor]
        if look["own"] != want:
            fail("%s: the canvas holds %s, not the frame scaled up by %d: %s" % (
                what, look["own"], factor, want))
        check_canvas_upscale(browser, factor, y_factor, what)
        # At least 90 % of the limiting side: the room's, less the strip.
        room_w = vw - (112 if touch and look["keys"][0] > canvas[2] - 1 else 0)
        room_h = vh - (56 if touch and look["keys"][1] >= canvas[3] - 1 else 0)
        fills = max((canvas[2] - canvas[0]) / room_w, (canvas[3] - canvas[1]) / room_h)
        if fills < 0.9:
            fail("%s: the screen fills %.0f %% of its room" % (what, 100 * fills))
    if keep and shot:
        browser.save_screenshot(os.path.join(keep, shot))


def vod_frames(demo, keys):
    """The Main Screen, then after each key, in `vod --play`."""
    lines = ["snapshot key-0.png"]
    for n, key in enumerate(keys):
        lines += ["key " + key, "snapshot key-%d.png" % (n + 1)]
    script = os.path.join(demo, "keys.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines + ["key Esc", "click-text Continue"]) + "\n")
    run([VOD, "--display", "headless", "--rows", "60", "--script", script, "--play", "DEMO"],
        demo, dict(os.environ, VOD_ROWS="60"))
    return [web_page.read_png(os.path.join(demo, "key-%d.png" % n)) for n in range(len(keys) + 1)]


def tap_at(browser, x, y):
    browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                            {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    browser.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def touch_keys(browser, page, demo):
    """The strip's keys send what the keyboard sends; a finger neither
    scrolls the page nor zooms it."""
    frames = vod_frames(demo, ["Enter", "Tab", "Esc"])
    if web_page.differing(frame_pixels(browser), frames[0])[0]:
        fail("touch: the page does not start at the Main Screen")
    look = layout(browser)
    where = {name: box for name, box in look["buttons"]}
    for n, name in enumerate(["Enter", "Tab", "Esc"]):
        box = where[name]
        tap_at(browser, (box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
        page.idle()
        count, found = web_page.differing(frame_pixels(browser), frames[n + 1])
        if count:
            fail("touch: the strip's %s: %d pixels differ from vod's in %s" % (name, count, found))
    styles = browser.execute_script("""
        return [getComputedStyle(document.documentElement).touchAction,
                getComputedStyle(document.body).touchAction,
                getComputedStyle(document.getElementById('screen')).touchAction];""")
    if styles != ["manipulation", "manipulation", "none"]:
        fail("touch: the page's touch actions are %s" % styles)
    # A double tap below the screen and its keys, and a finger dragged over
    # the page.
    canvas = look["canvas"]
    x, y = look["viewport"][0] / 2, look["viewport"][1] - 4
    browser.execute_cdp_cmd("Input.synthesizeTapGesture", {"x": x, "y": y, "tapCount": 2})
    browser.execute_cdp_cmd("Input.synthesizeScrollGesture", {
        "x": (canvas[0] + canvas[2]) / 2, "y": (canvas[1] + canvas[3]) / 2, "yDistance": -300,
        "gestureSourceType": "touch"})
    moved = browser.execute_script(
        "return [window.visualViewport.scale, window.scrollX, window.scrollY,"
        " document.scrollingElement.scrollTop];")
    if moved != [1, 0, 0, 0]:
        fail("touch: a finger zoomed or scrolled the page: %s" % moved)


def published_rows(browser, page, demo, work):
    """The rows a site was published with (kvtool publish --rows, which the
    page has as window.vodPageDefaults.rows), unless the address asks for
    others."""
    site = os.path.join(work, "site-25")
    run([KVTOOL, "publish", "--rows", "25", "DEMO", site], demo)
    for query, size in (("", [640, 200]), ("?rows=43", [640, 350]), ("?rows=99", [640, 200])):
        page.open("file://%s/index.html%s" % (site, query))
        got = browser.execute_script("return window.vodScreen.frameSize();")
        print("  published with 25 rows, %s: %s" % (query or "no rows asked", got))
        if got != size:
            fail("published with 25 rows, %s: the screen is %s, not %s" % (query, got, size))


def main():
    work = web_page.temporary_folder()
    demo = os.path.join(work, "demo")
    os.makedirs(demo)
    run([os.path.join(TOOLS, "make_demo"), demo], work)
    site = os.path.join(work, "site")
    run([KVTOOL, "publish", "DEMO", site], demo)
    keep = os.environ.get("VOD_WEB_SCREENSHOTS")
    browser = web_page.start_browser(os.path.join(work, "profile"))
    page = web_page.Page(browser)
    try:
        print("fits:")
        opened = None
        for case in CASES:
            _, rows, width, height, ratio, touch = case[:6]
            web_page.set_viewport(browser, width, height, ratio, mobile=touch)
            browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                    {"enabled": touch, "maxTouchPoints": 5})
            # A page is opened anew where rows or touch change; otherwise the
            # page open already fits itself again to the new viewport.
            if opened != (rows, touch):
                page.open("file://%s/index.html?rows=%d" % (site, rows))
                opened = (rows, touch)
            else:
                # The resize's fit, and a frame drawn after it.
                browser.execute_script("return new Promise(function (done) {"
                                       " requestAnimationFrame(function () {"
                                       "  requestAnimationFrame(done); }); });")
            page.idle()
            check_case(browser, case, keep)
        print("touch:")
        web_page.set_viewport(browser, 390, 844, 3, mobile=True)
        browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                {"enabled": True, "maxTouchPoints": 5})
        page.open("file://%s/index.html" % site)
        touch_keys(browser, page, demo)
        print("rows:")
        published_rows(browser, page, demo, work)
    finally:
        browser.quit()
    return web_page.outcome("every screen fits")


if __name__ == "__main__":
    sys.exit(main())
