#!/usr/bin/python3
"""The budget of the designer's page, in headless Chromium served from
127.0.0.1: the site's size on disk, the first frame after navigation, a
step (an input to its frame drawn) over 1,000 inputs through the items'
browse screen, and the page's memory over them. Usage: designer_budget.py
BUILD_DIR (the ordinary build, with designer-site/, vod, pcx_tool)."""
import os
import statistics
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/dev")
os.environ.setdefault("VOD_BIN", os.path.join(build, "vod"))
os.environ.setdefault("VOD_TOOLS_DIR", build)
os.environ.setdefault("VOD_E2E_DIR", os.path.join(here, "..", "tests", "e2e"))
os.environ.setdefault("VOD_DESIGNER_SITE", os.path.join(build, "designer-site"))
import designer_walk  # noqa: E402
import web_page  # noqa: E402

SITE_BUDGET = 1536 * 1024


def main():
    site = os.environ["VOD_DESIGNER_SITE"]
    sizes = {name: os.path.getsize(os.path.join(site, name)) for name in sorted(os.listdir(site))}
    total = sum(sizes.values())
    print("site: %s" % sizes)
    print("site_bytes=%d budget=%d %s" % (total, SITE_BUDGET,
                                         "ok" if total <= SITE_BUDGET else "OVER"))

    work = web_page.temporary_folder()
    ref = os.path.join(work, "vod")
    given = designer_walk.fixture(ref)
    files = {}
    for name in given:
        with open(os.path.join(ref, name), "rb") as f:
            files[name] = f.read()
    # Where the browse screen's buttons are, from vod's own screen.
    opening = ["type DEMO", "key Tab", "key Left", "key Enter", "key Enter"]
    designer_walk.run_vod(ref, 60, opening + ["click-text   Down  ", "click-text   Down  ",
                                              "key Tab"], expect=3)
    screens = [os.path.join(ref, "before-%02d.txt" % n) for n in (5, 6, 7)]
    down = [designer_walk.text_position(s, "  Down  ") for s in screens[:2]]
    up = [None] + [designer_walk.text_position(s, "   Up   ") for s in screens[1:]]

    server = web_page.StaticServer(site)
    browser = web_page.start_browser(os.path.join(work, "profile"))
    try:
        page = designer_walk.DesignerPage(browser)
        browser.get(server.url + "no-such-page")
        page.store(files)
        first = []
        for _ in range(10):
            page.open(server.url + "index.html")
            first.append(browser.execute_script("return window.vodFirstFrame;"))
        print("first_frame_ms median=%.1f max=%.1f (10 loads, from navigation) budget=500 %s" % (
            statistics.median(first), max(first), "ok" if max(first) <= 500 else "OVER"))

        for line in opening:
            designer_walk.give(page, ref, 0, line)
        browser.execute_script(
            "window.vodInputAt = 0; window.vodDrawnAt = 0;"
            "['keydown', 'mousedown'].forEach(function (kind) {"
            "  window.addEventListener(kind, function (e) { window.vodInputAt = e.timeStamp; },"
            "                          true); });"
            "var draw = Module.vodPage.drawFrame;"
            "Module.vodPage.drawFrame = function (p, w, h) {"
            "  draw(p, w, h); window.vodDrawnAt = performance.now(); };")
        steps, memory = [], []
        started = time.time()
        item, going = 0, 1
        for n in range(1000):
            # Down and Up through the three items, a Tab now and then.
            if n % 10 == 9:
                page.key("Tab")
            else:
                if item + going not in (0, 1, 2):
                    going = -going
                page.click(*(down[item] if going > 0 else up[item]))
                item += going
            input_at, drawn_at = browser.execute_script(
                "return [window.vodInputAt, window.vodDrawnAt];")
            if drawn_at >= input_at:
                steps.append(drawn_at - input_at)
            if n % 100 == 0 or n == 999:
                heap = browser.execute_cdp_cmd("Runtime.getHeapUsage", {})
                wasm, used = browser.execute_script(
                    "return [Module.HEAPU8.length, Module._vod_page_heap_used()];")
                memory.append((n + 1, heap["usedSize"], wasm, used))
        steps.sort()
        p99 = steps[int(len(steps) * 0.99)]
        print("step_ms median=%.1f p95=%.1f p99=%.1f max=%.1f (%d inputs drawn) budget_p99=16 %s"
              % (statistics.median(steps), steps[int(len(steps) * 0.95)], p99, steps[-1],
                 len(steps), "ok" if p99 <= 16 else "OVER"))
        for n, heap, wasm, used in memory:
            print("memory after %4d steps: js_heap_used=%d wasm_memory=%d wasm_heap_allocated=%d"
                  % (n, heap, wasm, used))
        # Once every screen of the walk has been seen (its blocks made once),
        # the heap must stay where it is.
        grew = memory[-1][3] - memory[2][3]
        print("wasm_heap_growth_after_step_200=%d %s" % (grew, "flat" if grew <= 0 else "GROWS"))
        print("1000 steps: %.1f s" % (time.time() - started))
    finally:
        browser.quit()
        server.close()


if __name__ == "__main__":
    main()
