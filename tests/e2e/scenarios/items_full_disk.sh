# A disk that fills up part-way through a record: the add shows "Unable to
# write viewable item file", the file keeps its 17 whole records (no piece
# of the 18th stays), and once there is room again the same add goes
# through as item 18. The full disk is a limit on the file size (4 KB):
# the 18th record would end at byte 4104, so the kernel takes 220 of its
# bytes and refuses the rest.

source "$VOD_E2E_DIR/items_lib.sh"
for n in $(seq 1 17); do item_rec "$n" "R$n.TXT" "Item $n" "" "" "" 0; done > DEMO.kvv
cp DEMO.kvv stored.kvv
assert_file_size DEMO.kvv 3876

add_harbour="$open_items
click-text   Add   
expect-at 1 14 18
type Harbour
key Enter
type HARBOUR.TXT
key Enter
key Enter
key Enter
click-text Continue"

script full.vod <<END
$add_harbour
expect Unable to write viewable item file
expect information.
key Esc
expect-at 1 14 18
expect Harbour
key Esc
expect Additions or changes have been made.
click-text Continue
$leave
END
(
    # Past the limit a write fails with EFBIG instead of the signal.
    trap '' XFSZ
    ulimit -f 4
    run_vod 0 full.vod
)
cmp -s DEMO.kvv stored.kvv || fail "the item file is not its 17 records: $(stat -c %s DEMO.kvv) bytes"

script room.vod <<END
$add_harbour
expect-not Unable to write
expect-at 1 14 19
key Esc
$leave
END
run_vod 0 room.vod
{ cat stored.kvv; item_rec 18 HARBOUR.TXT Harbour "" "" "" 0; } > want.kvv
cmp -s DEMO.kvv want.kvv || fail "the add after the full disk is not item 18"
