# Deleting items from the browse screen: an item the hierarchy still calls
# (once is enough) is refused before any question; the confirmation starts
# on " Escape ", so Enter there keeps the item; "  Yes   " marks it deleted
# in place (only its flags byte changes, the file keeps its length and
# every other field).
# After deleting the last live item the previous one is shown, after any
# other the next; deleting the only live item returns to the main menu,
# which then opens the add editor.
skip_cross_file_check=1  # reference counts are set by hand, without a hierarchy

source "$VOD_E2E_DIR/items_lib.sh"

# --- The only live item: Enter on " Escape " keeps it, "  Yes   " deletes.
{
    item_rec 1 A.TXT Alpha "" "" a 3 0 0 7 8
    item_rec 2 B.TXT Beta "" "" b 0 0 64
} > DEMO.kvv
{
    item_rec 1 A.TXT Alpha "" "" a 3 0 64 7 8
    item_rec 2 B.TXT Beta "" "" b 0 0 64
} > want.kvv
script only.vod <<END
$open_items
expect-at 5 6 Alpha
expect-not    Up   
expect-not   Down  
click-text  Delete 
expect Do you wish to delete this item?
expect-at 28 23 Do you wish to delete this item?
expect-at 31 35   Yes   
expect-at 58 70  Escape 
snapshot confirm_60.png
key Enter
expect-not Do you wish to delete this item?
expect-at 5 6 Alpha
expect-at 58 60  Delete 
click-text  Delete 
key Tab
key Enter
expect The last viewable item has been deleted.
expect (Press ESCAPE to continue.)
key Esc
expect Main Menu
key Enter
expect mode: add
$leave
END
run_vod 0 only.vod
cmp -s DEMO.kvv want.kvv || fail "deleting the only item: $(od -An -tx1 DEMO.kvv | head -3)"

# --- The last live item of three: the previous one is shown after it.
{
    item_rec 1 A.TXT Alpha "" "" "" 0 0 0
    item_rec 2 B.TXT Beta "" "" "" 0 0 0
    item_rec 3 C.TXT Gamma "" "" "" 0 0 0 5 6
    item_rec 4 D.TXT Delta "" "" "" 0 0 64
} > DEMO.kvv
{
    item_rec 1 A.TXT Alpha "" "" "" 0 0 0
    item_rec 2 B.TXT Beta "" "" "" 0 0 0
    item_rec 3 C.TXT Gamma "" "" "" 0 0 64 5 6
    item_rec 4 D.TXT Delta "" "" "" 0 0 64
} > want.kvv
script last.vod <<END
$open_items
click-text   Down  
click-text   Down  
expect-at 1 14 3
expect-at 5 6 Gamma
click-text  Delete 
click-text   Yes   
expect-not Do you wish
expect-at 1 14 2
expect-at 5 6 Beta
expect-not   Down  
expect-at 58 10    Up   
click-text    Up   
expect-at 1 14 1
click-text   Down  
expect-at 1 14 2
expect-not   Down  
$leave
END
run_vod 0 last.vod
cmp -s DEMO.kvv want.kvv || fail "deleting the last item"

# --- A middle item: the next one is shown; the deleted one never comes back.
{
    item_rec 1 A.TXT Alpha "" "" "" 0 0 0
    item_rec 2 B.TXT Beta "" "" "" 0 0 0
    item_rec 3 C.TXT "" C.ICO Gamma "" 0 0 0
} > DEMO.kvv
{
    item_rec 1 A.TXT Alpha "" "" "" 0 0 0
    item_rec 2 B.TXT Beta "" "" "" 0 0 64
    item_rec 3 C.TXT "" C.ICO Gamma "" 0 0 0
} > want.kvv
script middle.vod <<END
$open_items
click-text   Down  
expect-at 5 6 Beta
click-text  Delete 
key Tab
key Tab
key Enter
expect-at 5 6 Beta
click-text  Delete 
key Tab
key Enter
expect-at 1 14 3
expect-at 13 6 Gamma
click-text    Up   
expect-at 1 14 1
expect-not    Up   
click-text  Search 
expect-at 2 19 Alpha
expect-at 3 19 Gamma
expect-not Beta
key Esc
$leave
END
run_vod 0 middle.vod
cmp -s DEMO.kvv want.kvv || fail "deleting a middle item"

# --- An item the hierarchy calls, once or twice: refused without a question.
for refs in 1 2; do
    {
        item_rec 1 A.TXT Alpha "" "" "" 0 "$refs" 0
        item_rec 2 B.TXT Beta "" "" "" 0 0 0
    } > DEMO.kvv
    cp DEMO.kvv want.kvv
    script refused$refs.vod <<END
$open_items
click-text  Delete 
expect Delete all occurences of this item from
expect the hierarchy first.
expect (Press ESCAPE to continue.)
expect-not Do you wish
key Esc
expect-not Delete all occurences
expect-at 5 6 Alpha
click-text   Down  
click-text  Delete 
expect Do you wish to delete this item?
key Esc
expect-at 5 6 Beta
$leave
END
    run_vod 0 refused$refs.vod
    cmp -s DEMO.kvv want.kvv || fail "a refused deletion ($refs calls) changed the file"
done
