# " Add " on the browse screen: the add editor opens with the next number;
# back from it with nothing picked the browse screen shows the first live
# item and knows the items added meanwhile; an item picked with " Search "
# in the add editor is shown by the browse screen. " Search " in the change
# editor loads the picked item there.

source "$VOD_E2E_DIR/items_lib.sh"

stored() {
    item_rec 1 A.TXT Alpha "" "" "" 0 0 0
    item_rec 2 B.TXT Beta "" "" "" 0 0 64
    item_rec 3 C.PCX "" ICON3.PCX Gamma "" 0 0 0
    item_rec 4 D.TXT Delta "" "" "" 0 0 0
    item_rec 5 E.TXT Epsilon "" "" "" 0 0 64
}
stored > DEMO.kvv
{ stored; item_rec 6 N.TXT New "" "" "" 0 0 0; } > want.kvv

script add.vod <<END
$open_items
click-text   Down  
expect-at 1 14 3
click-text   Add   
expect-at 0 67 mode: add
expect-at 1 14 6
key Esc
expect-not mode: add
expect-at 1 14 1
expect-at 5 6 Alpha
click-text   Add   
type New
key Enter
type N.TXT
key Enter
key Enter
key Enter
click-text Continue
expect-at 1 14 7
key Esc
expect-at 1 14 1
click-text   Down  
click-text   Down  
click-text   Down  
expect-at 1 14 6
expect-at 5 6 New
expect-not   Down  
click-text   Add   
click-text  Search 
expect-at 5 19 New
key Down
key Enter
expect-not mode: add
expect-at 1 14 3
expect-at 13 6 Gamma
click-text  Change 
click-text  Search 
key Down 2
key Enter
expect-at 0 67 mode: change 
expect-at 1 14 4
expect-at 5 6 Delta
expect-at 58 0    Up   
click-text  Search 
key Esc
expect-at 1 14 4
key Esc
expect-not mode: change
expect-at 1 14 4
$leave
END
run_vod 0 add.vod
cmp -s DEMO.kvv want.kvv || fail "the item file after adding from the browse screen"
