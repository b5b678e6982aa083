# The files an application names: pictures, reports and icons that cannot
# be found are damage (kvtool check lists each, exit status 1, and no
# repair mends them); an icon whose picture carries colours of its own is
# noted, since icons are drawn in the standard palette, and kvtool import
# --icon makes a picture in those colours.
kvtool=$VOD_KVTOOL
"$VOD_TOOLS_DIR/make_demo" . > /dev/null

"$kvtool" check DEMO > check.out || fail "the whole demo: $(cat check.out)"
grep -qxF "DEMO: no damage found" check.out || fail "$(cat check.out)"

mkdir gone && mv PICS/CHART.PCX REPORT.TXT gone/
cp DEMO.kvv DEMO.kvv.before && cp DEMO.kvh DEMO.kvh.before
for folder in . ..; do
    status=0
    if [ "$folder" = . ]; then
        "$kvtool" check DEMO > check.out || status=$?
        prefix=
    else
        (cd gone && "$kvtool" check ../DEMO) > check.out || status=$?
        prefix=../
    fi
    [ "$status" = 1 ] || fail "check with files gone exited $status from $folder: $(cat check.out)"
    for line in "${prefix}DEMO.kvv: record 2, item_path: \"PICS\\\\chart.pcx\" cannot be found" \
        "${prefix}DEMO.kvv: record 2, icon_path: \"PICS\\\\chart.pcx\" cannot be found" \
        "${prefix}DEMO.kvv: record 3, item_path: \"REPORT.TXT\" cannot be found" \
        "DEMO: 3 findings, 0 of them mended by kvtool check --repair"; do
        grep -qxF "$line" check.out || fail "check lacks: $line: $(cat check.out)"
    done
done
status=0
"$kvtool" check --repair DEMO > repair.out || status=$?
[ "$status" = 1 ] || fail "repair with files gone exited $status: $(cat repair.out)"
grep -qF 'left: DEMO.kvv: record 3, item_path: "REPORT.TXT" cannot be found' repair.out ||
    fail "$(cat repair.out)"
cmp DEMO.kvv DEMO.kvv.before && cmp DEMO.kvh DEMO.kvh.before || fail "the repair changed the files"
assert_missing DEMO.kvv.bak
# A menu's icon is looked for too, with ".pcx" added to a path without one.
mv gone/CHART.PCX PICS/ && mv gone/REPORT.TXT . && rmdir gone
"$kvtool" dump DEMO | sed '/name *"Programs"/{n;s/icon_path *""/icon_path             "MENUICON"/}' > demo.txt
grep -qF '"MENUICON"' demo.txt || fail "the menu's icon was not set: $(cat demo.txt)"
"$kvtool" load demo.txt > /dev/null || fail "load"
status=0
"$kvtool" check DEMO > check.out || status=$?
[ "$status" = 1 ] || fail "check with the menu's icon gone exited $status"
grep -qxF 'DEMO.kvh: record 3, icon_path: "MENUICON" cannot be found' check.out || fail "$(cat check.out)"

# A red circle for an icon: imported with colours chosen for it, it would
# be drawn in other colours, and both import and check say so.
command -v convert > /dev/null || fail "ImageMagick is needed"
convert -size 64x64 xc:white -fill red -draw "circle 32,32 32,4" circle.png
"$kvtool" import circle.png MENUICON.PCX > import.out || fail "import: $(cat import.out)"
grep -qF "note: a button's icon is drawn in the standard palette, not in these colours: import a picture for an icon with --icon" import.out ||
    fail "import: $(cat import.out)"
"$kvtool" check DEMO > check.out || fail "a note is no damage: $(cat check.out)"
grep -qxF 'note: DEMO.kvh: record 3, icon_path "MENUICON": drawn in the standard palette, not its own: import the picture with kvtool import --icon' check.out ||
    fail "check: $(cat check.out)"
"$kvtool" import --icon circle.png MENUICON.PCX > import.out || fail "import --icon: $(cat import.out)"
grep -qF "palette (the standard 16, in which an icon is drawn), EGA values: 00 01 02 03 04 05 14 07 38 39 3a 3b 3c 3d 3e 3f" import.out ||
    fail "import --icon: $(cat import.out)"
! grep -qF "note: a button's icon" import.out || fail "import --icon: $(cat import.out)"
"$kvtool" check DEMO > check.out || fail "$(cat check.out)"
! grep -qF "icon_path" check.out || fail "an icon in the standard palette noted: $(cat check.out)"
