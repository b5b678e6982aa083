"""A published page in headless Chromium (Debian's chromium, chromedriver and
python3-selenium), served from a static server on 127.0.0.1 or opened as a
file:// URL; the screen read back from the canvas, and the network log.
Shared by the browser tests and the page's budget benchmark."""
import functools
import http.server
import os
import shutil
import subprocess
import struct
import tempfile
import threading
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

# The player's key names (as in scripts) -> what the browser is sent.
KEYS = {
    "Enter": Keys.RETURN, "Esc": Keys.ESCAPE, "Tab": Keys.TAB, "Space": Keys.SPACE,
    "PgDn": Keys.PAGE_DOWN, "PgUp": Keys.PAGE_UP, "Home": Keys.HOME, "End": Keys.END,
    "Up": Keys.ARROW_UP, "Down": Keys.ARROW_DOWN, "Left": Keys.ARROW_LEFT,
    "Right": Keys.ARROW_RIGHT, "F1": Keys.F1, "F2": Keys.F2, "F11": Keys.F11,
}


# What went wrong in a test's run, told as it is found and counted at its end.
failures = []


def fail(text):
    print("FAIL: " + text)
    failures.append(text)


def outcome(success):
    """The test's exit status: 1 after any failure, told with their count;
    else 0, after `success` is printed."""
    if failures:
        print("%d failures" % len(failures))
        return 1
    print(success)
    return 0


def wait_until(condition, seconds=30):
    """True once `condition()` holds, polled for up to `seconds`: for what
    the page does after a promise of its own (an archive made, a folder
    stored), which the program's wait does not cover."""
    import time
    end = time.monotonic() + seconds
    while True:
        if condition():
            return True
        if time.monotonic() > end:
            return False
        time.sleep(0.05)


def run(args, cwd, env=None, expect=0, data=None):
    """A program run to its end; any other exit status than `expect` ends
    the test with its output."""
    done = subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, input=data)
    if done.returncode != expect:
        raise SystemExit("%s: exit %d, not %d\n%s%s" % (
            " ".join(args), done.returncode, expect, done.stdout, done.stderr))
    return done


def chromium_path():
    found = os.environ.get("VOD_CHROMIUM") or shutil.which("chromium") or shutil.which(
        "chromium-browser")
    if not found:
        raise SystemExit("no chromium on PATH (or VOD_CHROMIUM)")
    return found


def start_browser(profile, page_load=None):
    """Chromium; `page_load` "none" has navigation return at once, not on
    the page's load."""
    options = webdriver.ChromeOptions()
    if page_load:
        options.page_load_strategy = page_load
    options.binary_location = chromium_path()
    # A window whose inside (1600 x 1057) shows the player's screen, and the
    # designer's beside its folder, at a whole factor of 2.
    for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile, "--window-size=1600,1200"]:
        options.add_argument(flag)
    # Chromium refuses to start as root with its sandbox on.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver_path = os.environ.get("VOD_CHROMEDRIVER") or shutil.which("chromedriver")
    browser = webdriver.Chrome(service=Service(driver_path), options=options)
    browser.set_script_timeout(30)
    return browser


def set_viewport(browser, width, height, ratio=1, mobile=False):
    """The page's viewport in CSS pixels, at a device-pixel ratio."""
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})


class StaticServer:
    """The site's folder on http://127.0.0.1:PORT/."""

    def __init__(self, folder):
        # Every request the server answered: (path, status).
        self.answered = []
        handler = functools.partial(_QuietHandler, directory=folder, answered=self.answered)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, answered=None, **kwargs):
        self.answered = answered
        super().__init__(*args, **kwargs)

    def log_request(self, code="-", size="-"):
        if self.answered is not None:
            self.answered.append((self.path, int(code) if str(code).isdigit() else 0))

    def log_message(self, *args):
        pass


class Page:
    def __init__(self, browser):
        self.browser = browser

    def open(self, url):
        self.browser.get(url)
        self.idle()

    def idle(self):
        self.browser.execute_async_script("window.vodIdle().then(arguments[0]);")

    def key(self, name):
        ActionChains(self.browser).send_keys(KEYS[name]).perform()
        self.idle()

    def type(self, text):
        ActionChains(self.browser).send_keys(text).perform()
        self.idle()

    def client_point(self, x, y):
        """Where the middle of screen pixel (x, y) is in the viewport,
        wherever the page put and scaled the canvas."""
        left, top, w, h, cw, ch = self.browser.execute_script(
            "var r = window.vodScreen.screenRect(), s = window.vodScreen.frameSize();"
            "return [r.left, r.top, r.width, r.height, s[0], s[1]];")
        return left + (x + 0.5) * w / cw, top + (y + 0.5) * h / ch

    def click(self, x, y):
        """A click on the middle of screen pixel (x, y)."""
        px, py = self.client_point(x, y)
        actions = ActionBuilder(self.browser)
        actions.pointer_action.move_to_location(int(px), int(py)).click()
        actions.perform()
        self.idle()

    def tap(self, x, y):
        """A finger on the middle of screen pixel (x, y), lifted."""
        px, py = self.client_point(x, y)
        point = {"x": px, "y": py}
        self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                     {"type": "touchStart", "touchPoints": [point]})
        self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                     {"type": "touchEnd", "touchPoints": []})
        self.idle()

    def screen(self):
        """(width, height, RGB bytes) of the canvas."""
        w, h, data = self.browser.execute_script(
            "var c = document.getElementById('screen');"
            "var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            "var s = ''; for (var i = 0; i < d.length; i += 4)"
            "  s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);"
            "return [c.width, c.height, btoa(s)];")
        import base64
        return w, h, base64.b64decode(data)

    def requests(self, site=None):
        """The URLs of every request the page made since the last call;
        those that failed (no answer, or an error status) are kept in
        self.failed_requests. With `site`, only the requests of documents
        of the site count: the browser's own pages (its new-tab page, which
        a loaded machine may still be loading when the test begins) make
        requests of their own into the same log."""
        import json
        urls, by_id = [], {}
        self.failed_requests = []
        for entry in self.browser.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            method, params = message.get("method"), message.get("params", {})
            if method == "Network.requestWillBeSent":
                document = params.get("documentURL", "")
                if site and not document.startswith(site):
                    continue
                urls.append(params["request"]["url"])
                by_id[params["requestId"]] = params["request"]["url"]
            elif method == "Network.loadingFailed":
                if params["requestId"] in by_id:
                    self.failed_requests.append((by_id[params["requestId"]], params.get("errorText")))
            elif method == "Network.responseReceived" and params["response"].get("status", 0) >= 400:
                if params["requestId"] in by_id:
                    self.failed_requests.append((params["response"]["url"], params["response"]["status"]))
        return urls


def read_png(path):
    """(width, height, RGB bytes) of an 8-bit RGB or RGBA PNG, not interlaced."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    out, previous = bytearray(), bytearray(stride)
    for row in range(height):
        kind = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if channels == 3:
            out += line
        else:
            for i in range(0, stride, 4):
                out += line[i:i + 3]
    return width, height, bytes(out)


def differing(a, b):
    """The pixels where two screens differ: (count, bounding box or None)."""
    (wa, ha, pa), (wb, hb, pb) = a, b
    if (wa, ha) != (wb, hb):
        return wa * ha, (0, 0, wa - 1, ha - 1)
    count, box = 0, None
    for i in range(0, len(pa), 3):
        if pa[i:i + 3] != pb[i:i + 3]:
            count += 1
            x, y = (i // 3) % wa, (i // 3) // wa
            box = (x, y, x, y) if box is None else (
                min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    return count, box


def temporary_folder():
    return tempfile.mkdtemp(prefix="vod-web-")
