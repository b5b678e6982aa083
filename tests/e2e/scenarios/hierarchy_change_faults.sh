# Change mode when the hierarchy file fails, and a viewable item node
# turned into a menu. A Save whose record write stops half way puts the
# node's old record back: both files are as they were, the change is still
# pending, and leaving asks about it. A Save whose write fails outright
# leaves the change pending the same way. A viewable item node with called
# items that have hotspots, turned into a menu, loses those hotspots: they
# would lie on a picture that is no longer shown.
source "$VOD_E2E_DIR/hierarchy_lib.sh"

{ item 1 A.PCX Alpha refs=1; item 2 B.PCX Beta refs=1; } > DEMO.kvv
: > A.PCX && : > B.PCX  # the pictures the items name
{ node 1 1 "VIEWABLE ITEM"; node 11 2 "VIEWABLE ITEM" hotspot=10,20,100,120; } > DEMO.kvh
cp DEMO.kvv want.kvv
cp DEMO.kvh want.kvh

script save_fails.vod <<END
$open_hierarchy
click-text  Change 
$(called_cell 0)
$(item_cell 1)
expect-at 33 43 Beta
click-text   Save  
expect Unable to write
key Esc
expect   Undo  
expect-at 33 43 Beta
key Esc
expect Additions or changes have been made.
click-text Continue
expect-not mode: change
expect-at 33 43 Alpha
key Esc
$end_from_main_menu
END
for fault in short-write write; do
    VOD_FAIL_FILE=hierarchy:$fault:1 run_vod 0 save_fails.vod
    assert_err_contains "VOD_FAIL_FILE: hierarchy $fault 1 fails"
    same_bytes DEMO.kvh want.kvh "a Save that failed ($fault)"
    same_bytes DEMO.kvv want.kvv "a Save that failed ($fault)"
    check_files DEMO
done

script to_menu.vod <<END
$open_hierarchy
click-text  Change 
$(called_cell 0)
click-text   Menu  
expect Menu Definition
type Lobby
click-text   Save  
expect-not Menu Definition
expect-at 33 43 Lobby
key Esc
$(called_cell 0)
click-text   Down  
expect-at 34 3 Lobby
expect-at 33 43 Beta
expect-not ☼
key Esc
$end_from_main_menu
END
run_vod 0 to_menu.vod
{ node 1 0 Lobby; node 11 2 "VIEWABLE ITEM"; } > want.kvh
{ item 1 A.PCX Alpha; item 2 B.PCX Beta refs=1; } > want.kvv
same_bytes DEMO.kvh want.kvh "a viewable item node turned into a menu"
same_bytes DEMO.kvv want.kvv "a viewable item node turned into a menu"
check_files DEMO
"${VOD_KVTOOL:-$VOD_TOOLS_DIR/kvtool}" check DEMO > check.out 2>&1 ||
    fail "kvtool check after the menu: $(cat check.out)"
rm -f want.kvv want.kvh check.out
