# The Called Items list and its scroll bar once there are more called items
# than rows. Items added in add mode count at once: the bar's thumb stands
# at the bottom while the free slot is on the last row, and back in the
# editor PgDn puts it where the count says; End puts the last item on the
# last row and the thumb at the bottom. On a list of all 35 called items
# PgDn stops where End does, the 35th item on the last row: there is no
# slot after it to show.
source "$VOD_E2E_DIR/hierarchy_lib.sh"

digits=123456789abcdefghijklmnopqrstuvwxyz
# thumb SCREEN ROWS: where the thumb of the Called Items bar stands on its
# track, counted from 0 at the top ("none" when the bar is not as drawn).
thumb() {
    python3 - "$1" "$2" <<'PY'
import sys
rows = open(sys.argv[1], encoding="utf-8").read().split("\n")
r = int(sys.argv[2])
top, bottom = r // 2 + 3, r // 2 + min(r // 2 - 2, 19)
track = [rows[i][78] for i in range(top + 1, bottom)]
ok = rows[top][78] == "▲" and rows[bottom][78] == "▼" and track.count(" ") == 1
print(track.index(" ") if ok and track.count("▒") == len(track) - 1 else "none")
PY
}
expect_thumb() {
    local got
    got=$(thumb "$1" "$2")
    [ "$got" = "$3" ] || fail "$4: the thumb stands at $got, not at $3"
}

# 25 rows: 7 rows a list (rows 15 to 21, text at column 43), a track of 6
# cells. 15 menus, then 5 items added: 20 called items.
{ item 1 A.PCX Alpha; item 2 B.PCX Beta; } > DEMO.kvv
for i in $(seq 0 14); do node "${digits:$i:1}" 0 "Menu $((i + 1))"; done > DEMO.kvh
{
    echo "$(to_main_menu DEMO)"
    echo "click-text Item Hierarchy"
    echo "click-text   Add   "
    for i in 1 2 3 4 5; do
        echo "click-cell 3 10"
        echo "click-text Continue"
    done
    echo "expect-at 20 43 Alpha"
    echo "screen added.txt"
    echo "key Esc"
    echo "expect-not mode: add"
    echo "key Tab"
    echo "key Home"
    echo "screen home.txt"
    echo "key PgDn"
    echo "expect-at 15 43 Menu 8"
    echo "screen pgdn.txt"
    echo "key End"
    echo "expect-at 15 43 Menu 14"
    echo "expect-at 21 43 Alpha"
    echo "screen end.txt"
    echo "key Esc"
    echo "$end_from_main_menu"
} > added.vod
run_vod 0 added.vod --rows 25
# 20 called items on 7 rows: a range of 13, the thumb at position * 5 / 13.
expect_thumb added.txt 25 5 "after adding, the free slot on the last row"
expect_thumb home.txt 25 0 "Home"
expect_thumb pgdn.txt 25 2 "PgDn from the top (slots 7 to 13)"
expect_thumb end.txt 25 5 "End"
check_files DEMO

# All 35 called items, at 25 and 60 rows: PgDn to the end shows slots 28
# to 34 (16 rows: 19 to 34), as End does, and once more changes nothing.
for i in $(seq 0 34); do node "${digits:$i:1}" 0 "Menu $((i + 1))"; done > DEMO.kvh
item 1 A.PCX Alpha > DEMO.kvv
for rows in 25 60; do
    first=$((rows / 2 + 3))
    w=$((rows / 2 - 2 < 19 ? rows / 2 - 5 : 16))
    {
        echo "$(to_main_menu DEMO)"
        echo "click-text Item Hierarchy"
        echo "key Tab"
        echo "key PgDn $((35 / w + 1))"
        echo "expect-at $first 43 Menu $((36 - w))"
        echo "expect-at $((first + w - 1)) 43 Menu 35"
        echo "screen pgdn$rows.txt"
        echo "key PgDn"
        echo "expect-at $first 43 Menu $((36 - w))"
        echo "key Home"
        echo "key End"
        echo "expect-at $first 43 Menu $((36 - w))"
        echo "expect-at $((first + w - 1)) 43 Menu 35"
        echo "key Esc"
        echo "$end_from_main_menu"
    } > full$rows.vod
    run_vod 0 "full$rows.vod" --rows "$rows"
    expect_thumb "pgdn$rows.txt" "$rows" $((rows == 25 ? 5 : 14)) "PgDn to the end of 35 items at $rows rows"
done
rm -f ./*.txt
