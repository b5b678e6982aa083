# Pictures that cannot be shown, viewed from the browse screen: a missing
# file gives the access box, which Enter does not close; a file cut short in
# its header gives the read dialog; each of the viewer's three blocks (the
# work block, the saved right-edge column, the strip under the button row)
# can fail and gives the out-of-memory dialog. Every time the item comes
# back and nothing is written. Block sizes at 60 rows: the work block of a
# 300 x 200 picture 4 x 200 x 38 + 38 + 800 = 31238 bytes, its column
# 4 x 200 x 2 = 1600, the strip 16 x 80 x 4 = 5120.

source "$VOD_E2E_DIR/items_lib.sh"
pcx_tool=$VOD_TOOLS_DIR/pcx_tool
"$pcx_tool" CHART.PCX 300 200 rows
"$pcx_tool" CUT.PCX 300 200 rows --cut 100
{
    item_rec 1 GONE.PCX Gone "" "" "" 0
    item_rec 2 CUT.PCX Cut "" "" "" 0
    item_rec 3 CHART.PCX Chart "" "" "" 0
} > DEMO.kvv
cp DEMO.kvv stored.kvv

open_browse="$open_items
expect-at 5 6 Gone"

script errors.vod <<END
$open_browse
click-text   View  
$access_box
expect-not Unable to access the specified item.
expect-at 5 6 Gone
click-text   Down  
expect-at 5 6 Cut
click-text   View  
expect Unable to read .PCX file.
key Enter
expect-not Unable to read .PCX file.
expect-at 5 6 Cut
$leave
END
run_vod 0 errors.vod

for size in 31238 1600 5120; do
    script oom$size.vod <<END
$open_browse
click-text   Down  
click-text   Down  
expect-at 5 6 Chart
click-text   View  
expect Insufficent memory to execute requested
expect action.
expect-not Item number:
key Esc
expect-at 5 6 Chart
expect-at 1 14 3
$leave
END
    VOD_FAIL_ALLOC=size:$size run_vod 0 oom$size.vod
done
cmp -s DEMO.kvv stored.kvv || fail "viewing changed DEMO.kvv"
