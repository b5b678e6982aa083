# The flags byte belongs to the deleted bit (40h) only where a write sets it:
# the other bits of a record are kept by a change and by a deletion, so a
# record holding 01h holds 41h once deleted.

source "$VOD_E2E_DIR/items_lib.sh"
{
    item_rec 1 A.TXT Alpha "" "" "" 0 0 1
    item_rec 2 B.TXT Beta "" "" "" 0 0 129
} > DEMO.kvv
{
    item_rec 1 A.TXT AlphaX "" "" "" 0 0 1
    item_rec 2 B.TXT Beta "" "" "" 0 0 193
} > want.kvv

script flags.vod <<END
$open_items
click-text  Change 
click-cell 5 20
type X
key Enter
click-text   Save  
expect-at 58 20  Search 
key Esc
expect-at 5 6 AlphaX
click-text   Down  
expect-at 5 6 Beta
click-text  Delete 
click-text   Yes   
expect-at 5 6 AlphaX
$leave
END
run_vod 0 flags.vod
cmp -s DEMO.kvv want.kvv ||
    fail "flags: got $(od -An -tx1 -j 226 -N 1 DEMO.kvv) and $(od -An -tx1 -j 454 -N 1 DEMO.kvv)"
