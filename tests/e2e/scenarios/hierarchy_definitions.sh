# Both definition screens through the designer: their messages for missing
# entries, the abandon-changes question on Escape (" Escape " there goes
# back to the panel, "Continue" leaves without a write), "Hotspot " at the
# Main Screen refused, a hotspot drawn from the menu screen in add mode
# (saved at once, rectangle included), a stored program turned into a
# menu with "  Menu  " and no question, and Undo on a stored menu.
source "$VOD_E2E_DIR/hierarchy_lib.sh"
"$VOD_TOOLS_DIR/pcx_tool" CITY.PCX 640 480 bands > /dev/null

item 1 CITY.PCX City refs=1 > DEMO.kvv
{ node 1 1 "VIEWABLE ITEM"; node 2 -1 Ferry command=FERRY.EXE; } > DEMO.kvh
cp DEMO.kvv want.kvv
cp DEMO.kvh want.kvh

message() { printf 'expect-at 29 23 %s\nexpect-at 30 23  \nexpect-at 31 23 (Press ESCAPE to continue.)\nkey Esc\n' "$1"; }

script menu.vod <<END
$open_hierarchy
click-text   Add   
click-text   Menu  
expect Menu Definition
expect Continue
expect-not Ext Prog
expect-not   Down  
click-text Continue
$(message "Enter a menu name.")
expect Menu Definition
type Tours
click-text Hotspot 
expect-at 29 23 The calling item must be a viewable
expect-at 30 23 item to define hotspots.
key Esc
expect Menu Definition
key Esc
expect Additions or changes have been made.
click-text  Escape 
expect-at 28 6 Tours
key Enter
type T.ICO
key Enter
type t
click-text Continue
expect-at 35 43 Tours
click-text   Menu  
type Drop
key Esc
expect Additions or changes have been made.
click-text Continue
expect-not Menu Definition
expect-at 36 43                    
key Esc
key Esc
$end_from_main_menu
END
run_vod 0 menu.vod
node 3 0 Tours icon=T.ICO char=t >> want.kvh
same_bytes DEMO.kvh want.kvh "a menu added"
same_bytes DEMO.kvv want.kvv "a menu added"

script program.vod <<END
$open_hierarchy
click-text   Add   
click-text Ext Prog
expect External Program Definition
expect-not Changing this item
expect-not   Menu  
click-text Continue
$(message "Enter item name/button text.")
type Bus
click-text Continue
$(message "Enter execution command.")
click-text Hotspot 
$(message "Enter execution command.")
key Down
key Down
key Down
type BUS.EXE
click-text Hotspot 
expect-at 29 23 The calling item must be a viewable
key Esc
click-text Continue
expect-at 36 43 Bus
key Esc
key Esc
$end_from_main_menu
END
run_vod 0 program.vod
node 4 -1 Bus command=BUS.EXE >> want.kvh
same_bytes DEMO.kvh want.kvh "a program added"

# Under the picture: a menu whose hotspot is drawn from its definition
# screen; ending the marking with Continue stores the menu at once.
script hotspot.vod <<END
$open_hierarchy
$(called_cell 0)
click-text   Down  
expect-at 34 3 City
click-text   Add   
click-text   Menu  
type Harbour
click-text Hotspot 
expect Continue
click 40 50
click 200 120
click-text Continue
expect-not Menu Definition
expect-at 33 41 ☼
expect-at 33 43 Harbour
key Esc
click-text    Up   
key Esc
$end_from_main_menu
END
run_vod 0 hotspot.vod
node 11 0 Harbour hotspot=40,50,200,120 >> want.kvh
same_bytes DEMO.kvh want.kvh "a menu with its hotspot from the definition screen"

# Change mode: the stored program opens at once; "  Menu  " turns it into
# a menu without a question. Then Undo on the stored menu Tours.
script change.vod <<END
$open_hierarchy
click-text  Change 
$(called_cell 1)
expect External Program Definition
expect-at 26 6 Ferry
expect   Menu  
click-text   Menu  
expect-not Changing this item
expect Menu Definition
expect   Save  
type Boat
click-text   Save  
expect-not Menu Definition
expect-at 34 43 Boat
$(called_cell 2)
expect Menu Definition
expect-at 28 6 Tours
type  by night
key Down
type Z
expect-at 28 6 Tours by night
expect-at 31 6 T.ICOZ
click-text   Undo  
expect-at 28 6 Tours         
expect-at 31 6 T.ICO  
expect-at 34 6 t
key Esc
expect-not Additions or changes have been made.
key Esc
key Esc
$end_from_main_menu
END
run_vod 0 change.vod
{
    node 1 1 "VIEWABLE ITEM"
    node 2 0 Boat command=FERRY.EXE
    node 3 0 Tours icon=T.ICO char=t
    node 4 -1 Bus command=BUS.EXE
    node 11 0 Harbour hotspot=40,50,200,120
} > want.kvh
same_bytes DEMO.kvh want.kvh "a program turned into a menu, Undo on a menu"
same_bytes DEMO.kvv want.kvv "a program turned into a menu"
check_files DEMO
rm -f want.kvv want.kvh
