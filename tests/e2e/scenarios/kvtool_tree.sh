# kvtool tree prints the demo's hierarchy from the Main Screen, indented a
# level a step; --html writes it as one page with the pictures and their
# hotspots drawn on them.
kvtool=$VOD_KVTOOL
"$VOD_TOOLS_DIR/make_demo" . > /dev/null
"$kvtool" tree DEMO > tree.out || fail "tree"
cat > want.out <<'END'
DEMO: Main Screen
    1   item     "Sunset"  PICS\sunset.pcx  actuation 'S'
        1   item     "Colour chart"  PICS\chart.pcx  icon PICS\chart.pcx  actuation 'C'  hotspot (250, 190)-(390, 290)
        2   item     "Sales report"  REPORT.TXT  actuation 'R'  hotspot (40, 320)-(600, 460)
    2   item     "Sales report"  REPORT.TXT  actuation 'R'
    3   menu     "Programs"  actuation 'P'
        1   program  "Calendar"  command "cal"  actuation 'K'
END
diff want.out tree.out > /dev/null || fail "tree: $(diff want.out tree.out)"
# A menu's icon is shown as an item's is.
mkdir menu_icon
"$kvtool" dump DEMO | sed '/name *"Programs"/{n;s/icon_path *""/icon_path "PICS\\\\MENU.PCX"/}' > menu_icon/demo.txt
"$kvtool" load menu_icon/demo.txt menu_icon > /dev/null || fail "load"
"$kvtool" tree menu_icon/DEMO | grep -qxF "    3   menu     \"Programs\"  icon PICS\\MENU.PCX  actuation 'P'" ||
    fail "the menu's icon: $("$kvtool" tree menu_icon/DEMO)"
rm -r menu_icon

# From another folder, with the page written there.
mkdir elsewhere && cd elsewhere
"$kvtool" tree --html tree.html ../DEMO > html.out || fail "tree --html"
cd ..
page=elsewhere/tree.html
[ "$(grep -c 'data:image/png;base64' "$page")" = 2 ] || fail "not two pictures on the page"
grep -qF '<rect class="hotspot" x="250" y="190" width="141" height="101"><title>1 Colour chart</title></rect>' "$page" ||
    fail "the chart's hotspot is not drawn on the sunset"
grep -qF '<rect class="hotspot" x="40" y="320" width="561" height="141"><title>2 Sales report</title></rect>' "$page" ||
    fail "the report's hotspot is not drawn on the sunset"
# The picture on the page is the one the viewer shows: the sunset in its
# own palette (the path says ".pcx"), the chart in the default colours.
if command -v pngtopnm > /dev/null; then
    picture() {  # the N-th picture of the page, as PNG
        grep -o 'data:image/png;base64,[A-Za-z0-9+/=]*' "$page" | sed -n "${1}p" |
            cut -d, -f2 | base64 -d > "$2"
    }
    picture 1 sunset.png
    picture 2 chart.png
    [ "$(pngtopnm sunset.png | head -c 20 | sed -n 2p)" = "640 480" ] || fail "sunset size"
    corner=$(pngtopnm chart.png | pamcut -left 80 -top 0 -width 1 -height 1 | pnmtoplainpnm |
        tail -n 1 | xargs)
    [ "$corner" = "0 0 170" ] || fail "chart colour 1 shows as $corner"
fi
status=0
"$kvtool" tree NOAPP > none.out 2>&1 || status=$?
[ "$status" = 1 ] || fail "tree of no application exited $status"

# Only pictures in the application's folder and in the drive folders the
# designer maps are put on the page, by the rule of a published site; a
# path that leads elsewhere (up the tree, absolute) is named as outside, a
# link as a link, wherever it leads.
mkdir -p secret drive app
cp PICS/SUNSET.PCX secret/private.pcx
cp PICS/SUNSET.PCX drive/mapped.pcx
cp PICS/SUNSET.PCX app/own.pcx
ln -s ../secret/private.pcx app/linked.pcx
item() { # NUMBER PATH
    printf 'item\n    item_number %s\n    item_path "%s"\n    reference_count 1\nend\n' "$1" "$2"
}
node() { # KEY ITEM
    printf 'node\n    key "%s"\n    item_ref %s\n    name "VIEWABLE ITEM"\nend\n' "$1" "$2"
}
{
    printf 'kvtool-text 1\napplication OUT\nitems\n'
    item 1 'own.pcx'
    item 2 '..\\\\secret\\\\private.pcx'
    item 3 "$PWD/secret/private.pcx"
    item 4 'linked.pcx'
    item 5 'D:\\\\mapped.pcx'
    printf 'hierarchy\n'
    for n in 1 2 3 4 5; do node "$n" "$n"; done
} > out.txt
"$kvtool" load out.txt app > /dev/null || fail "load OUT"
VOD_DRIVE_D=$PWD/drive "$kvtool" tree --html out.html app/OUT > out_html.out || fail "tree --html OUT"
[ "$(grep -c 'data:image/png;base64' out.html)" = 2 ] ||
    fail "$(grep -c 'data:image/png;base64' out.html) pictures on the page, not the own and the mapped one"
for path in '..\\secret\\private.pcx' "$PWD/secret/private.pcx"; do
    grep -qF "<p class=\"outside\">$path lies outside the application's folder: not shown</p>" out.html ||
        fail "$path is not named as outside"
done
grep -qF '<p class="outside">linked.pcx is a symbolic link: not shown</p>' out.html ||
    fail "linked.pcx is not named as a link"
grep -qF 'mapped.pcx lies outside' out.html && fail "the mapped drive's picture is called outside"
true
