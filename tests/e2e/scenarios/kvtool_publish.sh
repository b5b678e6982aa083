# kvtool publish writes the folder that plays an application in a browser:
# the page, the player and application.js with the item and hierarchy files
# and every file the items name, found as the player finds them (a DOS path
# in another case, a drive letter's folder), and nothing from outside the
# application's folder and its drives, nor a symbolic link. An existing
# folder is refused unless --force, a link (to a folder or dangling) always,
# with a message of its own; a damaged application is published with its
# damage listed as kvtool check lists it.
# (The page itself is tested in a browser: tests/web.)
source "$VOD_E2E_DIR/player_lib.sh"
kvtool=$VOD_KVTOOL
status_of() { local s=0; "$@" > out.txt 2> err.txt || s=$?; echo "$s"; }

[ "$(status_of "$kvtool" publish)" = 2 ] || fail "no operands: not a usage error"
[ "$(status_of "$kvtool" publish --fast DEMO site)" = 2 ] || fail "an unknown option"
[ "$(status_of "$kvtool" publish DEMO)" = 2 ] || fail "no site: not a usage error"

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
printf 'a report\n' > app/REPORT.TXT
ln -s PICS/CITY.PCX app/LINKED.PCX
(cd app && app_files DEMO <<'END'
item|pics\city.pcx|City|||C|0
item|D:\SHOW\map.pcx|Map|||M|0
item|..\outside\SECRET.PCX|Secret|||S|0
item|LINKED.PCX|Linked|||L|0
item|REPORT.TXT|Report|pics\CITY.PCX||R|0
item|GONE.TXT|Gone|||G|0
node|1|1|VIEWABLE ITEM|||0,0,0,0|
node|2|2|VIEWABLE ITEM|||0,0,0,0|
node|3|3|VIEWABLE ITEM|||0,0,0,0|
node|4|4|VIEWABLE ITEM|||0,0,0,0|
node|5|5|VIEWABLE ITEM|||0,0,0,0|
node|6|6|VIEWABLE ITEM|||0,0,0,0|
END
)
VOD_DRIVE_D=$PWD/drive "$kvtool" publish app/DEMO site > out.txt 2> err.txt ||
    fail "publish: $(cat err.txt)"
for f in index.html vod-page.css vod-screen.js vod-page.js application.js vod-player.js \
    vod-player-wasm.js; do
    [ -f "site/$f" ] || fail "site/$f missing"
done
# The page's own files are those of web/, byte for byte; index.html is its
# template with the title filled in.
web=$VOD_E2E_DIR/../../web
cmp -s site/vod-page.css "$web/page.css" || fail "vod-page.css is not web/page.css"
cmp -s site/vod-screen.js "$web/screen.js" || fail "vod-screen.js is not web/screen.js"
cmp -s site/vod-page.js "$web/player.js" || fail "vod-page.js is not web/player.js"
sed 's|{{title}}|DEMO|' "$web/player.html" | cmp -s - site/index.html ||
    fail "index.html is not web/player.html with its title"
packed=$(grep -o 'path: "[^"]*"' site/application.js | sort | tr '\n' ' ')
want='path: "/application/DEMO.kvh" path: "/application/DEMO.kvv" path: "/application/PICS/CITY.PCX" path: "/application/REPORT.TXT" path: "/drives/D/Show/MAP.PCX" '
[ "$packed" = "$want" ] || fail "packed: $packed"
grep -qF "..\\outside\\SECRET.PCX" err.txt || fail "the file outside is not told: $(cat err.txt)"
grep -qF "LINKED.PCX: a symbolic link, not packed" err.txt || fail "the link: $(cat err.txt)"
grep -qF "GONE.TXT: no such file" err.txt || fail "the missing report: $(cat err.txt)"
# The bytes in the page are the files' own.
python3 - site/application.js app/PICS/CITY.PCX <<'END' || fail "CITY.PCX packed otherwise"
import base64, re, sys
text = open(sys.argv[1]).read()
data = re.search(r'path: "/application/PICS/CITY.PCX", data: "([^"]*)"', text).group(1)
sys.exit(base64.b64decode(data) != open(sys.argv[2], "rb").read())
END
grep -qF "<title>DEMO</title>" site/index.html || fail "title"
grep -qE '(src|href)="(https?:)?//' site/index.html && fail "the page names another site"
grep -qE 'https?:' site/vod-screen.js site/vod-page.js site/vod-page.css &&
    fail "the page's code names another site"

# An existing folder: refused, and left alone; --force writes over it.
touch site/mine
[ "$(status_of "$kvtool" publish app/DEMO site)" = 1 ] || fail "an existing site was not refused"
grep -qF -- "--force" err.txt || fail "no word of --force: $(cat err.txt)"
[ "$(status_of "$kvtool" publish --force app/DEMO site)" = 0 ] || fail "--force: $(cat err.txt)"
[ -f site/mine ] || fail "--force removed a file of the user's"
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
