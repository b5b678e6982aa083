# "  View  " shows the item being entered (here a report) and brings the
# form back with its entries; " Search " appears once an item is stored and
# hands a picked item to the browse screen: from the main menu by opening
# it, from the browse screen's " Add " by returning to it.
source "$VOD_E2E_DIR/items_lib.sh"
printf 'First line of notes\r\nSecond line\r\n' > NOTES.TXT

script view.vod <<END
type DEMO
key Tab
key Left
key Enter
key Enter
type Notes
key Enter
type NOTES.TXT
key Enter
# "  View  " on the bar (row 58, columns 50 to 57)
click-cell 58 53
expect NOTES.TXT
expect First line of notes
expect-not Button text:
key Esc
expect-at 0 67 mode: add
expect-at 1 14 1
expect-at 5 6 Notes
expect-at 9 6 NOTES.TXT
expect-at 12 6 Actuation character:
screen after_view.txt
type N
key Enter
key Enter
click-text Continue
expect-at 1 14 2
# the pick list left with Esc: nothing is picked, the form goes on
click-text Search
expect  Viewable Items
expect Notes
key Esc
expect-not  Viewable Items
screen after_pick.txt
type Second
key Enter
type SECOND.PCX
key Enter
key Enter
key Enter
click-text Continue
expect-at 1 14 3
# picking from the editor opened by the main menu opens the browse screen
click-text Search
key Enter
expect-not mode: add
expect-at 1 14 1
expect-at 5 6 Notes
# the browse screen's " Add ", then " Search " and the second item: back
# on the browse screen, which shows it
click-text Add
expect-at 0 67 mode: add
expect-at 1 14 3
click-text Search
key Down
key Enter
expect-not mode: add
expect-at 1 14 2
expect-at 5 6 Second
$leave
END
run_vod 0 view.vod
assert_bar after_view.txt 60 "  View  " "  Undo  " " Escape "
assert_bar after_pick.txt 60 " Search " " Escape "
assert_file_hex DEMO.kvv "$(item_record 1 NOTES.TXT Notes "" "" N 0)$(item_record 2 SECOND.PCX Second "" "" "" 0)"
