# The main menu: a new ID creates its three empty files; Tab moves between
# the menu and " Escape "; the focus stays on the last chosen button. The
# hierarchy cannot be edited before items exist.
skip_cross_file_check=1  # a folder stands where a hierarchy file would be

script new.vod <<END
$(to_main_menu NEW1)
expect Viewable Item File
expect Item Hierarchy
expect Generate Application
expect Utilities
key Enter
expect mode: add
key Esc
expect Main Menu
key Down
key Enter
expect Define viewable items first.
key Esc
expect Main Menu
key Tab
key Enter
expect Application ID:
expect-at 30 23 NEW1
expect Derive
key Right
key Enter
END
run_vod 0 new.vod
for ext in kvv kvh kvs; do assert_file_size "NEW1.$ext" 0; done

# Files that exist are opened as they are, whatever the case of their names,
# and nothing is written to them.
printf 'keep' > OLD.KVS
head -c 456 /dev/zero > old.kvv
script old.vod <<END
$(to_main_menu old)
key Esc
key Right
key Enter
END
run_vod 0 old.vod
assert_file_hex OLD.KVS 6b656570
assert_file_size old.kvv 456
assert_missing old.kvs
assert_missing OLD.kvv
assert_file_size old.kvh 0

# A file that cannot be opened: the dialog for that file, back to selection.
mkdir BAD.kvh
script bad.vod <<'END'
type BAD
key Tab
key Left
key Enter
expect Unable to access the hierarchy file.
key Esc
expect Application ID:
expect-not Main Menu
key Right
key Enter
END
run_vod 0 bad.vod
assert_file_size BAD.kvv 0
assert_missing BAD.kvs

# An item file whose records are all deleted counts as no items: the add
# editor opens, not the browse screen, and the file is left as it was.
source "$VOD_E2E_DIR/items_lib.sh"
gone=$(item_record 1 A.PCX One "" "" "" 0 0 40)$(item_record 2 B.PCX Two "" "" "" 0 0 40)
write_records GONE.kvv "$gone"
script gone.vod <<END
$(to_main_menu GONE)
key Enter
expect mode: add
$leave
END
run_vod 0 gone.vod
assert_file_hex GONE.kvv "$gone"

# Every menu button by the keyboard: from the top, Down as often as needed,
# then Enter opens the button's work area (the hierarchy editor of an
# application without items says so and brings the menu back).
cases=(
    "0|expect mode: add|key Esc"
    "1|expect Define viewable items first.|key Esc"
    "2|expect Define hierarchy first.|key Esc"
    "3|expect  Utilities Menu |key Esc"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r downs check back <<< "$entry"
    moves=""
    [ "$downs" -gt 0 ] && moves="key Down $downs"
    script keys$downs.vod <<END
$(to_main_menu KEYS)
$moves
key Enter
$check
expect-not Kalvio application IDs
$back
expect Main Menu
expect-not  Utilities Menu 
$end_from_main_menu
END
    run_vod 0 keys$downs.vod
done

# An application from a DOS disk, in capitals, opened by its ID in small
# letters: its files are its own, and the missing one is named as they are.
mkdir dos && cd dos
"$VOD_TOOLS_DIR/make_demo" . > /dev/null
mv DEMO.kvv DEMO.KVV && mv DEMO.kvh DEMO.KVH
cp DEMO.KVV ../dos.kvv.before
script lower.vod <<END
$(to_main_menu demo)
$end_from_main_menu
END
run_vod 0 lower.vod
[ -e DEMO.KVS ] || fail "no DEMO.KVS beside DEMO.KVV: $(ls)"
assert_missing demo.kvs
assert_missing demo.kvv
cmp -s DEMO.KVV ../dos.kvv.before || fail "DEMO.KVV changed"
cd .. && rm -r dos dos.kvv.before
