# Turning a menu with a subtree into an external program, in change mode
# from the menu's definition screen: the question, answered " Escape "
# first (nothing changes, the menu panel comes back), then "  Yes   ": the
# menu's four subordinates are marked deleted, the menu is rewritten in
# its place as the external program, the later sibling keeps its key and
# the counts of the items in the removed branch go down, once a node.
# Then "Ext Prog" with a viewable item pending in add mode: the question is
# asked and nothing is removed; the program is appended, no count raised.
source "$VOD_E2E_DIR/hierarchy_lib.sh"

{ item 1 A.PCX Alpha refs=2; item 2 B.PCX Beta refs=2; } > DEMO.kvv
{
    node 1 1 "VIEWABLE ITEM"
    node 2 0 Tours icon=T.ICO char=t
    node 21 2 "VIEWABLE ITEM"
    node 22 0 Sub
    node 221 1 "VIEWABLE ITEM"
    node 23 2 "VIEWABLE ITEM"
    node 3 -1 Ferry command=FERRY.EXE
} > DEMO.kvh
cp DEMO.kvv before.kvv
cp DEMO.kvh before.kvh

question='expect-at 28 23 Changing this item to an external program
expect-at 29 23 will cause the subordinates to be deleted.
expect-at 30 23 Do you wish to continue?
expect-at 32 35   Yes   
expect-at 58 70  Escape '

script escape.vod <<END
$open_hierarchy
click-text  Change 
$(called_cell 1)
expect Menu Definition
expect-at 28 6 Tours
click-text Ext Prog
$question
key Esc
expect Menu Definition
expect-at 28 6 Tours
click-text Ext Prog
$question
click-text  Escape 
expect Menu Definition
key Esc
expect-at 0 67 mode: change
key Esc
key Esc
$end_from_main_menu
END
run_vod 0 escape.vod
same_bytes DEMO.kvh before.kvh "the question answered Escape"
same_bytes DEMO.kvv before.kvv "the question answered Escape"

script convert.vod <<END
$open_hierarchy
click-text  Change 
$(called_cell 1)
expect Menu Definition
click-text Ext Prog
$question
click-text   Yes   
expect External Program Definition
expect-not   Menu  
type Tram
key Enter
type TRAM.ICO
key Enter
type r
key Enter
type TRAM.EXE
click-text   Save  
expect-not External Program Definition
expect-not Please wait.
expect-at 34 43 Tram
expect-at 35 43 Ferry
expect-not   Down  
expect-at 3 2 ► Alpha
expect-at 4 2   Beta
key Esc
expect-not mode: change
key Esc
$end_from_main_menu
END
run_vod 0 convert.vod
{
    node 1 1 "VIEWABLE ITEM"
    node 2 -1 Tram icon=TRAM.ICO char=r command=TRAM.EXE
    node 01 2 "VIEWABLE ITEM"
    node 02 0 Sub
    node 021 1 "VIEWABLE ITEM"
    node 03 2 "VIEWABLE ITEM"
    node 3 -1 Ferry command=FERRY.EXE
} > want.kvh
{ item 1 A.PCX Alpha refs=1; item 2 B.PCX Beta; } > want.kvv
same_bytes DEMO.kvh want.kvh "the menu converted"
same_bytes DEMO.kvv want.kvv "the menu converted"
check_files DEMO

# Add mode: item 2 picked (pending), then "Ext Prog". The question comes
# (a viewable item is pending) but no record is touched: the pending item
# was never stored. The program goes in position 4; item 2's count stays.
script add.vod <<END
$open_hierarchy
click-text   Add   
key Tab
key Down
key Enter
expect-at 36 43 Beta
click-text Ext Prog
$question
click-text   Yes   
expect External Program Definition
expect Continue
expect-not   Menu  
type Bus
key Enter
key Enter
key Enter
type BUS.EXE
click-text Continue
expect-at 36 43 Bus
expect-at 33 43 Alpha
expect-at 34 43 Tram
key Esc
expect-not Additions or changes have been made.
key Esc
$end_from_main_menu
END
run_vod 0 add.vod
node 4 -1 Bus command=BUS.EXE >> want.kvh
same_bytes DEMO.kvh want.kvh "Ext Prog with an item pending in add mode"
same_bytes DEMO.kvv want.kvv "Ext Prog with an item pending in add mode"
check_files DEMO
