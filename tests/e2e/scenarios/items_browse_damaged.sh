# Item files damaged outside the designer: stored numbers that jump or
# differ from the record's place, and a cut-off record at the end. The
# browse screen numbers items by place, steps and lists only whole records,
# and a deletion rewrites only its own record; the cut-off bytes stay.
skip_cross_file_check=1  # the item file is damaged on purpose

source "$VOD_E2E_DIR/items_lib.sh"

# The damaged file; the stored number and the flags of its second record
# are NUMBER and FLAGS.
damaged_file() {
    item_rec 1 A.TXT One "" "" "" 0 0 0
    item_rec "$1" B.TXT Two "" "" "" 0 0 "$2" 3 4
    item_rec 2 C.TXT Three "" "" "" 0 0 64
    item_rec 9 D.TXT Four "" "" "" 0 0 0
    printf 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA'
}
damaged_file 5 0 > DEMO.kvv
cp DEMO.kvv stored.kvv
# The deleted record is item 2 by its place, and is written so.
damaged_file 2 64 > want.kvv

script browse.vod <<END
$open_items
expect-at 1 14 1
click-text   Down  
expect-at 1 14 2
expect-at 5 6 Two
click-text   Down  
expect-at 1 14 4
expect-at 5 6 Four
expect-not   Down  
click-text  Search 
expect-at 2 19 One
expect-at 3 19 Two
expect-at 4 19 Four
expect-not Three
key End
key Enter
expect-at 1 14 4
click-text    Up   
click-text    Up   
expect-at 1 14 1
expect-not    Up   
$leave
END
run_vod 0 browse.vod
cmp -s DEMO.kvv stored.kvv || fail "browsing changed the damaged file"

script delete.vod <<END
$open_items
click-text   Down  
expect-at 5 6 Two
click-text  Delete 
key Tab
key Enter
expect-at 1 14 4
expect-at 5 6 Four
click-text    Up   
expect-at 1 14 1
$leave
END
run_vod 0 delete.vod
cmp -s DEMO.kvv want.kvv || fail "deleting in the damaged file: $(od -An -tx1 -v DEMO.kvv | sed -n 15,16p)"

# The pick list cannot grow its number array for the third item (12
# bytes): the out-of-memory dialog, then the list of the two before it.
cp stored.kvv DEMO.kvv
script memory.vod <<END
$open_items
click-text  Search 
expect Insufficent memory to execute requested
key Esc
expect-at 2 19 One
expect-at 3 19 Two
expect-not Four
key Down
key Enter
expect-at 1 14 2
$leave
END
VOD_FAIL_ALLOC=size:12 run_vod 0 memory.vod
cmp -s DEMO.kvv stored.kvv || fail "the pick list changed the file"
