# The button row of hotspot marking keeps its focus on the button last
# chosen on the row itself: a selection ended by Tab or by a click on a
# button chooses nothing. In change mode, on a called item with a hotspot
# (" Remove ", "  Undo  ", "  Save  ", " Escape "): Tab puts the focus on
# " Escape ", Left moves it to "  Save  ", Tab and Tab bring it back on
# " Escape "; Left and Enter then save. A click on " Remove " with the focus
# on " Escape " leaves it there: Enter then leaves, and asks first.
source "$VOD_E2E_DIR/hierarchy_lib.sh"
"$VOD_TOOLS_DIR/pcx_tool" CITY.PCX 640 480 bands > /dev/null

{ item 1 CITY.PCX City refs=1; item 2 X.PCX Extra refs=1; } > DEMO.kvv
{ node 1 1 "VIEWABLE ITEM"; node 11 2 "VIEWABLE ITEM" hotspot=10,10,50,40; } > DEMO.kvh
cp DEMO.kvv want.kvv
cp DEMO.kvh want.kvh

to_marking="$open_hierarchy
$(called_cell 0)
click-text   Down  
click-text  Change 
$(called_cell 0)
click-text Hotspot 
expect  Remove "

script tab_back.vod <<END
$to_marking
key Tab
key Left
key Tab
key Tab
key Left
key Enter
expect-at 0 67 mode: change
expect-at 33 41 ☼
key Esc
key Esc
$end_from_main_menu
END
run_vod 0 tab_back.vod
same_bytes DEMO.kvh want.kvh "the hotspot saved as it was"
same_bytes DEMO.kvv want.kvv "the hotspot saved as it was"

script remove_click.vod <<END
$to_marking
key Tab
click-text  Remove 
expect-not  Remove 
key Enter
expect Additions or changes have been made.
click-text Continue
expect-at 0 67 mode: change
expect-at 33 41 ☼
key Esc
key Esc
$end_from_main_menu
END
run_vod 0 remove_click.vod
same_bytes DEMO.kvh want.kvh "a removed hotspot abandoned"
same_bytes DEMO.kvv want.kvv "a removed hotspot abandoned"
check_files DEMO
rm -f want.kvv want.kvh
