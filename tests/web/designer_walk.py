#!/usr/bin/python3
"""The designer's page in a real browser against `vod --script`: the items
walk and the hierarchy walk of the sweeps, typed into the page at 25 and 60
rows, show at every step the screen `vod` shows for the same keys and
clicks, pixel for pixel, and leave in the browser's storage the bytes `vod`
leaves in its folder. A
reload part-way through finds what was saved; a second tab on the same
application gets the desktop's box and touches nothing; the demo goes in
as a .zip and comes out byte for byte, into a fresh profile too; a full
storage gets the desktop's write failure and keeps the old files; a picked
folder takes the saves; the renderer killed through a save leaves every
file old or new; opened from file://, the page says why it cannot keep
files and how to serve it.
Environment: VOD_BIN, VOD_TOOLS_DIR, VOD_E2E_DIR, VOD_DESIGNER_SITE."""
import base64
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

VOD = os.environ["VOD_BIN"]
TOOLS = os.environ["VOD_TOOLS_DIR"]
E2E = os.environ["VOD_E2E_DIR"]
SITE = os.environ["VOD_DESIGNER_SITE"]
SWEEP = os.path.join(os.path.dirname(E2E), "sweep")
KEYS = dict(web_page.KEYS, Backspace=Keys.BACKSPACE, Delete=Keys.DELETE, Space=Keys.SPACE)
fail, run = web_page.fail, web_page.run


def bash(command, cwd):
    env = dict(os.environ, VOD_E2E_DIR=E2E, VOD_TOOLS_DIR=TOOLS)
    done = subprocess.run(["bash", "-c", command], cwd=cwd, env=env, capture_output=True,
                          text=True)
    if done.returncode != 0:
        raise SystemExit("%s: exit %d\n%s%s" % (command, done.returncode, done.stdout,
                                                 done.stderr))
    return done.stdout


def walk_source(walk):
    """The shell lines that define the walk's fixture and lines."""
    source = "source %s/walk_lib.sh" % SWEEP
    if walk == "hierarchy":
        source += " && source %s/hierarchy_walk_lib.sh" % SWEEP
    return source


def walk_inputs(walk="items"):
    """The walk's inputs, in order, without its checks (which name the rows
    of the 60-row screen)."""
    lines = bash(walk_source(walk) + " && walk_lines", "/").splitlines()
    return [line for line in lines
            if line.split(" ", 1)[0] in ("type", "key", "click", "click-cell", "click-text")]


def fixture(folder, walk="items"):
    os.makedirs(folder)
    bash(walk_source(walk) + " && walk_fixture && rm -f before.kvv before.kvh", folder)
    return sorted(os.listdir(folder))


def files_of(folder, names, prefix=""):
    """{prefix + name: bytes} of the files `names` of `folder`."""
    files = {}
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            files[prefix + name] = f.read()
    return files


def run_vod(folder, rows, inputs, expect=0, env=None):
    """Runs the inputs in `vod`, a screen dump before and a snapshot after
    each; returns the snapshots' names."""
    lines, shots = [], []
    for n, line in enumerate(inputs):
        lines.append("screen before-%02d.txt" % n)
        lines.append(line)
        shots.append("after-%02d.png" % n)
        lines.append("snapshot " + shots[-1])
    script = os.path.join(folder, "walk.vod")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    done = subprocess.run([VOD, "--display", "headless", "--rows", str(rows), "--script", script],
                          cwd=folder, capture_output=True, text=True,
                          env=dict(os.environ, **(env or {})))
    if done.returncode != expect:
        raise SystemExit("vod: exit %d, not %d\n%s" % (done.returncode, expect, done.stderr))
    return shots


def text_position(screen_file, text):
    with open(screen_file, encoding="utf-8") as f:
        for row, line in enumerate(f.read().splitlines()):
            col = line.find(text)
            if col >= 0:
                return col * 8 + len(text) * 4, row * 8 + 4
    raise SystemExit("no %r on the screen %s" % (text, screen_file))


def give(page, folder, n, line):
    """One input of a script, given to the page as a user would."""
    verb, _, rest = line.partition(" ")
    if verb == "type":
        page.type(rest)
    elif verb == "key":
        name, _, count = rest.partition(" ")
        for _ in range(int(count or 1)):
            page.key_sent(KEYS[name])
    elif verb == "click":
        x, y = rest.split()
        page.click(int(x), int(y))
    elif verb == "click-cell":
        row, col = rest.split()
        page.click(int(col) * 8 + 4, int(row) * 8 + 4)
    elif verb == "click-text":
        page.click(*text_position(os.path.join(folder, "before-%02d.txt" % n), rest))


class DesignerPage(web_page.Page):
    def key_sent(self, keys):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.browser).send_keys(keys).perform()
        self.idle()

    def stored(self):
        """Every file of the site's storage: {path: bytes}."""
        found = self.browser.execute_async_script("""
            var done = arguments[0], out = {};
            async function walk(folder, path) {
              for await (var [name, handle] of folder.entries()) {
                if (handle.kind === 'directory') { await walk(handle, path + name + '/'); continue; }
                var bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
                var s = ''; for (var i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
                out[path + name] = btoa(s);
              }
            }
            navigator.storage.getDirectory().then(function (root) { return walk(root, ''); })
              .then(function () { done(out); }, function (e) { done({error: String(e)}); });""")
        if "error" in found:
            raise SystemExit("reading the storage: " + found["error"])
        return {k: base64.b64decode(v) for k, v in found.items()}

    def store(self, files):
        """Puts {path: bytes} into the site's storage (before the designer
        starts: the page is on another address of the site)."""
        encoded = {k: base64.b64encode(v).decode() for k, v in files.items()}
        error = self.browser.execute_async_script("""
            var files = arguments[0], done = arguments[1];
            navigator.storage.getDirectory().then(async function (root) {
              for (var name in files) {
                var bytes = Uint8Array.from(atob(files[name]), function (c) { return c.charCodeAt(0); });
                var parts = name.split('/'), folder = root;
                for (var i = 0; i < parts.length - 1; ++i)
                  folder = await folder.getDirectoryHandle(parts[i], {create: true});
                var w = await (await folder.getFileHandle(parts[parts.length - 1], {create: true}))
                  .createWritable();
                await w.write(bytes); await w.close();
              }
            }).then(function () { done(''); }, function (e) { done(String(e)); });""", encoded)
        if error:
            raise SystemExit("writing the storage: " + error)
        # What the address without a page logged (its missing icon) is no
        # fault of the designer's page.
        self.browser.get_log("browser")


def page_on(browser, server, files, address="index.html"):
    """The designer's page opened on a storage of the site holding only
    `files` ({path: bytes})."""
    browser.execute_cdp_cmd("Storage.clearDataForOrigin",
                            {"origin": server.url.rstrip("/"), "storageTypes": "all"})
    page = DesignerPage(browser)
    browser.get(server.url + "no-such-page")
    page.store(files)
    page.open(server.url + address)
    return page


def compare_files(what, stored, folder, names):
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            want = f.read()
        if stored.get(name) != want:
            fail("%s: %s in the browser is %s bytes, %d in vod's folder" % (
                what, name, len(stored[name]) if name in stored else "no", len(want)))
    extra = sorted(set(k for k in stored if not k.startswith(".")) - set(names))
    if extra:
        fail("%s: files in the browser that vod does not leave: %s" % (what, extra))


def application_files(folder, given):
    return sorted(n for n in os.listdir(folder)
                  if n in given or n.upper().startswith("DEMO."))


def screen_rows(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def word_at(line, col):
    """The word of `line` that covers column `col`."""
    start = col
    while start > 0 and line[start - 1] != " ":
        start -= 1
    end = col
    while end < len(line) and line[end] != " ":
        end += 1
    return line[start:end], col - start


def at_other_rows(work, kind, inputs, rows):
    """The walk's inputs for a screen of `rows`: each click on a cell of the
    60-row screen goes to the same word in the same half of the screen
    there (the lists stand elsewhere on a shorter screen)."""
    tall = os.path.join(work, "cells-60")
    fixture(tall, kind)
    run_vod(tall, 60, inputs)
    moved = list(inputs)
    for n, line in enumerate(inputs):
        if not line.startswith("click-cell "):
            continue
        row, col = (int(v) for v in line.split()[1:])
        word, into = word_at(screen_rows(os.path.join(tall, "before-%02d.txt" % n))[row], col)
        short = os.path.join(work, "cells-%d-%d" % (rows, n))
        fixture(short, kind)
        run_vod(short, rows, moved[:n] + ["key Tab"], expect=3)
        found = None
        for r, text in enumerate(screen_rows(os.path.join(short, "before-%02d.txt" % n))):
            at = text.find(word, 40 if col >= 40 else 0)
            if at >= 0 and (col >= 40) == (at >= 40):
                found = (r, at + into)
                break
        if found is None:
            raise SystemExit("no %r on the %d-row screen for %s" % (word, rows, line))
        moved[n] = "click-cell %d %d" % found
    return moved


def walk(browser, server, work, rows, kind="items"):
    inputs = walk_inputs(kind)
    if kind == "hierarchy" and rows != 60:
        inputs = at_other_rows(work, kind, inputs, rows)
    ref = os.path.join(work, "vod-%d" % rows if kind == "items" else "vod-%s-%d" % (kind, rows))
    given = fixture(ref, kind)
    files = files_of(ref, given)
    shots = run_vod(ref, rows, inputs)
    page = DesignerPage(browser)
    browser.get(server.url + "no-such-page")
    page.store(files)
    page.open(server.url + "index.html?rows=%d" % rows)
    keep = os.environ.get("VOD_WEB_SCREENSHOTS")
    differ = 0
    marking = False
    for n, line in enumerate(inputs):
        give(page, ref, n, line)
        marking = (marking or line == "click-text Hotspot ") and line != "click-text   Save  "
        if n + 1 < len(inputs):
            count, box = web_page.differing(page.screen(),
                                            web_page.read_png(os.path.join(ref, shots[n])))
            # While a hotspot is marked the crosshair blinks with the clock,
            # which a script's run and a page's do not share: the one may
            # show it where the other does not, and nothing else may differ.
            if marking and count and count <= 16 and box[2] - box[0] < 7 and box[3] - box[1] < 7:
                count = 0
            if count:
                differ += 1
                fail("%d rows, input %d (%s): %d pixels differ in %s" % (rows, n, line, count, box))
        if keep and rows == 60 and kind == "items" and line == "click-text  Change ":
            browser.save_screenshot(os.path.join(keep, "designer-item-form.png"))
        if keep and rows == 60 and kind == "items" and n == 0:
            browser.save_screenshot(os.path.join(keep, "designer-selection.png"))
        if keep and kind == "hierarchy" and line == "click-text Item Hierarchy":
            browser.save_screenshot(os.path.join(keep, "designer-hierarchy.png"))
    print("%s walk, %d rows: %d inputs, %d screens differ" % (kind, rows, len(inputs), differ))
    compare_files("%d rows" % rows, page.stored(), ref, application_files(ref, given))
    return inputs, files


def reload_part_way(browser, server, work, inputs, files):
    """Reloaded after the change is saved: the item file holds it, as
    vod's does when stopped at the same wait."""
    at = inputs.index("click-text   Save  ") + 1
    ref = os.path.join(work, "vod-reload")
    fixture(ref)
    run_vod(ref, 60, inputs[:at], expect=3)
    page = page_on(browser, server, files)
    for n, line in enumerate(inputs[:at]):
        give(page, os.path.join(work, "vod-60"), n, line)
    browser.refresh()
    page.idle()
    stored = page.stored()
    with open(os.path.join(ref, "DEMO.kvv"), "rb") as f:
        if stored.get("DEMO.kvv") != f.read():
            fail("reload: the saved change is not in DEMO.kvv")
    print("reload after the save: DEMO.kvv as vod leaves it")


def second_tab(browser, server, work):
    """While one tab has DEMO open, another that chooses DEMO gets the box
    and its files stay as they are."""
    page = DesignerPage(browser)
    page.open(server.url + "index.html")
    for line in ("type DEMO", "key Tab", "key Left", "key Enter"):
        give(page, work, 0, line)
    first = browser.current_window_handle
    before = page.stored()
    browser.switch_to.new_window("tab")
    second = DesignerPage(browser)
    second.open(server.url + "index.html")
    for line in ("type DEMO", "key Tab", "key Left", "key Enter"):
        give(second, work, 0, line)
    # The desktop's box, from a designer that finds DEMO held.
    ref = os.path.join(work, "vod-box")
    fixture(ref)
    hold = os.path.join(ref, "hold.vod")
    with open(hold, "w") as f:
        f.write("type DEMO\nkey Tab\nkey Left\nkey Enter\nscreen held.txt\nhold go\n"
                "key Esc\nkey Right\nkey Enter\n")
    holder = subprocess.Popen([VOD, "--display", "headless", "--script", hold], cwd=ref,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    import time
    for _ in range(1500):
        if os.path.exists(os.path.join(ref, "held.txt")):
            break
        time.sleep(0.02)
    shots = run_vod(ref, 60, ["type DEMO", "key Tab", "key Left", "key Enter"], expect=3)
    open(os.path.join(ref, "go"), "w").close()
    holder.wait()
    count, box = web_page.differing(second.screen(), web_page.read_png(os.path.join(ref, shots[-1])))
    if count:
        fail("second tab: the box differs from the desktop's in %d pixels, %s" % (count, box))
    keep = os.environ.get("VOD_WEB_SCREENSHOTS")
    if keep:
        browser.save_screenshot(os.path.join(keep, "designer-second-tab.png"))
    if second.stored() != before:
        fail("second tab: the files changed")
    browser.close()
    browser.switch_to.window(first)
    print("second tab: the desktop's box, the files untouched")


def archive_round_trip(browser, server, work):
    """The demo brought in as a .zip with capital names, downloaded, and
    brought into a fresh browser profile: byte for byte."""
    import io
    import zipfile
    demo = os.path.join(work, "demo")
    os.makedirs(demo)
    subprocess.run([os.path.join(TOOLS, "make_demo"), demo], check=True, capture_output=True)
    originals = {}
    for folder, _, names in os.walk(demo):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                originals[os.path.relpath(path, demo).upper()] = f.read()
    demo_own = dict(originals)
    # A file of the folder that no item names: in the folder's download,
    # not in the application's.
    originals["NOTES/UNUSED.TXT"] = b"not named by any item\n"
    archive = os.path.join(work, "DEMO.ZIP")
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in sorted(originals.items()):
            z.writestr(name, data)

    def bring(browser, path):
        page = DesignerPage(browser)
        page.open(server.url + "index.html")
        field = browser.find_element("id", "files")
        browser.execute_script("arguments[0].hidden = false;", field)
        field.send_keys(path)
        browser.execute_async_script("""
            var done = arguments[0];
            (function check() {
              if (document.getElementById('brought').textContent) done(); else setTimeout(check, 10);
            })();""")
        return page, browser.find_element("id", "brought").text

    browser.execute_cdp_cmd("Storage.clearDataForOrigin",
                            {"origin": server.url.rstrip("/"), "storageTypes": "all"})
    page, said = bring(browser, archive)
    if page.stored() != originals:
        fail("bring in: the storage does not hold the archive's files (%s)" % said)
    data = base64.b64decode(browser.execute_async_script("""
        var done = arguments[0];
        window.vodFolderArchive().then(function (bytes) {
          var s = ''; for (var i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
          done(btoa(s));
        });"""))
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        if z.testzip() is not None:
            fail("download: a damaged archive")
        downloaded = {n: z.read(n) for n in z.namelist()}
    if downloaded != originals:
        fail("download: the archive holds %s, not the demo's files" % sorted(downloaded))
    one = base64.b64decode(browser.execute_async_script("""
        var done = arguments[0];
        window.vodFolderArchive('DEMO').then(function (bytes) {
          var s = ''; for (var i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
          done(btoa(s));
        });"""))
    with zipfile.ZipFile(io.BytesIO(one)) as z:
        application = {n: z.read(n) for n in z.namelist()}
    if application != demo_own:
        fail("download of DEMO: the archive holds %s, not the files DEMO is made of %s" % (
            sorted(application), sorted(demo_own)))
    if not browser.find_element("id", "reminder").is_displayed():
        fail("bring in: no reminder of changes never downloaded")
    browser.find_element("id", "download").click()
    page.idle()
    # The archive is made after the click, in a promise of the page's own.
    if not web_page.wait_until(lambda: not browser.find_element("id", "reminder").is_displayed()
                               and "Last downloaded" in
                               browser.find_element("id", "downloaded").text):
        fail("download: the folder's state does not say it was downloaded")
    keep = os.environ.get("VOD_WEB_SCREENSHOTS")
    if keep:
        browser.save_screenshot(os.path.join(keep, "designer-downloaded.png"))
    again = os.path.join(work, "downloaded.zip")
    with open(again, "wb") as f:
        f.write(data)
    fresh = web_page.start_browser(os.path.join(work, "fresh-profile"))
    try:
        fresh_page, said = bring(fresh, again)
        if fresh_page.stored() != originals:
            fail("bring in, fresh profile: not byte for byte (%s)" % said)
    finally:
        fresh.quit()
    print("the demo as a .zip: brought in, downloaded, brought into a fresh profile, byte for byte")


def storage_full(browser, server, work):
    """With the site's storage full, "  Save  " gets the desktop's message
    for a file that cannot be written, and the stored files stay as they
    were."""
    inputs = ["type DEMO", "key Tab", "key Left", "key Enter", "key Enter",
              "click-text  Change ", "click-cell 5 20", "type  lights", "key Enter",
              "click-text   Save  "]
    ref = os.path.join(work, "vod-full")
    given = fixture(ref)
    files = files_of(ref, given)
    shots = run_vod(ref, 60, inputs, expect=3, env={"VOD_FAIL_FILE": "item:flush:1"})
    origin = server.url.rstrip("/")
    page = page_on(browser, server, files)
    for n, line in enumerate(inputs[:-1]):
        give(page, ref, n, line)
    before = page.stored()
    browser.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 1})
    try:
        give(page, ref, len(inputs) - 1, inputs[-1])
        count, box = web_page.differing(page.screen(),
                                        web_page.read_png(os.path.join(ref, shots[-1])))
        if count:
            fail("storage full: the screen differs from vod's write failure in %d pixels, %s" % (
                count, box))
        keep = os.environ.get("VOD_WEB_SCREENSHOTS")
        if keep:
            browser.save_screenshot(os.path.join(keep, "designer-storage-full.png"))
        after = page.stored()
        if after.get("DEMO.kvv") != before.get("DEMO.kvv") or \
                after.get("DEMO.kvh") != before.get("DEMO.kvh"):
            fail("storage full: the stored pair changed")
    finally:
        browser.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin})
    print("storage full: the desktop's write failure, the stored files as they were")


def killed_in_a_save(server, work, runs=12):
    """The renderer killed at points through a save: every stored file is
    its old version or its new one, and the designer opens the pair again."""
    import random
    import time
    inputs = ["type DEMO", "key Tab", "key Left", "key Enter", "key Enter",
              "click-text  Change ", "click-cell 5 20", "type  lights", "key Enter",
              "click-text   Save  "]
    old = os.path.join(work, "vod-old")
    given = fixture(old)
    files = files_of(old, given)
    new = os.path.join(work, "vod-saved")
    fixture(new)
    run_vod(new, 60, inputs, expect=3)
    versions = {}
    for name in set(os.listdir(old)) | set(os.listdir(new)):
        versions[name] = set()
        for folder in (old, new):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not name.startswith(("before-", "after-", "walk")):
                with open(path, "rb") as f:
                    versions[name].add(f.read())
    origin = server.url.rstrip("/")
    rng = random.Random(7)
    seen = {"old": 0, "new": 0}
    # A browser of its own for each run, on one profile: the tab's renderer
    # is killed, the browser quits and a new one opens the same storage.
    profile = os.path.join(work, "crash-profile")
    for run in range(runs):
        browser = web_page.start_browser(profile)
        try:
            browser.execute_cdp_cmd("Storage.clearDataForOrigin",
                                    {"origin": origin, "storageTypes": "all"})
            page = DesignerPage(browser)
            browser.get(server.url + "no-such-page")
            page.store(files)
            page.open(server.url + "index.html")
            for n, line in enumerate(inputs[:-1]):
                give(page, new, n, line)
            x, y = text_position(os.path.join(new, "before-%02d.txt" % (len(inputs) - 1)),
                                 "  Save  ")
            left, top, w, h, cw, ch = browser.execute_script(
                "var c = document.getElementById('screen'), r = c.getBoundingClientRect();"
                "return [r.left, r.top, r.width, r.height, c.width, c.height];")
            point = {"x": left + (x + 0.5) * w / cw, "y": top + (y + 0.5) * h / ch,
                     "button": "left", "clickCount": 1}
            browser.execute_cdp_cmd("Input.dispatchMouseEvent", dict(point, type="mousePressed"))
            browser.execute_cdp_cmd("Input.dispatchMouseEvent", dict(point, type="mouseReleased"))
            time.sleep(rng.random() * 0.03)
            try:
                browser.execute_cdp_cmd("Page.crash", {})
            except Exception:
                pass  # the tab's answer dies with it
        finally:
            browser.quit()
        browser = web_page.start_browser(profile)
        try:
            page = DesignerPage(browser)
            browser.get(server.url + "no-such-page")
            stored = page.stored()
        finally:
            browser.quit()
        for name, data in stored.items():
            if name.startswith("."):
                continue  # a new version not yet moved into place
            if data not in versions.get(name, set()):
                fail("killed in a save, run %d: %s is neither old nor new" % (run, name))
        seen["old" if stored.get("DEMO.kvv") == files["DEMO.kvv"] else "new"] += 1
    print("killed in a save: %d runs, every file old or new (%d old, %d new item files)" % (
        runs, seen["old"], seen["new"]))


def picked_folder(browser, server, work):
    """A folder the author picked serves the designer as the site's own
    storage does, through the same directory-handle code: here one of the
    storage's own folders is handed to the page as the picked one."""
    inputs = ["type DEMO", "key Tab", "key Left", "key Enter", "key Enter",
              "click-text  Change ", "click-cell 5 20", "type  lights", "key Enter",
              "click-text   Save  "]
    ref = os.path.join(work, "vod-picked")
    given = fixture(ref)
    files = files_of(ref, given, "picked/")
    run_vod(ref, 60, inputs, expect=3)
    origin = server.url.rstrip("/")
    browser.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})
    page = DesignerPage(browser)
    browser.get(server.url + "no-such-page")
    page.store(files)
    error = browser.execute_async_script("""
        var done = arguments[0];
        navigator.storage.getDirectory().then(function (root) {
          return root.getDirectoryHandle('picked');
        }).then(function (handle) {
          var opening = indexedDB.open('vod-designer', 1);
          opening.onupgradeneeded = function () { opening.result.createObjectStore('folders'); };
          opening.onsuccess = function () {
            var put = opening.result.transaction('folders', 'readwrite').objectStore('folders')
              .put(handle, 'picked');
            put.onsuccess = function () { done(''); };
            put.onerror = function () { done(String(put.error)); };
          };
        }, function (e) { done(String(e)); });""")
    if error:
        raise SystemExit("handing over the folder: " + error)
    page.open(server.url + "index.html")
    where = browser.find_element("id", "where").text
    if "picked" not in where:
        fail("picked folder: the page says %r" % where)
    for n, line in enumerate(inputs):
        give(page, ref, n, line)
    stored = page.stored()
    with open(os.path.join(ref, "DEMO.kvv"), "rb") as f:
        if stored.get("picked/DEMO.kvv") != f.read():
            fail("picked folder: the save is not in the picked folder's DEMO.kvv")
    if any(not k.startswith("picked/") for k in stored):
        fail("picked folder: files outside it: %s" % sorted(stored))
    # The page forgets the folder and loads again.
    browser.execute_script("window.vodBeforeReload = true;")
    browser.find_element("id", "own-storage").click()
    import time
    for _ in range(500):
        if not browser.execute_script("return window.vodBeforeReload === true;"):
            break
        time.sleep(0.02)
    page.idle()
    if "own storage" not in browser.find_element("id", "where").text:
        fail("picked folder: the page did not go back to its own storage")
    print("a picked folder: the designer saves into it, and the page goes back to its own storage")


def demo_files(folder):
    subprocess.run([os.path.join(TOOLS, "make_demo"), folder], check=True, capture_output=True)
    files = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def print_listing(browser, server, work):
    """"Print Hierarchy Info." in the page: the print programs run in it,
    the listing lands in the folder as vod's leaves it, and shows in a tab
    of its own."""
    inputs = ["type DEMO", "click-text Continue", "click-text Utilities", "key Enter"]
    ref = os.path.join(work, "vod-print")
    os.makedirs(ref)
    files = demo_files(ref)
    # vod finds the print programs beside itself; no print spooler here.
    env = {"PATH": os.path.join(work, "no-programs")}
    os.makedirs(env["PATH"], exist_ok=True)
    shots = run_vod(ref, 60, inputs, expect=3, env=env)
    page = page_on(browser, server, files)
    tabs = len(browser.window_handles)
    for n, line in enumerate(inputs):
        give(page, ref, n, line)
    count, box = web_page.differing(page.screen(), web_page.read_png(os.path.join(ref, shots[-1])))
    if count:
        fail("print: the screen differs from vod's in %d pixels, %s" % (count, box))
    with open(os.path.join(ref, "DEMO-hierarchy.txt"), "rb") as f:
        want = f.read()
    if page.stored().get("DEMO-hierarchy.txt") != want:
        fail("print: DEMO-hierarchy.txt in the browser is not vod's")
    if "DEMO-hierarchy.txt" not in browser.find_element("id", "listing").text:
        fail("print: no link to the listing beside the screen")
    if len(browser.window_handles) != tabs + 1:
        fail("print: the listing did not open in a tab of its own")
    else:
        main = browser.current_window_handle
        browser.switch_to.window(browser.window_handles[-1])
        shown = browser.find_element("tag name", "body").text
        if "DEMO: Main Screen" not in shown:
            fail("print: the listing's tab shows %r" % shown[:80])
        browser.close()
        browser.switch_to.window(main)
    print("print: the listing as vod leaves it, in the folder and in a tab of its own")


def generate(browser, server, work):
    """"Generate Application" in the page writes into the folder what the
    desktop's generator writes: ID.desktop and ID-README.txt as `vevev ID`
    writes them (but for the place of vod and of the folder, which a page
    cannot know: it names `vod` and /work), ID-icon.png with vevev's
    picture, and ID-web/ as `kvtool publish` writes it; it offers the site
    as a .zip and plays it in a tab of its own, as `vod --play` shows it."""
    inputs = ["type DEMO", "click-text Continue", "click-text Generate Application"]
    ref = os.path.join(work, "vod-generate")
    os.makedirs(ref)
    files = demo_files(ref)
    # A menu with an icon on the Main Screen: the entry's icon.
    bash("python3 %s/hierarchy_files.py node 4 0 Charts 'icon=PICS\\chart.pcx' char=H"
         " >> DEMO.kvh" % E2E, ref)
    files.update(files_of(ref, ["DEMO.kvh"]))
    run_vod(ref, 60, inputs[:2] + ["key Esc"], expect=3)
    kvtool = os.path.join(TOOLS, "kvtool")
    subprocess.run([kvtool, "publish", "DEMO", "DEMO-web"], cwd=ref, check=True,
                   capture_output=True)
    site = {}
    for folder, _, names in os.walk(os.path.join(ref, "DEMO-web")):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                site[os.path.relpath(path, ref)] = f.read()
    generator = subprocess.run([os.path.join(TOOLS, "vevev"), "DEMO"], cwd=ref,
                               capture_output=True)
    if generator.returncode != 0:
        raise SystemExit("vevev DEMO: exit %d\n%s" % (generator.returncode, generator.stderr))
    beside = {}
    desktop_vod = os.path.realpath(os.path.join(TOOLS, "vod")).encode()
    for name in ("DEMO.desktop", "DEMO-README.txt", "DEMO-icon.png"):
        with open(os.path.join(ref, name), "rb") as f:
            beside[name] = (f.read().replace(desktop_vod, b"vod")
                            .replace(os.path.realpath(ref).encode(), b"/work"))
    with open(os.path.join(ref, "play.vod"), "w") as f:
        f.write("snapshot play.png\nkey Enter\nsnapshot play-sunset.png\n")
    subprocess.run([VOD, "--display", "headless", "--script", "play.vod", "--play", "DEMO"],
                   cwd=ref, capture_output=True)
    page = page_on(browser, server, files)
    tabs = len(browser.window_handles)
    for n, line in enumerate(inputs):
        give(page, ref, n, line)
    stored = page.stored()
    got = {k: v for k, v in stored.items() if k.startswith("DEMO-web/")}
    # The page has no zlib: a PNG it makes (the icons) holds the same
    # picture as the desktop's, compressed its own way.
    n = [0]

    def picture(png):
        n[0] += 1
        path = os.path.join(work, "generated-%d.png" % n[0])
        with open(path, "wb") as f:
            f.write(png)
        return web_page.read_png(path) if png.startswith(b"\x89PNG") else None

    def same(name, a, b):
        if a is None or b is None or not name.endswith(".png"):
            return a == b
        return picture(a) == picture(b)

    differing = sorted(set(got) ^ set(site)) or [k for k in site if not same(k, got[k], site[k])]
    if differing:
        fail("generate: DEMO-web in the browser is not what kvtool publish writes: %s" % differing)
    for name in ("DEMO.desktop", "DEMO-README.txt"):
        if stored.get(name) != beside[name]:
            fail("generate: %s in the browser is not what vevev writes: %r" % (
                name, (stored.get(name) or b"")[:300]))
    if not same("DEMO-icon.png", stored.get("DEMO-icon.png") or b"", beside["DEMO-icon.png"]):
        fail("generate: DEMO-icon.png in the browser is not the picture vevev writes")
    notes = browser.find_element("id", "generated-notes").text
    for line in ("Written: DEMO.desktop.", "Written: DEMO-README.txt.", "Written: DEMO-web/"):
        if line not in notes:
            fail("generate: the page's report does not say %r: %r" % (line, notes))
    download = browser.find_element("id", "download-site")
    if download.get_attribute("download") != "DEMO-web.zip":
        fail("generate: the site is not offered as DEMO-web.zip")
    if len(browser.window_handles) != tabs + 1:
        fail("generate: the site did not open in a tab of its own")
        return
    main = browser.current_window_handle
    browser.switch_to.window(browser.window_handles[-1])
    try:
        player = web_page.Page(browser)
        player.idle()
        count, box = web_page.differing(player.screen(),
                                        web_page.read_png(os.path.join(ref, "play.png")))
        if count:
            fail("generate: the played site differs from vod --play in %d pixels, %s" % (count, box))
        # The sunset's picture is a file the site sends apart (files/):
        # the tab finds it in the folder too.
        player.key("Enter")
        count, box = web_page.differing(player.screen(),
                                        web_page.read_png(os.path.join(ref, "play-sunset.png")))
        if count:
            fail("generate: the played site's sunset differs from vod --play in %d pixels, %s" % (
                count, box))
        keep = os.environ.get("VOD_WEB_SCREENSHOTS")
        if keep:
            browser.save_screenshot(os.path.join(keep, "designer-generated-plays.png"))
    finally:
        browser.close()
        browser.switch_to.window(main)
    print("generate: DEMO.desktop, DEMO-README.txt and DEMO-icon.png as vevev writes them, DEMO-web"
          " as kvtool publish writes it, offered as a .zip, played as vod plays it")


def write_png(path, width, height, pixel):
    """An 8-bit RGB PNG of pixel(x, y) -> (r, g, b)."""
    import struct
    import zlib
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
                   for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def pictures_brought_in(browser, server, work):
    """Pictures brought in are converted to .PCX by kvtool import's own code,
    with its defaults or the form's options: the bytes `kvtool import`
    writes; one that is no picture is said, and left out."""
    ref = os.path.join(work, "pictures")
    os.makedirs(ref)
    write_png(os.path.join(ref, "photo.png"), 120, 80,
              lambda x, y: (x * 2 % 256, y * 3 % 256, (x + y) % 256))
    write_png(os.path.join(ref, "icon.png"), 32, 32,
              lambda x, y: (255, 0, 0) if (x - 16) ** 2 + (y - 16) ** 2 < 150 else (255, 255, 255))
    with open(os.path.join(ref, "broken.png"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\nnot a picture")
    kvtool = os.path.join(TOOLS, "kvtool")
    subprocess.run([kvtool, "import", "photo.png", "PHOTO.PCX"], cwd=ref, check=True,
                   capture_output=True)
    subprocess.run([kvtool, "import", "--standard-palette", "icon.png", "ICON.PCX"], cwd=ref,
                   check=True, capture_output=True)
    origin = server.url.rstrip("/")
    browser.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})
    page = DesignerPage(browser)
    page.open(server.url + "index.html")
    field = browser.find_element("id", "files")
    browser.execute_script("arguments[0].hidden = false;", field)

    def bring(names, standard_palette):
        browser.execute_script(
            "document.getElementById('brought').textContent = '';"
            "document.getElementById('import-standard-palette').checked = arguments[0];",
            standard_palette)
        field.send_keys("\n".join(os.path.join(ref, n) for n in names))
        browser.execute_async_script("""
            var done = arguments[0];
            (function check() {
              if (document.getElementById('brought').textContent) done(); else setTimeout(check, 10);
            })();""")
        return browser.find_element("id", "brought").text

    said = bring(["photo.png", "broken.png"], False)

    if "broken.png" not in said:
        fail("pictures: a file that is no picture is not said: %r" % said)
    bring(["icon.png"], True)
    stored = page.stored()
    for name in ("PHOTO.PCX", "ICON.PCX"):
        with open(os.path.join(ref, name), "rb") as f:
            if stored.get("photo.PCX" if name == "PHOTO.PCX" else "icon.PCX") != f.read():
                fail("pictures: %s is not what kvtool import writes (%s)" % (name, sorted(stored)))
    if any(k.lower().endswith((".png", "broken.pcx")) for k in stored):
        fail("pictures: the pictures themselves came in: %s" % sorted(stored))
    print("pictures brought in: converted as kvtool import converts them, the broken one said")


def on_a_phone(browser, server):
    """On a phone's screen the designer's screen shrinks to the width, none
    of it cut off, and the folder's controls follow below it, where the
    page scrolls to them."""
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                            {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
    try:
        page = page_on(browser, server, {})
        shape = browser.execute_script(
            "var c = document.getElementById('screen').getBoundingClientRect();"
            "var a = document.getElementById('folder').getBoundingClientRect();"
            "return [c.left, c.right, c.bottom, a.left, a.right, a.top,"
            " document.documentElement.scrollHeight, window.innerWidth];")
        c_left, c_right, c_bottom, a_left, a_right, a_top, height, width = shape
        if c_left < 0 or c_right > width or a_left < 0 or a_right > width or a_top < c_bottom:
            fail("phone: the screen or the folder's controls are cut off: %s" % shape)
        browser.execute_script("document.getElementById('download').scrollIntoView();")
        if not browser.find_element("id", "download").is_displayed():
            fail("phone: the folder's controls cannot be reached")
        keep = os.environ.get("VOD_WEB_SCREENSHOTS")
        if keep:
            browser.execute_script("window.scrollTo(0, 0);")
            browser.save_screenshot(os.path.join(keep, "designer-phone.png"))
        page.idle()
    finally:
        browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    print("phone: the screen fits the width, the folder's controls below it")


def from_file(browser):
    browser.get("file://" + os.path.abspath(SITE) + "/index.html")
    shown = browser.execute_script(
        "var p = document.getElementById('no-storage');"
        "return [!p.hidden, p.textContent,"
        " getComputedStyle(document.querySelector('main')).display === 'none'];")
    if not shown[0] or "python3 -m http.server" not in shown[1] or not shown[2]:
        fail("file://: the page does not say how to serve it: %s" % (shown,))
    keep = os.environ.get("VOD_WEB_SCREENSHOTS")
    if keep:
        browser.save_screenshot(os.path.join(keep, "designer-from-file.png"))
    print("file://: the page says how to serve it")


def main():
    work = web_page.temporary_folder()
    server = web_page.StaticServer(SITE)
    browser = web_page.start_browser(os.path.join(work, "profile"))
    try:
        inputs = files = None
        for rows in (25, 60):
            browser.execute_cdp_cmd("Storage.clearDataForOrigin",
                                    {"origin": server.url.rstrip("/"), "storageTypes": "all"})
            inputs, files = walk(browser, server, work, rows)
        for rows in (25, 60):
            browser.execute_cdp_cmd("Storage.clearDataForOrigin",
                                    {"origin": server.url.rstrip("/"), "storageTypes": "all"})
            walk(browser, server, work, rows, "hierarchy")
        reload_part_way(browser, server, work, inputs, files)
        second_tab(browser, server, work)
        archive_round_trip(browser, server, work)
        storage_full(browser, server, work)
        picked_folder(browser, server, work)
        print_listing(browser, server, work)
        generate(browser, server, work)
        pictures_brought_in(browser, server, work)
        on_a_phone(browser, server)
        from_file(browser)
        errors = [e for e in browser.get_log("browser") if e.get("level") == "SEVERE"]
        if errors:
            fail("page errors: %s" % errors)
    finally:
        browser.quit()
    try:
        killed_in_a_save(server, work)
    finally:
        server.close()
    sys.exit(web_page.outcome("designer page: passed"))


if __name__ == "__main__":
    main()
