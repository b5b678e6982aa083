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
NODES = 100000
ITEMS = 10000


# Times a step from its input's event (a key or a press) to the last frame
# the page draws for it.
TIME_STEPS = (
    "window.vodInputAt = 0; window.vodDrawnAt = 0;"
    "['keydown', 'mousedown'].forEach(function (kind) {"
    "  window.addEventListener(kind, function (e) { window.vodInputAt = e.timeStamp; },"
    "                          true); });"
    "var draw = Module.vodPage.drawFrame;"
    "Module.vodPage.drawFrame = function (p, w, h, x, y, dw, dh) {"
    "  draw(p, w, h, x, y, dw, dh); window.vodDrawnAt = performance.now(); };")

def big_application(folder):
    """A hierarchy of 100,000 records beside 10,000 items, as the hierarchy
    editor's bench builds it: full to 35 called items on three levels, the
    fourth filled from the first nodes on, in shuffled order."""
    import random
    sys.path.insert(0, os.environ["VOD_E2E_DIR"])
    import hierarchy_files
    keys = []
    level = [""]
    while len(keys) < NODES:
        below = []
        for parent in level:
            for n in range(1, 36):
                key = (parent + "." if parent else "") + str(n)
                below.append(key)
                keys.append(key)
                if len(keys) == NODES:
                    break
            if len(keys) == NODES:
                break
        level = below
    random.Random(7).shuffle(keys)
    refs = [0] * (ITEMS + 1)
    with open(os.path.join(folder, "DEMO.kvh"), "wb") as f:
        f.write(hierarchy_files.node("1", 0, "Main Screen", {}))
        for n, key in enumerate(keys):
            item = n % ITEMS + 1
            refs[item] += 1
            f.write(hierarchy_files.node("1." + key, item, "VIEWABLE ITEM", {}))
    with open(os.path.join(folder, "DEMO.kvv"), "wb") as f:
        for item in range(1, ITEMS + 1):
            f.write(hierarchy_files.item(item, "CITY.PCX", "Item %d" % item,
                                         {"refs": str(refs[item])}))
    open(os.path.join(folder, "DEMO.kvs"), "wb").close()


def desktop_seconds(folder, inputs):
    """The wall time of vod --script giving `inputs` then leaving, less that
    of a run that only opens and leaves the main menu (the median of 5)."""
    def run(lines):
        script = os.path.join(folder, "timed.vod")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        started = time.perf_counter()
        subprocess.run([os.environ["VOD_BIN"], "--display", "headless", "--script", script],
                       cwd=folder, capture_output=True)
        return time.perf_counter() - started
    opening = ["type DEMO", "key Tab", "key Left", "key Enter"]
    base = statistics.median(run(opening) for _ in range(5))
    full = statistics.median(run(opening + inputs) for _ in range(5))
    return full - base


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
    files = designer_walk.files_of(ref, given)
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
        browser.execute_script(TIME_STEPS)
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

        # The big hierarchy: the editor opened and a level descended, in the
        # page (from the input to the designer waiting again) and on the
        # desktop (a scripted run less one that does not).
        big = os.path.join(work, "big")
        os.makedirs(big)
        big_application(big)
        steps = ["click-text Item Hierarchy", "click-text   Down  "]
        designer_walk.run_vod(big, 60, ["type DEMO", "key Tab", "key Left", "key Enter"] + steps,
                              expect=3)
        desktop = desktop_seconds(big, steps)
        files = designer_walk.files_of(big, ["DEMO.kvv", "DEMO.kvh", "DEMO.kvs"])
        page = designer_walk.page_on(browser, server, files)
        for line in ["type DEMO", "key Tab", "key Left", "key Enter"]:
            designer_walk.give(page, big, 0, line)
        # From the input's event to the frame drawn for it, in the page:
        # what the browser's automation adds around a click (its pointer
        # takes a quarter of a second to travel) is no time of the
        # designer's.
        browser.execute_script(TIME_STEPS)
        in_page = 0.0
        for n, line in enumerate(steps):
            designer_walk.give(page, big, n + 4, line)
            input_at, drawn_at = browser.execute_script(
                "return [window.vodInputAt, window.vodDrawnAt];")
            in_page += max(0.0, drawn_at - input_at) / 1000
        ratio = in_page / desktop if desktop > 0 else float("inf")
        print("hierarchy_100000 open_and_descend desktop_s=%.3f page_s=%.3f ratio=%.2f budget=3 %s"
              % (desktop, in_page, ratio, "ok" if ratio <= 3 else "OVER"))
    finally:
        browser.quit()
        server.close()


if __name__ == "__main__":
    main()
