#!/usr/bin/python3
"""The budget of a published page, in headless Chromium: the site's size
less the application's own files, the first frame after navigation, a step
(a key to its frame drawn) over a walk of 1,000 steps, once with the site
served from 127.0.0.1 and once opened from file://, and the page's memory
over the walk. Every step is to be drawn within one frame of a 120 Hz
display: p99 at most 8 ms and none over 16 ms. Usage: web_budget.py
BUILD_DIR (the ordinary build, with kvtool, make_demo and the player for
the browser)."""
import base64
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import web_page  # noqa: E402

# The demo walk, round and round: every screen but the end question.
# From the Main Screen: the sunset, its hotspots shown and hidden, the
# report by its character, scrolled, back to the Main Screen; the Programs
# menu and its program's screen, back; the Sales report button, back.
WALK = ["Enter", "Tab", "Tab", "r", "PgDn", "PgUp", "Esc", "Esc",
        "p", "k", "Esc", "Esc", "Down", "Enter", "Esc", "Up"]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/dev")
    work = web_page.temporary_folder()
    demo = os.path.join(work, "demo")
    os.makedirs(demo)
    subprocess.run([os.path.join(build, "make_demo"), demo], check=True, capture_output=True)
    site = os.path.join(work, "site")
    subprocess.run([os.path.join(build, "kvtool"), "publish", "DEMO", site], cwd=demo,
                   check=True, capture_output=True)

    sizes = {os.path.relpath(os.path.join(d, name), site): os.path.getsize(os.path.join(d, name))
             for d, _, names in os.walk(site) for name in names}
    # The application's own files: the pair in application.js, every
    # other file a script of its own in files/.
    chunks = []
    with open(os.path.join(site, "application.js")) as f:
        chunks += [chunk.split('"')[0] for chunk in f.read().split('data: "')[1:]]
    for name in sorted(os.listdir(os.path.join(site, "files"))):
        with open(os.path.join(site, "files", name)) as f:
            chunks.append(f.read().split('"')[1])
    payload = sum(len(base64.b64decode(chunk)) for chunk in chunks)
    encoded = sum(os.path.getsize(os.path.join(site, "files", n))
                  for n in os.listdir(os.path.join(site, "files"))) + sum(len(c) for c in chunks[:2])
    total = sum(sizes.values())
    site_less_files = total - encoded
    print("site: %s" % json.dumps(sizes))
    print("site_bytes=%d application_files_bytes=%d (as base64 %d) "
          "site_less_application_bytes=%d budget=%d %s" % (
              total, payload, encoded, site_less_files, 1 << 20,
              "ok" if site_less_files <= 1 << 20 else "OVER"))

    browser = web_page.start_browser(os.path.join(work, "profile"))
    server = web_page.StaticServer(site)
    try:
        url = "file://" + site + "/index.html"
        first = []
        for _ in range(10):
            browser.get(url)
            page = web_page.Page(browser)
            page.idle()
            first.append(browser.execute_script("return window.vodFirstFrame;"))
        print("first_frame_ms median=%.1f max=%.1f (10 loads, from navigation) budget=500 %s" % (
            statistics.median(first), max(first), "ok" if max(first) <= 500 else "OVER"))

        over_budget = False
        for name, address in (("served", server.url + "index.html"), ("file", url)):
            over_budget |= walk(browser, name, address)
        if over_budget:
            print("steps OVER the frame budget")
    finally:
        browser.quit()
        server.close()


def walk(browser, name, url):
    """The walk of 1,000 steps on a fresh load of `url`; true when a step
    missed the frame budget."""
    browser.get(url)
    page = web_page.Page(browser)
    page.idle()
    # A step: from the key event's time to the frame drawn for it. After
    # the frame, before the next key is taken, the program hands the page
    # the screen's text for screen readers: that time is told apart.
    browser.execute_script(
        "window.vodKeyAt = 0; window.vodDrawnAt = 0; window.vodTextAt = 0;"
        "window.addEventListener('keydown', function (e) { window.vodKeyAt = e.timeStamp; },"
        " true);"
        "var draw = Module.vodPage.drawFrame;"
        "Module.vodPage.drawFrame = function () {"
        "  draw.apply(this, arguments); window.vodDrawnAt = performance.now(); };"
        "var text = Module.vodPage.showText;"
        "Module.vodPage.showText = function () {"
        "  text.apply(this, arguments); window.vodTextAt = performance.now(); };")
    steps, memory, by_key, ready = [], [], {}, []
    started = time.time()
    for n in range(1000):
        step = WALK[n % len(WALK)]
        if len(step) == 1:
            page.type(step)
        else:
            page.key(step)
        key_at, drawn_at, text_at = browser.execute_script(
            "return [window.vodKeyAt, window.vodDrawnAt, window.vodTextAt];")
        if drawn_at >= key_at:
            steps.append(drawn_at - key_at)
            by_key.setdefault(step, []).append(drawn_at - key_at)
            if text_at >= drawn_at:
                ready.append(text_at - key_at)
        if n % 100 == 0 or n == 999:
            heap = browser.execute_cdp_cmd("Runtime.getHeapUsage", {})
            wasm, used = browser.execute_script(
                "return [Module.HEAPU8.length, Module._vod_page_heap_used()];")
            memory.append((n + 1, heap["usedSize"], wasm, used))
    if browser.execute_script("return !document.getElementById('ended').hidden;"):
        raise SystemExit("the walk ended the application: it measures nothing")
    steps.sort()
    p99 = steps[int(len(steps) * 0.99)]
    within = p99 <= 8 and steps[-1] <= 16
    print("step_ms %s median=%.1f p95=%.1f p99=%.1f max=%.1f (%d keys drawn) "
          "budget=p99<=8,max<=16 %s" % (
              name, statistics.median(steps), steps[int(len(steps) * 0.95)], p99, steps[-1],
              len(steps), "ok" if within else "OVER"))
    if ready:
        ready.sort()
        print("text_ms %s median=%.1f p99=%.1f max=%.1f (%d steps: from the key to the "
              "screen's text handed over, the program ready for the next key)" % (
                  name, statistics.median(ready), ready[int(len(ready) * 0.99)], ready[-1],
                  len(ready)))
    for key, times in sorted(by_key.items()):
        print("  step %-5s median=%.1f max=%.1f ms" % (key, statistics.median(times), max(times)))
    for n, heap, wasm, used in memory:
        print("memory after %4d steps: js_heap_used=%d wasm_memory=%d wasm_heap_allocated=%d"
              % (n, heap, wasm, used))
    print("walk of 1000 steps (%s): %.1f s" % (name, time.time() - started))
    return not within


if __name__ == "__main__":
    main()
