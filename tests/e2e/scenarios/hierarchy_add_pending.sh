# A pending viewable item keeps its slot in add mode. On 25 rows, with 20
# menus, the scroll arrows of the Called Items bar leave the list and the
# pending row where they are: "Continue" stores the item in the 21st
# position, "  Undo  " and abandoning it on leaving empty only that free
# slot, and every menu stays. An abandoned item is no pending one: the next
# add mode's "Ext Prog" asks nothing, and "Hotspot " asks for an item to be
# chosen; a stored item pointed at is sent to change mode.
source "$VOD_E2E_DIR/hierarchy_lib.sh"

digits=123456789abcdefghijklmnopqrstuvwxyz
{ item 1 A.PCX Alpha; item 2 B.PCX Beta; } > DEMO.kvv
for i in $(seq 0 19); do node "${digits:$i:1}" 0 "Menu $((i + 1))"; done > DEMO.kvh
cp DEMO.kvh want.kvh
{ node l 2 "VIEWABLE ITEM"; node m 1 "VIEWABLE ITEM"; } >> want.kvh
{ item 1 A.PCX Alpha refs=1; item 2 B.PCX Beta refs=1; } > want.kvv

# At 25 rows: Called Items rows 15 to 21 (text at column 43), the bar's
# arrows at rows 15 and 22 of column 78, the first item row at row 3.
script paging.vod <<END
$(to_main_menu DEMO)
click-text Item Hierarchy
click-text   Add   
expect-at 15 43 Menu 15
expect-at 20 43 Menu 20
click-cell 3 10
expect-at 21 43 Alpha
click-cell 15 78
expect-at 15 43 Menu 15
expect-at 21 43 Alpha
click-cell 22 78
expect-at 21 43 Alpha
click-text   Undo  
expect-at 15 43 Menu 15
expect-at 20 43 Menu 20
click-cell 4 10
expect-at 21 43 Beta
click-cell 15 78
click-text Continue
expect-at 20 43 Beta
expect-at 15 43 Menu 16
click-cell 3 10
expect-at 21 43 Alpha
click-cell 15 78
key Esc
expect Additions or changes have been made.
click-text Continue
expect-not mode: add
expect-at 20 43 Beta
click-text   Add   
expect-at 20 43 Beta
click-cell 3 10
click-text Continue
expect-at 20 43 Alpha
key Esc
key Esc
$end_from_main_menu
END
run_vod 0 paging.vod --rows 25
same_bytes DEMO.kvh want.kvh "items added while the list was paged"
same_bytes DEMO.kvv want.kvv "items added while the list was paged"
check_files DEMO

# Under a viewable item node: an item chosen and abandoned on leaving.
{ item 1 A.PCX Alpha refs=1; item 2 B.PCX Beta; } > DEMO.kvv
{ node 1 1 "VIEWABLE ITEM"; node 11 0 "Lobby"; } > DEMO.kvh
cp DEMO.kvv want.kvv
cp DEMO.kvh want.kvh
script abandoned.vod <<END
$open_hierarchy
$(called_cell 0)
click-text   Down  
expect-at 34 3 Alpha
click-text   Add   
$(item_cell 1)
expect-at 34 43 Beta
key Esc
expect Additions or changes have been made.
click-text Continue
expect-not mode: add
screen left.txt
click-text   Add   
screen added.txt
click-text Hotspot 
expect Choose a viewable item, menu, or external
expect program to call with a hotspot.
key Esc
click-text Ext Prog
expect-not Do you wish to continue?
expect External Program Definition
key Esc
expect mode: add
$(called_cell 0)
click-text Hotspot 
expect Go to change mode if you wish to call
expect this item with a hotspot.
key Esc
key Esc
expect-not mode: add
key Esc
$end_from_main_menu
END
run_vod 0 abandoned.vod
# The free row shows nothing of the abandoned item, in change mode and
# when add mode comes back: nothing was stored.
for shown in left.txt added.txt; do
    row=$(sed -n 35p "$shown")
    [ "${row:43:4}" = "    " ] || fail "$shown: the free row shows '${row:43:20}'"
done
same_bytes DEMO.kvh want.kvh "an abandoned item"
same_bytes DEMO.kvv want.kvv "an abandoned item"
check_files DEMO
