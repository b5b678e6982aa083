# The change editor on the browse screen's item. Tab or pointing at a field
# raises "changes pending" (the bar loses "   Up   ", "  Down  " and
# " Search "); " Erase  " empties the current field; "  Save  " rewrites the
# record in place and brings the navigation back; "  Undo  " and abandoning
# on leaving bring back the item as loaded or last saved. Enter on an empty
# first field switches the layout. Each run compares the whole file.
skip_cross_file_check=1  # reference counts are set by hand, without a hierarchy

source "$VOD_E2E_DIR/items_lib.sh"
same_file() { cmp -s DEMO.kvv "$1" || fail "$2: the item file is not as expected"; }

item1() { item_rec 1 A.TXT Alpha "" "" "$1" 5 1 0 7 8; }
item2() { item_rec 2 B.PCX "" I2.PCX Beta b 0 0 0; }
item3() { item_rec 3 C.TXT Gamma "" "" "" "${1:-0}" 0 0; }
{ item1 a; item2; item3; } > DEMO.kvv
printf 'Gamma report, first line\n' > C.TXT

# --- Tab, Erase and Save; then Undo and an abandoning leave.
{ item1 ""; item2; item3; } > want.kvv
script erase.vod <<END
$open_items
click-text  Change 
expect-at 0 67 mode: change 
expect-at 5 6 Alpha
expect-at 13 6 a
expect-at 58 10   Down  
expect-at 58 20  Search 
expect-at 58 30   Undo  
expect-at 58 40  Erase  
expect-at 58 50   View  
expect-at 58 60   Save  
expect-at 58 70  Escape 
expect-not    Up   
key Down 2
key Tab
expect-at 58 30   Undo  
expect-not  Search 
expect-not   Down  
snapshot change_60.png
click-text  Erase  
expect-not Alpha a
click-text   Save  
expect-at 58 10   Down  
expect-at 58 20  Search 
# Pointing at a field makes it current and raises changes pending. Undo
# brings back the saved item and leaves them pending, so leaving asks.
click-cell 5 20
expect-not  Search 
type XYZ
key Enter
expect-at 5 6 AlphaXYZ
click-text   Undo  
expect-at 5 6 Alpha
expect-not AlphaXYZ
expect-not  Search 
key Home
type QQ
key Esc
expect Additions or changes have been made.
click-text Continue
expect-not mode: change
expect-at 5 6 Alpha
expect-not AlphaQQ
expect-at 58 10   Down  
expect-at 58 50  Change 
$leave
END
run_vod 0 erase.vod
same_file want.kvv "Erase and Save"

# --- Enter on the erased button text switches to the icon-button layout;
# the item is saved as an icon-button item without its button text.
{ item_rec 1 A.TXT "" ICN.PCX Named "" 5 1 0 7 8; item2; item3; } > want.kvv
script layout.vod <<END
$open_items
click-text  Change 
click-text  Erase  
key Enter
expect-at 9 6 A.TXT
expect-at 21 6 5
expect-at 20 6 Report starting line:
type ICN.PCX
key Enter
key Enter
type Named
key Enter
snapshot change_icon_60.png
click-text   Save  
expect-at 5 6 ICN.PCX
expect-at 13 6 Named
expect-at 58 10   Down  
key Esc
expect-not mode: change
$leave
END
run_vod 0 layout.vod
same_file want.kvv "layout switch and Save"
cp want.kvv stored.kvv

# --- An icon-button item without its item name is not saved; " Escape " in
# the confirmation stays, "Continue" restores. "   Up   " from the second
# live item loads the first, whose bar then lacks "   Up   ".
script refused.vod <<END
$open_items
click-text   Down  
expect-at 13 6 Beta
click-text  Change 
expect-at 58 0    Up   
expect-at 58 20  Search 
key Tab
expect-not    Up   
expect-not  Search 
key Tab
key Down 2
click-text  Erase  
expect-not Beta
click-text   Save  
expect Enter item name.
expect (Press ESCAPE to continue.)
key Esc
expect-not Enter item name.
expect-at 58 30   Undo  
expect-not  Search 
key Esc
expect Additions or changes have been made.
click-text  Escape 
expect-not Additions or changes
expect-at 0 67 mode: change 
click-text   Undo  
expect-at 13 6 Beta
key Esc
expect Additions or changes have been made.
click-text Continue
expect-at 13 6 Beta
expect-at 58 0    Up   
click-text  Change 
expect-at 58 0    Up   
click-text    Up   
expect-at 1 14 1
expect-at 5 6 ICN.PCX
expect-at 13 6 Named
expect-not    Up   
expect-at 58 10   Down  
key Esc
expect-not mode: change
expect-at 1 14 1
$leave
END
run_vod 0 refused.vod
same_file stored.kvv "a refused Save"

# --- The current field stays on the screen when Undo brings back a layout
# with fewer fields: after End (field 5 of the icon-button layout) Undo
# returns to four fields and the typing lands in the report starting line.
# "  View  " shows the item and comes back to the change editor. Typing
# raises changes pending: " Search " goes, and Esc asks before the typed text
# is abandoned; abandoning shows the saved item again, which the file keeps.
{ item_rec 1 A.TXT "" ICN.PCX Named "" 5 1 0 7 8; item2; item3 42; } > want.kvv
script undo.vod <<END
$open_items
click-text   Down  
click-text   Down  
expect-at 5 6 Gamma
click-text  Change 
click-text  Erase  
key Enter
expect-at 20 6 Report starting line:
key End
click-text   Undo  
expect-at 5 6 Gamma
expect-at 16 6 Report starting line:
expect-not ICN
type 42
key Enter
expect-at 17 6 42
expect-not 4242
click-text   View  
expect Gamma report, first line
key Esc
expect-at 0 67 mode: change 
expect-at 1 14 3
expect-at 5 6 Gamma
expect-at 17 6 42
click-text   Save  
key Esc
expect-not mode: change
click-text  Change 
type QQ
key Enter
expect-not  Search 
key Esc
expect Additions or changes have been made.
click-text Continue
expect-not mode: change
expect-at 5 6 Gamma
expect-not GammaQQ
$leave
END
run_vod 0 undo.vod
same_file want.kvv "Undo to fewer fields"
