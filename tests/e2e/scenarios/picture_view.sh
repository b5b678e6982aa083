# Pictures viewed from the browse screen's "  View  ", at 60 and at 25 rows:
# a 640 x 480 picture in its own palette (its path ends in ".pcx" in lower
# case), a picture narrower than the screen whose right side stays as the
# screen was (black: the viewer clears to colour 0), shown in the default
# palette because its path says ".PCX"; both named by DOS paths with
# backslashes in another case than the files. The picture shows with a
# single " Escape " button; Escape and the button come back to the item.
# Viewing writes nothing.

source "$VOD_E2E_DIR/items_lib.sh"
pcx_tool=$VOD_TOOLS_DIR/pcx_tool
mkdir -p Pics
"$pcx_tool" Pics/City.PCX 640 480 bands --palette warm
"$pcx_tool" CHART.pcx 300 200 rows --pad-ones
{
    item_rec 1 'PICS\city.pcx' City "" "" c 0
    item_rec 2 'chart.PCX' Chart "" "" h 0
} > DEMO.kvv
cp DEMO.kvv stored.kvv

# The colour of a pixel of a snapshot, as "R G B" (netpbm reads the PNG).
have_netpbm=0
command -v pngtopnm > /dev/null && command -v pamcut > /dev/null && have_netpbm=1
pixel() {
    pngtopnm "$1" | pamcut -left "$2" -top "$3" -width 1 -height 1 | pnmtoplainpnm |
        tail -n +4 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}
expect_pixel() {
    [ "$have_netpbm" = 1 ] || return 0
    local got
    got=$(pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$1 at ($2, $3): got '$got', expected '$4'"
}

for rows in 60 25; do
    bar=$((rows - 2))
    script view$rows.vod <<END
$open_items
expect-at 5 6 City
click-text   View  
expect-at $bar 70  Escape 
expect-not Item number:
snapshot city_$rows.png
key Up
key Down
key Enter
expect-at $bar 70  Escape 
key Esc
expect-at 1 1 Item number:
expect-at 5 6 City
click-text   Down  
expect-at 5 6 Chart
click-text   View  
expect-at $bar 70  Escape 
snapshot chart_$rows.png
click-cell $bar 74
expect-at 5 6 Chart
expect-at 1 14 2
$leave
END
    run_vod 0 view$rows.vod --rows $rows
    cmp -s DEMO.kvv stored.kvv || fail "viewing changed DEMO.kvv"
    [ -s city_$rows.png ] && [ -s chart_$rows.png ] || fail "no snapshots at $rows rows"

    # The bands of City: colour k from x = 40k. In the warm palette colour 2
    # shows red and colour 12 yellow (green and light red by default).
    expect_pixel city_$rows.png 100 50 "255 0 0"
    expect_pixel city_$rows.png 500 50 "255 255 0"
    # Chart's rows of colour in the default palette (colour 15 at the
    # bottom); beyond its 300 pixels, the 4 padding pixels the file sets
    # included, the cleared screen.
    expect_pixel chart_$rows.png 10 2 "0 0 0"
    expect_pixel chart_$rows.png 10 190 "255 255 255"
    expect_pixel chart_$rows.png 299 190 "255 255 255"
    expect_pixel chart_$rows.png 300 190 "0 0 0"
    expect_pixel chart_$rows.png 303 190 "0 0 0"
done
