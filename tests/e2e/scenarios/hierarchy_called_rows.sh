# The Called Items rows as the pointer and the Alt key reach them.
# - A click on the last visible row (the 7th at 25 rows, the 16th at 43
#   and 60) selects it: in the editor " Down " then goes into that node,
#   in change mode the menu there opens at once.
# - Change mode with exactly one called item: Alt from the item list moves
#   to it and selects it, so that " Down " goes into it.
# Nothing is written.
source "$VOD_E2E_DIR/hierarchy_lib.sh"

digits=123456789abcdefghijklmnopqrstuvwxyz
item 1 A.PCX Alpha refs=1 > DEMO.kvv
for i in $(seq 1 20); do node "${digits:$((i - 1)):1}" 0 "$(printf 'M%02d' "$i")"; done > DEMO.kvh
cp DEMO.kvv want.kvv
cp DEMO.kvh want.kvh

# rows  W (visible Called Items rows)
cases="25 7
43 16
60 16"
while read -r rows w; do
    half=$((rows / 2))
    last=$((half + 3 + w - 1))
    name=$(printf 'M%02d' "$w")
    script last_row.vod <<END
$open_hierarchy
click-cell $last 45
click-text   Down  
expect-at $((half + 4)) 3 $name
click-text   Up   
click-text  Change 
click-cell $last 45
expect Menu Definition
expect-at $((half - 2)) 6 $name
key Esc
key Esc
expect-not mode: change
key Esc
$end_from_main_menu
END
    run_vod 0 last_row.vod --rows "$rows"
    same_bytes DEMO.kvh want.kvh "a click on the last row at $rows rows"
    same_bytes DEMO.kvv want.kvv "a click on the last row at $rows rows"
done <<< "$cases"

# One called item, a viewable item node (selecting it opens nothing).
{ item 1 A.PCX Alpha refs=1; item 2 B.PCX Beta; } > DEMO.kvv
node 1 1 "VIEWABLE ITEM" > DEMO.kvh
cp DEMO.kvv want.kvv
cp DEMO.kvh want.kvh
script alt.vod <<END
$open_hierarchy
click-text  Change 
key Tab
key Alt
key Tab
click-text   Down  
expect-not Select a called item.
expect-at 34 3 Alpha
expect-at 0 67 mode: change
key Esc
key Esc
$end_from_main_menu
END
run_vod 0 alt.vod
same_bytes DEMO.kvh want.kvh "Alt to the one called item"
same_bytes DEMO.kvv want.kvv "Alt to the one called item"
rm -f last_row.vod alt.vod want.kvv want.kvh
