#!/usr/bin/python3
"""The published page for a screen reader, read as one reads it: Chromium's
accessibility tree (the DevTools protocol's Accessibility.getFullAXTree).
Its text is the screen's text row by row, as `vod --play`'s own script
reads it (`screen FILE`; blanks as an accessible name has them): a
report's lines, a message box's lines; an icon's cells no text. Each
button of the screen is a button of its name there (a button with an
icon the name of its item, though its caption be blanks), and pressing it
in the tree, or Enter on it once a screen reader has put the focus there,
does what a click on the screen does. What opens (a message box, a new
screen's window) is announced politely; a report scrolled is not. With
VOD_WEB_SCREENSHOTS set, the tree of the report, of the message box and
of the icons' buttons is saved there as 24-ax-*.txt. Environment:
VOD_BIN, VOD_KVTOOL, VOD_TOOLS_DIR (make_demo), VOD_E2E_DIR
(app_files.py)."""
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


def in_vod(folder, app_id, lines):
    """Runs a script in `vod --play`; its screens and snapshots are files
    in `folder`."""
    script = os.path.join(folder, "access.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    run([VOD, "--display", "headless", "--rows", "60", "--script", script, "--play", app_id],
        folder, dict(os.environ, VOD_ROWS="60"))


def plain(text):
    """Text as an accessible name has it: each run of blanks one blank."""
    return " ".join(text.split())


def screen_rows(path):
    """The rows of a `screen` file that hold more than blanks, as plain
    text."""
    with open(path, encoding="utf-8") as f:
        return [plain(row) for row in f.read().split("\n") if row.strip()]


class Tree:
    """The page's accessibility tree as a screen reader has it: the nodes
    that are not ignored, in the tree's order."""

    def __init__(self, browser):
        nodes = browser.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        by_id = {node["nodeId"]: node for node in nodes}
        self.nodes = []  # (role, name, the id of the row it is in, its DOM node)

        def walk(node, parent):
            role = node.get("role", {}).get("value")
            if not node.get("ignored"):
                self.nodes.append((role, node.get("name", {}).get("value", ""), parent,
                                   node.get("backendDOMNodeId")))
            # Text and buttons are read whole, not their inner text.
            if role in ("StaticText", "button"):
                return
            for child in node.get("childIds", []):
                if child in by_id:
                    walk(by_id[child], node["nodeId"])

        walk(nodes[0], None)
        # The page's announcements: a status, its text, how it is live.
        status = [node for node in nodes if node.get("role", {}).get("value") == "status"]
        self.status = status[0]["nodeId"] if status else None
        self.live = next((p["value"]["value"] for node in status
                          for p in node.get("properties", []) if p["name"] == "live"), None)

    def news(self):
        """What the page announces (one line a row of what opened)."""
        return [plain(name) for role, name, parent, _ in self.nodes
                if role == "StaticText" and parent == self.status]

    def rows(self):
        """The text of the tree, a line for each parent of text and
        buttons: a row of the screen (not the announcements)."""
        rows, parent = [], object()
        for role, name, parent_id, _ in self.nodes:
            if role not in ("StaticText", "button") or parent_id == self.status:
                continue
            if parent_id != parent:
                rows.append("")
                parent = parent_id
            rows[-1] += " " + name
        return [plain(row) for row in rows if row.strip()]

    def buttons(self):
        return [(plain(name), node) for role, name, _, node in self.nodes if role == "button"]

    def dump(self):
        return "".join("%s: %s\n" % (role, name) for role, name, _, _ in self.nodes
                       if role not in ("generic", "InlineTextBox") and (name or role != "none"))


def press(browser, page, tree, name, key=None):
    """The button of that name pressed as a screen reader presses it: its
    node in the tree, clicked, or given the focus and the key pressed."""
    for button, node in tree.buttons():
        if button == name:
            if key:
                browser.execute_cdp_cmd("DOM.focus", {"backendNodeId": node})
                page.key(key)
                return
            found = browser.execute_cdp_cmd("DOM.resolveNode", {"backendNodeId": node})
            browser.execute_cdp_cmd("Runtime.callFunctionOn", {
                "objectId": found["object"]["objectId"],
                "functionDeclaration": "function () { this.click(); }"})
            page.idle()
            return
    fail("no button %r in the tree: %s" % (name, tree.buttons()))


def check_screen(tree, rows, buttons, what):
    got = tree.rows()
    if got != rows:
        fail("%s: the tree's text is not vod's screen:\n%s\nnot\n%s" % (
            what, "\n".join(got), "\n".join(rows)))
    names = [name for name, _ in tree.buttons()]
    if names != buttons:
        fail("%s: the tree's buttons are %s, not %s" % (what, names, buttons))
    print("  %s: %d rows of text, buttons %s" % (what, len(got), names))


def check_news(tree, want, what):
    """What the page announces, and that it is announced politely."""
    if tree.live != "polite":
        fail("%s: the page's announcements are %r, not polite" % (what, tree.live))
    if tree.news() != want:
        fail("%s: the page announces %s, not %s" % (what, tree.news(), want))


def watch_news(browser):
    """Counts the changes of what the page announces from now on."""
    browser.execute_script(
        "window.newsChanges = 0; new MutationObserver(function (m) {"
        " window.newsChanges += m.length; }).observe(document.getElementById('screen-news'),"
        " {childList: true, characterData: true, subtree: true});")


def without_pictures(rows):
    """vod's screen rows as the page reads them: the rows of the icons'
    pictures blanked (their cells hold no text, though some read as
    glyphs)."""
    picture = set("_\u2580\u2584\u258c\u2590\u2588 ")
    return ["\u2551 \u2551" if row.strip("\u2551 ") and not set(row.strip("\u2551 ")) - picture
            else row for row in rows]


def keep(tree, name):
    folder = os.environ.get("VOD_WEB_SCREENSHOTS")
    if folder:
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(tree.dump())


def main():
    work = web_page.temporary_folder()
    demo = os.path.join(work, "demo")
    os.makedirs(demo)
    run([os.path.join(TOOLS, "make_demo"), demo], work)
    demo_site = os.path.join(work, "demo-site")
    run([KVTOOL, "publish", "DEMO", demo_site], demo)
    in_vod(demo, "DEMO", ["screen main.screen", "click-text Sales report",
                          "screen report.screen", "snapshot report.png", "key PgDn",
                          "screen scrolled.screen", "key Esc", "click-text Sunset",
                          "screen sunset.screen", "key Esc", "key Esc", "click-text Continue"])
    # A damaged application: its first screen is a message box.
    broken = os.path.join(work, "broken")
    os.makedirs(broken)
    run([sys.executable, os.path.join(E2E, "app_files.py"), "BROKEN"], broken,
        data="item|GONE.PCX|Gone picture|||G|0\n"
             "node|1|1|VIEWABLE ITEM|||0,0,0,0|\n"
             "node|2|7|VIEWABLE ITEM|||0,0,0,0|\n")
    broken_site = os.path.join(work, "broken-site")
    run([KVTOOL, "publish", "BROKEN", broken_site], broken)
    in_vod(broken, "BROKEN", ["screen box.screen", "key Esc", "screen main.screen",
                              "snapshot main.png", "key Esc", "click-text Continue"])

    # Buttons with icons: one whose name is blanks, so that only its icon
    # shows what it is.
    icons = os.path.join(work, "icons")
    os.makedirs(icons)
    run([os.path.join(TOOLS, "make_demo"), icons], work)
    run([sys.executable, os.path.join(E2E, "app_files.py"), "ICONS"], icons,
        data="item|REPORT.TXT|Sales report|||R|1\n"
             "item|PICS\\sunset.pcx||PICS\\chart.pcx|   ||0\n"
             "node|1|1|VIEWABLE ITEM|||0,0,0,0|\n"
             "node|2|2|VIEWABLE ITEM|||0,0,0,0|\n"
             "node|3|0|Charts|PICS\\chart.pcx|C|0,0,0,0|\n")
    icons_site = os.path.join(work, "icons-site")
    run([KVTOOL, "publish", "ICONS", icons_site], icons)
    in_vod(icons, "ICONS", ["screen main.screen", "key Down", "key Enter", "snapshot sunset.png",
                            "key Esc", "click-text Charts", "snapshot charts.png", "key Esc",
                            "key Esc", "click-text Continue"])

    browser = web_page.start_browser(os.path.join(work, "profile"))
    page = web_page.Page(browser)
    try:
        print("the report:")
        page.open("file://%s/index.html" % demo_site)
        tree = Tree(browser)
        check_screen(tree, screen_rows(os.path.join(demo, "main.screen")),
                     ["Sunset", "Sales report", "Programs", "Escape"], "Main Screen")
        # A new screen is announced: its window's title and buttons.
        check_news(tree, ["Main Screen Sunset Sales report Programs"], "Main Screen")
        press(browser, page, tree, "Sales report")
        count, box = web_page.differing(page.screen(),
                                        web_page.read_png(os.path.join(demo, "report.png")))
        if count:
            fail("the Sales report pressed in the tree: %d pixels differ from vod's in %s" % (
                count, box))
        tree = Tree(browser)
        report = screen_rows(os.path.join(demo, "report.screen"))
        if not any("Line 1 " in row for row in report):
            fail("vod's report screen has no report line: %s" % report)
        check_screen(tree, report, ["Escape"], "the report")
        keep(tree, "24-ax-report.txt")
        # A whole screen's window: its title alone.
        check_news(tree, ["REPORT.TXT"], "the report")
        # The text follows the screen, and a report scrolled is nothing new.
        watch_news(browser)
        page.key("PgDn")
        check_screen(Tree(browser), screen_rows(os.path.join(demo, "scrolled.screen")),
                     ["Escape"], "the report scrolled")
        for _ in range(3):
            page.key("Down")
        changes = browser.execute_script("return window.newsChanges;")
        if changes:
            fail("the report scrolled: the announcement changed %d times" % changes)

        print("a picture:")
        page.key("Esc")
        report = screen_rows(os.path.join(demo, "report.screen"))
        tree = Tree(browser)
        press(browser, page, tree, "Sunset")
        tree = Tree(browser)
        keep(tree, "24-ax-picture.txt")
        # vod's own text of the screen is the picture's glyph noise; the
        # tree has one text for the picture and its buttons, nothing else.
        noise = set("_\u2580\u2584\u258c\u2590\u2588\u2591\u2592\u2593")
        shown = "".join(screen_rows(os.path.join(demo, "sunset.screen")))
        if not set(shown) & noise:
            fail("vod's picture screen shows no glyph noise to leave out: %r" % shown[:200])
        said = "".join(tree.rows())
        if set(said) & noise:
            fail("a picture: the tree reads glyph noise: %r" % said[:200])
        pictures = [name for role, name, _, _ in tree.nodes if role == "image"]
        if pictures != ["Picture: Sunset"]:
            fail("a picture: the tree's pictures are %s" % pictures)
        # Its hotspots are buttons named for what they call, in reading
        # order (the sun, then the sea), and the viewer's own.
        names = [name for name, _ in tree.buttons()]
        if names != ["Colour chart", "Sales report", "Escape"]:
            fail("a picture: the tree's buttons are %s" % names)
        print("  a picture: %s, buttons %s, rows %s" % (pictures, names, tree.rows()))
        # The sea's hotspot pressed in the tree: the report it calls.
        press(browser, page, tree, "Sales report")
        check_screen(Tree(browser), report, ["Escape"], "the picture's hotspot pressed")
        page.key("Esc")
        tree = Tree(browser)
        press(browser, page, tree, "Escape")
        tree = Tree(browser)
        if [name for role, name, _, _ in tree.nodes if role == "image"]:
            fail("the picture closed: the tree still names it")
        check_screen(tree, screen_rows(os.path.join(demo, "main.screen")),
                     ["Sunset", "Sales report", "Programs", "Escape"], "back from the picture")

        print("the message box:")
        page.open("file://%s/index.html" % broken_site)
        tree = Tree(browser)
        box = screen_rows(os.path.join(broken, "box.screen"))
        if not any("is missing" in row for row in box):
            fail("vod's screen shows no message: %s" % box)
        check_screen(tree, box, ["Escape"], "the message box")
        # A message box is announced: its lines.
        check_news(tree, [" ".join(row for row in box if row != "Escape")], "the message box")
        keep(tree, "24-ax-message-box.txt")
        press(browser, page, tree, "Escape")
        count, where = web_page.differing(page.screen(),
                                          web_page.read_png(os.path.join(broken, "main.png")))
        if count:
            fail("Escape pressed in the tree: %d pixels differ from vod's in %s" % (count, where))
        tree = Tree(browser)
        check_screen(tree, screen_rows(os.path.join(broken, "main.screen")),
                     ["Gone picture", "Escape"], "after the box")
        # The box is gone: the screen that opened after it is announced.
        check_news(tree, ["Main Screen Gone picture"], "after the box")

        print("icons:")
        page.open("file://%s/index.html" % icons_site)
        tree = Tree(browser)
        # The button whose caption is blanks is the one row that reads
        # otherwise than vod's screen: its name.
        unnamed = "PICS\\sunset.pcx"
        want = without_pictures(screen_rows(os.path.join(icons, "main.screen")))
        got = tree.rows()
        differ = [(w, g) for w, g in zip(want, got) if w != g]
        if len(want) != len(got) or differ != [("\u2551 \u2551", "\u2551 %s \u2551" % unnamed)]:
            fail("icon buttons: the tree's text is not vod's, its icons no text:\n%s\nnot\n%s"
                 % ("\n".join(got), "\n".join(want)))
        names = [name for name, _ in tree.buttons()]
        if names != ["Sales report", unnamed, "Charts", "Escape"]:
            fail("icon buttons: the tree's buttons are %s" % names)
        print("  icon buttons: %s" % names)
        keep(tree, "24-ax-icons.txt")
        # Enter or Space on the button where a screen reader put the focus
        # presses it (not the program's focused button, which is another).
        for name, key, shown in ((unnamed, "Enter", "sunset.png"), ("Charts", "Space", "charts.png")):
            press(browser, page, Tree(browser), name, key=key)
            count, where = web_page.differing(page.screen(),
                                              web_page.read_png(os.path.join(icons, shown)))
            if count:
                fail("%s pressed with %s: %d pixels differ from vod's in %s" % (
                    name, key, count, where))
            page.key("Esc")
    finally:
        browser.quit()
    return web_page.outcome("the tree tells the screen")


if __name__ == "__main__":
    sys.exit(main())
