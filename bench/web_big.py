#!/usr/bin/python3
"""A big application's page, in headless Chromium on a throttled link: 54
pictures (640 x 350, random, about 7.5 MB of .PCX), six menus of nine on
the Main Screen, published and served from 127.0.0.1 through the DevTools
protocol's Network.emulateNetworkConditions at 10 Mbit/s (20 ms latency),
the cache off. Measured: the first frame after navigation, the bytes the
site sent for it (the page's resource timings up to that frame) and the
time until every picture has arrived. Budget: the first frame within 1 s.

Usage: web_big.py BUILD_DIR [OTHER_BUILD_DIR]: the build with kvtool,
pcx_tool and the player for the browser; another build (an earlier
version) is measured the same way, for comparison."""
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import web_page  # noqa: E402

MENUS, PER_MENU = 6, 9
RATE = 10_000_000 / 8  # bytes a second
LOADS = 3


def make_application(build, folder):
    pictures = os.path.join(folder, "PICS")
    os.makedirs(pictures)
    lines = []
    for n in range(MENUS * PER_MENU):
        subprocess.run([os.path.join(build, "pcx_tool"), os.path.join(pictures, "P%02d.PCX" % n),
                        "640", "350", "random:%d" % (n + 1)], check=True)
        lines.append("item|PICS\\P%02d.PCX|Picture %d||Picture %d|%s|0" % (
            n, n + 1, n + 1, chr(ord("a") + n % PER_MENU)))
    for m in range(MENUS):
        lines.append("node|%d|0|Menu %d||%d|0,0,0,0|" % (m + 1, m + 1, m + 1))
    for m in range(MENUS):
        for k in range(PER_MENU):
            n = m * PER_MENU + k
            lines.append("node|%d%d|%d|Picture %d|||0,0,0,0|" % (m + 1, k + 1, n + 1, n + 1))
    subprocess.run([sys.executable, os.path.join(HERE, "..", "tests", "e2e", "app_files.py"),
                    "BIG"], cwd=folder, input="\n".join(lines) + "\n", text=True, check=True)
    return sum(os.path.getsize(os.path.join(pictures, f)) for f in os.listdir(pictures))


def site_bytes(site):
    return sum(os.path.getsize(os.path.join(d, f)) for d, _, names in os.walk(site) for f in names)


def measure(browser, url):
    browser.execute_cdp_cmd("Network.enable", {})
    browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": 20, "downloadThroughput": RATE, "uploadThroughput": RATE})
    first, sent, whole = [], [], []
    for _ in range(LOADS):
        browser.get("about:blank")
        browser.get(url)
        page = web_page.Page(browser)
        page.idle()
        at, bytes_then = browser.execute_script(
            "var at = window.vodFirstFrame, n = performance.getEntriesByType('navigation')[0];"
            "var sum = n ? n.encodedBodySize : 0;"
            "performance.getEntriesByType('resource').forEach(function (r) {"
            "  if (r.responseEnd <= at) sum += r.encodedBodySize; });"
            "return [at, sum];")
        first.append(at)
        sent.append(bytes_then)
        # Every later file has arrived when the bar has gone.
        done = browser.execute_async_script(
            "var finish = arguments[0];"
            "(function wait() { var bar = document.getElementById('loading');"
            "  if (!bar || bar.hidden) finish(performance.now()); else setTimeout(wait, 20); })();")
        whole.append(done)
    return first, sent, whole


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/dev")
    builds = [("this build", build)]
    if len(sys.argv) > 2:
        builds.append(("other build", os.path.abspath(sys.argv[2])))
    work = web_page.temporary_folder()
    app = os.path.join(work, "big")
    os.makedirs(app)
    pictures = make_application(build, app)
    print("application: %d pictures, %d bytes of .PCX" % (MENUS * PER_MENU, pictures))
    browser = web_page.start_browser(os.path.join(work, "profile"))
    try:
        for what, tools in builds:
            site = os.path.join(work, "site-" + str(len(os.listdir(work))))
            subprocess.run([os.path.join(tools, "kvtool"), "publish", "BIG", site], cwd=app,
                           check=True, capture_output=True)
            server = web_page.StaticServer(site)
            try:
                first, sent, whole = measure(browser, server.url + "index.html")
            finally:
                server.close()
            print("%s: site_bytes=%d" % (what, site_bytes(site)))
            print("  first_frame_ms median=%.0f max=%.0f at 10 Mbit/s (%d loads) budget=1000 %s"
                  % (statistics.median(first), max(first), LOADS,
                     "ok" if max(first) <= 1000 else "OVER"))
            print("  bytes_before_first_frame median=%d" % statistics.median(sent))
            print("  all_files_there_ms median=%.0f" % statistics.median(whole))
    finally:
        browser.quit()


if __name__ == "__main__":
    main()
