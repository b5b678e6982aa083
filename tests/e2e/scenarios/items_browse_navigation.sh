# The browse screen over items 1 to 5 with 2 and 5 deleted: Up and Down step
# over the deleted items, by keys on the bar (positions) and by pointing;
# the bar holds "   Up   " and "  Down  " only where they apply. The pick
# list shows the live items in file order by their display names, Enter
# picks, Esc and " Escape " leave the shown item as it was. "  View  " shows
# the item and comes back to it. Nothing is written to the file.
skip_cross_file_check=1  # reference counts are set by hand, without a hierarchy

source "$VOD_E2E_DIR/items_lib.sh"

{
    item_rec 1 A.TXT Alpha "" "" a 0 0 0 11 12
    item_rec 2 B.TXT Beta "" "" b 0 0 64
    item_rec 3 C.PCX "" ICON3.PCX Gamma g 0 1 0
    item_rec 4 D.TXT Delta "" "" "" -12 0 0
    item_rec 5 E.TXT Epsilon "" "" "" 0 0 64
} > DEMO.kvv
cp DEMO.kvv stored.kvv
printf 'First line of the report\nSecond line\n' > A.TXT

script browse.vod <<END
$open_items
expect-at 0 1 Application ID:
expect-at 0 17 DEMO
expect-not mode:
expect-at 1 1 Item number:
expect-at 1 14 1
expect-at 2 30  Viewable Item File 
expect-at 4 6 Button text:
expect-at 5 6 Alpha
expect-at 8 6 Item path\filename:
expect-at 9 6 A.TXT
expect-at 12 6 Actuation character:
expect-at 13 6 a
expect-at 16 6 Report starting line:
expect-at 58 10   Down  
expect-at 58 20  Search 
expect-at 58 30   View  
expect-at 58 40   Add   
expect-at 58 50  Change 
expect-at 58 60  Delete 
expect-at 58 70  Escape 
expect-not    Up   
snapshot browse_60.png
# From " Escape " six to the left is "  Down  ": item 3, the icon-button
# layout, and both navigation buttons.
key Left 6
key Enter
expect-at 1 14 3
expect-at 4 6 Button icon path\filename:
expect-at 5 6 ICON3.PCX
expect-at 12 6 Item name:
expect-at 9 6 C.PCX
expect-at 13 6 Gamma
expect-at 16 6 Actuation character:
expect-at 17 6 g
expect-at 20 6 Report starting line:
expect-at 58 0    Up   
expect-at 58 10   Down  
# The highlight stays on "  Down  " now that "   Up   " stands left of it.
key Enter
expect-at 1 14 4
expect-at 5 6 Delta
expect-at 17 6 -12
expect-at 58 10    Up   
expect-not   Down  
# Last time "  Down  " was the second of eight; of seven the first is Up.
key Enter
expect-at 1 14 3
click-text    Up   
expect-at 1 14 1
expect-at 5 6 Alpha
expect-not    Up   
click-text   Down  
expect-at 1 14 3
# The pick list: the live items in file order, by button text or item name.
click-text  Search 
expect  Viewable Items 
expect-at 2 19 Alpha
expect-at 3 19 Gamma
expect-at 4 19 Delta
expect-not Beta
expect-not Epsilon
expect-at 58 70  Escape 
snapshot pick_60.png
key Down 2
key Enter
expect-not  Viewable Items 
expect-at 1 14 4
expect-at 5 6 Delta
# Esc in the list, and " Escape " after Tab, leave the shown item.
click-text  Search 
key Down
key Esc
expect-not  Viewable Items 
expect-at 1 14 4
click-text  Search 
key Tab
key Enter
expect-not  Viewable Items 
expect-at 1 14 4
# Tab back into the list builds it again; Enter picks the first entry.
click-text  Search 
key Tab
key Tab
key Enter
expect-at 1 14 1
expect-at 5 6 Alpha
# View the report of item 1, then back on the browse screen.
click-text   View  
expect First line of the report
key Esc
expect-at 1 14 1
expect-at 5 6 Alpha
expect-at 58 10   Down  
$leave
END
run_vod 0 browse.vod
cmp -s DEMO.kvv stored.kvv || fail "the browse screen changed the item file"

# At 25 rows the bar stands on row 23, the pick list over rows 0 to 11 and
# the deletion question in the box of rows 9 to 15.
script rows25.vod <<END
$open_items
expect-at 5 6 Alpha
expect-at 16 6 Report starting line:
expect-at 23 10   Down  
expect-at 23 70  Escape 
snapshot browse_25.png
click-text   Down  
expect-at 20 6 Report starting line:
expect-at 23 0    Up   
click-text  Search 
expect-at 2 19 Alpha
expect-at 4 19 Delta
snapshot pick_25.png
key Esc
click-text    Up   
click-text  Delete 
expect-at 10 23 Do you wish to delete this item?
expect-at 13 35   Yes   
key Esc
$leave
END
run_vod 0 rows25.vod --rows 25
cmp -s DEMO.kvv stored.kvv || fail "the browse screen at 25 rows changed the item file"
