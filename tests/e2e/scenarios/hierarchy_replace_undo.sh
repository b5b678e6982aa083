# Change mode replaces a viewable item in place: A by B rewrites that one
# record (the file keeps its length), lowers A's count and raises B's; B by
# B leaves the counts alone; a replacement taken back with Undo writes
# nothing. In add mode Undo empties the slot, a second choice replaces the
# first, and leaving with an item pending asks before nothing is written.
source "$VOD_E2E_DIR/hierarchy_lib.sh"

{ item 1 A.PCX Alpha refs=1; item 2 B.PCX Beta; } > DEMO.kvv
node 1 1 "VIEWABLE ITEM" > DEMO.kvh

replace_by() {
    script "replace$1.vod" <<END
$open_hierarchy
click-text  Change 
$(called_cell 0)
$(item_cell "$1")
expect-at 33 43 $2
expect   Undo  
expect-not    Up   
click-text   Save  
expect-not   Undo  
expect-at 33 43 $2
key Esc
expect-not mode: change
key Esc
$end_from_main_menu
END
    run_vod 0 "replace$1.vod"
}

replace_by 1 Beta
node 1 2 "VIEWABLE ITEM" > want.kvh
{ item 1 A.PCX Alpha; item 2 B.PCX Beta refs=1; } > want.kvv
same_bytes DEMO.kvh want.kvh "A replaced by B"
same_bytes DEMO.kvv want.kvv "A replaced by B"
check_files DEMO

replace_by 1 Beta
same_bytes DEMO.kvh want.kvh "B replaced by B"
same_bytes DEMO.kvv want.kvv "B replaced by B"
check_files DEMO

# Undo in change mode: the old name comes back, nothing is written, and
# leaving does not ask.
script undo_change.vod <<END
$open_hierarchy
click-text  Change 
$(called_cell 0)
$(item_cell 0)
expect-at 33 43 Alpha
click-text   Undo  
expect-at 33 43 Beta
expect-not   Undo  
key Esc
expect-not Additions or changes have been made.
key Esc
$end_from_main_menu
END
run_vod 0 undo_change.vod
same_bytes DEMO.kvh want.kvh "Undo in change mode"
same_bytes DEMO.kvv want.kvv "Undo in change mode"

# A change abandoned on leaving is not written either.
script abandon_change.vod <<END
$open_hierarchy
click-text  Change 
$(called_cell 0)
$(item_cell 0)
key Esc
expect Additions or changes have been made.
click-text Continue
expect-at 33 43 Beta
expect-not mode: change
key Esc
$end_from_main_menu
END
run_vod 0 abandon_change.vod
same_bytes DEMO.kvh want.kvh "a change abandoned"

# Add mode: Undo, then A and B chosen in turn (only B is stored, as key
# "2"), then a pending item abandoned on leaving.
script add.vod <<END
$open_hierarchy
click-text   Add   
key Tab
key Enter
expect-at 34 43 Alpha
click-text   Undo  
expect-at 34 43         
expect-not   Undo  
key Enter
key Down
key Enter
expect-at 34 43 Beta
click-text Continue
key Enter
expect-at 35 43 Beta
key Esc
expect Additions or changes have been made.
key Esc
expect-at 0 67 mode: add
key Esc
expect Additions or changes have been made.
click-text Continue
expect-not mode: add
key Esc
$end_from_main_menu
END
run_vod 0 add.vod
node 2 2 "VIEWABLE ITEM" >> want.kvh
{ item 1 A.PCX Alpha; item 2 B.PCX Beta refs=2; } > want.kvv
same_bytes DEMO.kvh want.kvh "Undo and a second choice in add mode"
same_bytes DEMO.kvv want.kvv "Undo and a second choice in add mode"
check_files DEMO
