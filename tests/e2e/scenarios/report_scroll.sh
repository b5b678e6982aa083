# A report viewed from the browse screen's "  View  " and scrolled by every
# command: the cursor keys, PgDn/PgUp, Ctrl+Right/Ctrl+Left, Home and End,
# and the four arrow areas on the ends of the scroll bars; at 60 and at 25
# rows, from the first line and from a report starting line; up through a
# line longer than the window shows what down showed. Viewing changes
# nothing in the item file.

source "$VOD_E2E_DIR/items_lib.sh"

# Line k: "Line 00k " and a ruler to column 150 ("." with "+" at every 5th
# index and the tens digit at every 10th), so every cell tells its index.
ruler_line() {
    awk -v n="$1" 'BEGIN {
        s = sprintf("Line %03d ", n)
        for (k = 9; k < 150; k++) s = s (k % 10 == 0 ? int(k / 10) % 10 : (k % 5 == 0 ? "+" : "."))
        print s }'
}
for i in $(seq 1 120); do ruler_line "$i"; done > REPORT.TXT
# The 8 characters shown first when the first character is index H.
from() { ruler_line 1 | cut -c $(( $1 + 1 ))-$(( $1 + 8 )); }

# A line of 200 characters: display lines 2 (160 A) and 3 (40 B).
{
    echo "Line 001"
    printf 'A%.0s' $(seq 1 160)
    printf 'B%.0s' $(seq 1 40)
    echo
    for i in $(seq 3 60); do printf 'Line %03d\n' "$i"; done
} > LONG.TXT
a76=$(printf 'A%.0s' $(seq 1 76))
b40=$(printf 'B%.0s' $(seq 1 40))

{
    item_rec 1 REPORT.TXT Report "" "" "" 0
    item_rec 2 REPORT.TXT Later "" "" "" 30
    item_rec 3 report.txt Beyond "" "" "" 500
    item_rec 4 LONG.TXT Long "" "" "" 4
} > DEMO.kvv
cp DEMO.kvv stored.kvv

open_browse="$open_items
expect-at 5 6 Report"

script rows60.vod <<END
$open_browse
click-text   View  
expect REPORT.TXT
expect-at 2 1 Line 001
expect-at 55 1 Line 054
expect-at 58 70  Escape 
key Down
expect-at 2 1 Line 002
expect-at 55 1 Line 055
key Up
expect-at 2 1 Line 001
# At the top, line up changes nothing.
key Up
expect-at 2 1 Line 001
expect-at 3 1 Line 002
key PgDn
expect-at 2 1 Line 052
expect-at 55 1 Line 105
key PgDn
expect-at 2 1 Line 067
expect-at 55 1 Line 120
# At the end, neither page down nor line down moves.
key PgDn
key Down
expect-at 2 1 Line 067
expect-at 55 1 Line 120
key PgUp
expect-at 2 1 Line 016
key PgUp
expect-at 2 1 Line 001
key End
expect-at 2 1 Line 067
expect-at 55 1 Line 120
key Home
expect-at 2 1 Line 001
expect-at 55 1 Line 054
key Right
expect-at 2 1 $(from 1)
key Left
expect-at 2 1 Line 001
key Left
expect-at 2 1 Line 001
key Ctrl+Right
expect-at 2 1 $(from 38)
key Ctrl+Right
expect-at 2 1 $(from 76)
# The last step stops at 161 - w = 84.
key Ctrl+Right
expect-at 2 1 $(from 84)
expect-at 2 57 4....+....
key Right
expect-at 2 1 $(from 84)
key Ctrl+Left
expect-at 2 1 $(from 46)
key Ctrl+Left
expect-at 2 1 $(from 8)
key Ctrl+Left
expect-at 2 1 Line 001
# After End, the columns start again from the first.
key Ctrl+Right
key End
expect-at 2 1 Line 067
key Right
expect-at 2 1 ine 067
key Home
# The arrow areas: bottom and top of the vertical bar page, the ends of
# the horizontal bar move by half a page.
click-cell 55 78
expect-at 2 1 Line 052
click-cell 2 78
expect-at 2 1 Line 001
click-cell 56 79
expect-at 2 1 $(from 38)
click-cell 56 0
expect-at 2 1 Line 001
click-text  Escape 
expect-at 58 30   View  
expect-not Line 001
$leave
END
run_vod 0 rows60.vod

script rows25.vod <<END
$open_browse
click-text   View  
expect-at 2 1 Line 001
expect-at 20 1 Line 019
expect-at 23 70  Escape 
key PgDn
expect-at 2 1 Line 017
expect-at 20 1 Line 035
key End
expect-at 2 1 Line 102
expect-at 20 1 Line 120
key PgUp
expect-at 2 1 Line 086
key Up
expect-at 2 1 Line 085
key Down
key Down
expect-at 2 1 Line 087
click-cell 20 78
expect-at 2 1 Line 102
click-cell 2 78
expect-at 2 1 Line 086
click-cell 21 79
expect-at 2 1 $(from 38)
key Home
expect-at 2 1 Line 001
# Tab puts the focus on the button row; the report still scrolls.
key Tab
key Down
expect-at 2 1 Line 002
key Enter
expect-at 23 30   View  
$leave
END
run_vod 0 rows25.vod --rows 25

# The report starting line: 30 starts there, 500 shows the last page.
script start_line.vod <<END
$open_browse
click-text   Down  
expect-at 5 6 Later
click-text   View  
expect-at 2 1 Line 030
key Up
expect-at 2 1 Line 029
key Esc
click-text   Down  
expect-at 5 6 Beyond
click-text   View  
expect report.txt
expect-at 2 1 Line 067
expect-at 55 1 Line 120
key Esc
$leave
END
run_vod 0 start_line.vod

# Up through a long line shows the pieces down showed, and no blank line.
script long_line.vod <<END
$open_browse
click-text   Down  
click-text   Down  
click-text   Down  
expect-at 5 6 Long
click-text   View  
expect-at 2 1 Line 003
key Up
expect-at 2 1 $b40
expect-at 3 1 Line 003
key Up
expect-at 2 1 $a76
expect-at 3 1 $b40
expect-at 4 1 Line 003
key Up
expect-at 2 1 Line 001
expect-at 3 1 $a76
key Down
key Down
expect-at 2 1 $b40
expect-at 3 1 Line 003
key End
key Home
expect-at 2 1 Line 001
expect-at 3 1 $a76
expect-at 4 1 $b40
expect-at 5 1 Line 003
key Esc
$leave
END
run_vod 0 long_line.vod

cmp -s DEMO.kvv stored.kvv || fail "viewing a report changed the item file"
