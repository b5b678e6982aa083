# kvtool publish writes the folder that plays an application in a browser:
# the page, the player, application.js with the item and hierarchy files
# (under the application's own names when they are links) and, one script
# each in files/, every file the items and the hierarchy's buttons name,
# found as the player finds them (a DOS path in another case, a drive
# letter's folder, an icon's .pcx), and nothing from outside the
# application's folder and its drives: no symbolic link, no file with a
# hard link elsewhere. An existing folder is refused unless --force, which
# replaces it as a whole; a link (to a folder or dangling) always, with a
# message of its own; a damaged application is published with its damage
# listed as kvtool check lists it. What it prints of a path is escaped.
# (The page itself is tested in a browser: tests/web.)
source "$VOD_E2E_DIR/player_lib.sh"
kvtool=$VOD_KVTOOL
status_of() { local s=0; "$@" > out.txt 2> err.txt || s=$?; echo "$s"; }

[ "$(status_of "$kvtool" publish)" = 2 ] || fail "no operands: not a usage error"
[ "$(status_of "$kvtool" publish --fast DEMO site)" = 2 ] || fail "an unknown option"
[ "$(status_of "$kvtool" publish DEMO)" = 2 ] || fail "no site: not a usage error"
for bad in "--rows=44" "--rows=x" '--lang=a"b' "--lang=-en" "--lang=" "--lang=en-"; do
    [ "$(status_of "$kvtool" publish "$bad" DEMO site)" = 2 ] || fail "publish $bad: not a usage error"
done

if [ ! -f "$(dirname "$kvtool")/vod-player.js" ]; then
    # Built without emscripten: the command says what is missing.
    "$VOD_TOOLS_DIR/make_demo" . > /dev/null
    [ "$(status_of "$kvtool" publish DEMO site)" = 1 ] || fail "no player, yet not refused"
    grep -qF "vod-player.js" err.txt || fail "no word of the player: $(cat err.txt)"
    exit 0
fi

mkdir -p app/PICS drive/Show outside
"$pcx_tool" app/PICS/CITY.PCX 64 48 bands
"$pcx_tool" drive/Show/MAP.PCX 32 32 checker
"$pcx_tool" outside/SECRET.PCX 16 16 checker
"$pcx_tool" app/MENU.PCX 24 16 rows
"$pcx_tool" app/PICS/TWIN1.PCX 16 16 bands
"$pcx_tool" outside/HARD.PCX 16 16 rows
printf 'a report\n' > app/REPORT.TXT
ln -s PICS/CITY.PCX app/LINKED.PCX
# Two names of one file, both in the folder, and one with a name outside.
ln app/PICS/TWIN1.PCX app/PICS/TWIN2.PCX
ln outside/HARD.PCX app/HARD.PCX
(cd app && app_files DEMO <<END
item|pics\\city.pcx|City|||C|0
item|D:\\SHOW\\map.pcx|Map|||M|0
item|..\\outside\\SECRET.PCX|Secret|||S|0
item|LINKED.PCX|Linked|||L|0
item|REPORT.TXT|Report|pics\\CITY.PCX||R|0
item|GONE.TXT|Gone|||G|0
item|PICS\\TWIN2.PCX|Twin|||T|0
item|HARD.PCX|Hard|||H|0
item|$(printf 'BAD\033[2JX.TXT')|Bad|||B|0
node|1|0|Menu|MENU|U|0,0,0,0|
node|2|2|VIEWABLE ITEM|||0,0,0,0|
node|3|3|VIEWABLE ITEM|||0,0,0,0|
node|4|4|VIEWABLE ITEM|||0,0,0,0|
node|5|5|VIEWABLE ITEM|||0,0,0,0|
node|6|6|VIEWABLE ITEM|||0,0,0,0|
node|7|7|VIEWABLE ITEM|||0,0,0,0|
node|8|8|VIEWABLE ITEM|||0,0,0,0|
node|9|9|VIEWABLE ITEM|||0,0,0,0|
node|11|1|VIEWABLE ITEM|||0,0,0,0|
END
)
VOD_DRIVE_D=$PWD/drive "$kvtool" publish --rows 43 --lang nb-NO app/DEMO site > out.txt 2> err.txt ||
    fail "publish: $(cat err.txt)"
for f in index.html vod-page.css vod-screen.js vod-page.js application.js vod-player.js \
    vod-player-wasm.js vod-icon.png; do
    [ -f "site/$f" ] || fail "site/$f missing"
done
# The page's own files are those of web/, byte for byte; index.html is its
# template with the title filled in.
web=$VOD_E2E_DIR/../../web
cmp -s site/vod-page.css "$web/page.css" || fail "vod-page.css is not web/page.css"
cmp -s site/vod-screen.js "$web/screen.js" || fail "vod-screen.js is not web/screen.js"
cmp -s site/vod-page.js "$web/player.js" || fail "vod-page.js is not web/player.js"
sed -e 's|{{title}}|DEMO|' -e 's|{{lang}}|nb-NO|' -e 's|{{icon}}|vod-icon.png|' \
    -e 's|{{defaults}}|{rows: "43"}|' "$web/player.html" | cmp -s - site/index.html ||
    fail "index.html is not web/player.html with its title, language, icon and rows"
packed=$(grep -o 'path: "[^"]*"' site/application.js | sort | tr '\n' ' ')
want='path: "/application/DEMO.kvh" path: "/application/DEMO.kvv" path: "/application/MENU.PCX" path: "/application/PICS/CITY.PCX" path: "/application/PICS/TWIN2.PCX" path: "/application/REPORT.TXT" path: "/drives/D/Show/MAP.PCX" '
[ "$packed" = "$want" ] || fail "packed: $packed"
grep -qF "..\\outside\\SECRET.PCX" err.txt || fail "the file outside is not told: $(cat err.txt)"
grep -qF "LINKED.PCX: a symbolic link, not packed" err.txt || fail "the link: $(cat err.txt)"
grep -qF "GONE.TXT: no such file" err.txt || fail "the missing report: $(cat err.txt)"
grep -qF "HARD.PCX: has other names (hard links) outside" err.txt || fail "the hard link: $(cat err.txt)"
grep -qF 'BAD\x1b[2JX.TXT: no such file' err.txt || fail "the damaged path, not escaped: $(cat -v err.txt)"
grep -q "$(printf '\033')" err.txt out.txt && fail "publish printed a control byte"
# The pictures' and reports' bytes are the files' own, each in its own
# script, in the order a user comes to them: the Main Screen's buttons'
# icons, their pictures and reports, then the next level's.
python3 - site app <<'END' || fail "the later files are packed otherwise"
import base64, os, re, sys
site, app = sys.argv[1:]
text = open(os.path.join(site, "application.js")).read()
later = re.findall(r'\{path: "([^"]*)", size: (\d+)\}', text)
order = [p for p, _ in later]
if order[:2] != ["/application/MENU.PCX", "/drives/D/Show/MAP.PCX"] or \
        order.index("/application/PICS/CITY.PCX") < order.index("/application/REPORT.TXT"):
    sys.exit("order: %s" % order)
files = sorted(os.listdir(os.path.join(site, "files")))
if files != sorted("%d.js" % n for n in range(len(later))):
    sys.exit("files/: %s" % files)
for n, (path, size) in enumerate(later):
    script = open(os.path.join(site, "files", "%d.js" % n)).read()
    found = re.fullmatch(r'vodFileArrived\(%d, "([^"]*)"\);\n' % n, script)
    data = base64.b64decode(found.group(1))
    local = path.replace("/application/", app + "/").replace("/drives/D/", "drive/")
    if data != open(local, "rb").read() or len(data) != int(size):
        sys.exit("%s is not %s" % (path, local))
END
# The favicon is the first icon of the Main Screen, as a PNG; without an
# icon, the designer's.
[ "$(head -c 4 site/vod-icon.png | od -An -c | tr -d ' ')" = "211PNG" ] ||
    fail "vod-icon.png is no PNG"
cmp -s site/vod-icon.png "$VOD_E2E_DIR/../../data/icons/vod-48.png" &&
    fail "the favicon is the designer's, not the application's icon"
# The tree's page takes what publish takes, and leaves out what it refuses.
VOD_DRIVE_D=$PWD/drive "$kvtool" tree --html tree.html app/DEMO > /dev/null 2>&1 ||
    fail "tree --html"
grep -qF "HARD.PCX has other names (hard links) outside the application's folder: not shown" \
    tree.html || fail "tree --html shows the hard link"
grep -qF "TWIN2.PCX has other names" tree.html && fail "tree --html refuses a hard link inside"

# The pair as links (the written-through use): packed under the
# application's own names.
mkdir -p linked-app elsewhere
cp app/DEMO.kvv elsewhere/STORE.kvv && cp app/DEMO.kvh elsewhere/STORE.kvh
ln -s ../elsewhere/STORE.kvv linked-app/DEMO.kvv && ln -s ../elsewhere/STORE.kvh linked-app/DEMO.kvh
[ "$(status_of "$kvtool" publish linked-app/DEMO linked-site)" = 0 ] || fail "linked pair: $(cat err.txt)"
grep -qF 'path: "/application/DEMO.kvv", data: "' linked-site/application.js &&
    grep -qF 'path: "/application/DEMO.kvh", data: "' linked-site/application.js ||
    fail "the linked pair is not in the page: $(grep -o 'path: "[^"]*"' linked-site/application.js)"

grep -qF "<title>DEMO</title>" site/index.html || fail "title"
grep -qE '(src|href)="(https?:)?//' site/index.html && fail "the page names another site"
grep -qE 'https?:' site/vod-screen.js site/vod-page.js site/vod-page.css &&
    fail "the page's code names another site"

# An existing folder: refused, and left alone; --force replaces it as a
# whole (nothing of the old site is left in it), and removes what a killed
# run left beside it.
touch site/mine
[ "$(status_of "$kvtool" publish app/DEMO site)" = 1 ] || fail "an existing site was not refused"
grep -qF -- "--force" err.txt || fail "no word of --force: $(cat err.txt)"
[ -f site/mine ] || fail "a refused publish changed the site"
mkdir -p .site.new-Ab3dE9/files && touch .site.new-Ab3dE9/files/0.js
[ "$(status_of "$kvtool" publish --force app/DEMO site)" = 0 ] || fail "--force: $(cat err.txt)"
[ ! -e site/mine ] || fail "--force left the old site's files"
[ -f site/index.html ] || fail "--force: no page"
[ -z "$(ls -A | grep '^\.site\.')" ] || fail "temporaries left: $(ls -A)"
# A site that is a link, to a folder or dangling, with --force or not: never
# written through, and refused as a link, not as an existing folder or as
# something that is no folder.
mkdir real && ln -s real linked && ln -s gone dangling
for site in linked dangling; do
    for force in "" --force; do
        [ "$(status_of "$kvtool" publish ${force:+"$force"} app/DEMO $site)" = 1 ] ||
            fail "publish $force to the link $site: not refused"
        grep -qxF "kvtool: $site: a symbolic link, not written through" err.txt ||
            fail "publish $force to the link $site: $(cat err.txt)"
        [ ! -s out.txt ] || fail "publish $force to the link $site: $(cat out.txt)"
        [ -z "$(ls real)" ] || fail "files appeared through the link"
        [ -L dangling ] && [ ! -e gone ] || fail "publish $force made the dangling link's target"
    done
done
# No application.
[ "$(status_of "$kvtool" publish app/NONE other)" = 1 ] || fail "no application, yet published"
assert_missing other

# Damaged: item 1's count is wrong and a node names a missing item; the
# page is written, with the damage listed as kvtool check lists it.
mkdir damaged && (cd damaged && app_files BROKEN <<'END'
item|A.TXT|A|||A|0|5
node|1|1|VIEWABLE ITEM|||0,0,0,0|
node|2|9|VIEWABLE ITEM|||0,0,0,0|
END
printf 'a\n' > A.TXT)
"$kvtool" check damaged/BROKEN > check.txt 2>&1 && fail "check found nothing"
[ "$(status_of "$kvtool" publish damaged/BROKEN broken-site)" = 0 ] ||
    fail "a damaged application was not published: $(cat err.txt)"
grep ': record ' check.txt > findings.txt
[ -s findings.txt ] || fail "no findings: $(cat check.txt)"
while IFS= read -r line; do
    grep -qxF -- "$line" err.txt || fail "publish does not list: $line"
done < findings.txt
[ -f broken-site/index.html ] || fail "no page for the damaged application"

# Too large for the player, or for a page. HUGE.PCX declares 65536 x 65536
# pixels in 4 planes with a few bytes of data: as the Main Screen's icon
# its work block (2 GiB) is more than the player hands out, and the player
# draws the button as if it had no icon; as a picture it is shown, since the
# viewer keeps only what the screen shows. TALL.PCX is 640 x 1200 with a
# tail: the viewer stops reading at row 480. BIG.TXT is a 20 MiB report.
mkdir big && cd big
python3 - <<'END'
import struct
h = bytearray(128)
h[0:4] = b"\x0a\x05\x01\x01"
struct.pack_into("<4H", h, 4, 0, 0, 65535, 65535)
h[65] = 4
struct.pack_into("<H", h, 66, 8192)
open("HUGE.PCX", "wb").write(bytes(h) + bytes([0xC5, 0x0F] * 64))
END
"$pcx_tool" TALL.PCX 640 1200 bands
head -c 300000 /dev/zero >> TALL.PCX
"$pcx_tool" SMALL.PCX 32 32 checker
# Text a header would read as a picture of thousands of planes: a report,
# never an icon.
printf 'Sales for the year, quarter by quarter and region by region, with the totals\n%.0s' 1 2 3 > BIG.TXT
truncate -s 20M BIG.TXT
for icon in HUGE GONE SMALL; do
    app_files "$icon" <<END
item|HUGE.PCX|Huge|||H|0
item|TALL.PCX|Tall|||T|0
item|BIG.TXT|Big|||B|0
node|1|0|Menu|$icon.PCX|U|0,0,0,0|
node|2|1|VIEWABLE ITEM|||0,0,0,0|
node|3|2|VIEWABLE ITEM|||0,0,0,0|
node|4|3|VIEWABLE ITEM|||0,0,0,0|
END
    script "$icon.txt" <<END
expect Main Screen
snapshot $icon.png
click-text Huge
expect-not Main Screen
expect-not Insufficent memory
expect Escape
key Esc
expect Main Screen
key Esc
expect End the application?
key Enter
END
    run_vod 0 "$icon.txt" --play "$icon"
done
keep_snapshots HUGE.png SMALL.png
cmp -s HUGE.png GONE.png || fail "the player draws the huge icon"
cmp -s SMALL.png GONE.png && fail "the player draws no icon at all"
[ "$(status_of "$kvtool" publish HUGE site)" = 0 ] || fail "publish HUGE: $(cat err.txt)"
grep -qxF "kvtool publish: node 1, HUGE.PCX: the player has no memory for this icon (it takes a block of 2147753984 bytes, more than 1073741824): not drawn" err.txt ||
    fail "the huge icon: $(cat err.txt)"
grep -qxF "kvtool publish: item 3, BIG.TXT: 20971520 bytes (20 MiB), more than 16 MiB: the page carries it whole" err.txt ||
    fail "the big report: $(cat err.txt)"
grep -c "kvtool publish" err.txt | grep -qx 2 || fail "publish tells more: $(cat err.txt)"
# The pictures: HUGE.PCX whole (the viewer reads all it has), TALL.PCX cut
# where the viewer stops reading; the report whole.
python3 - <<'END' || fail "the packed pictures"
import base64, os, re, sys
text = open("site/application.js").read()
later = re.findall(r'\{path: "([^"]*)", size: (\d+)\}', text)
for n, (path, size) in enumerate(later):
    script = open("site/files/%d.js" % n).read()
    data = base64.b64decode(re.search(r'"([^"]*)"', script).group(1))
    whole = open(path.replace("/application/", ""), "rb").read()
    if len(data) != int(size) or not whole.startswith(data):
        sys.exit("%s: not a beginning of the file" % path)
    cut = path.endswith("TALL.PCX")
    if cut != (len(data) < len(whole)):
        sys.exit("%s: %d bytes of %d" % (path, len(data), len(whole)))
END
# As an item's picture the icon is shown, and packed, with no word.
[ "$(status_of "$kvtool" publish SMALL small-site)" = 0 ] || fail "publish SMALL: $(cat err.txt)"
grep -qF "no memory" err.txt && fail "a picture item refused: $(cat err.txt)"
grep -qF 'path: "/application/HUGE.PCX"' small-site/application.js || fail "HUGE.PCX not packed"
cd ..
