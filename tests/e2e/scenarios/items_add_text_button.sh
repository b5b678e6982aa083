# The add editor on a new application: a text-button item is revealed field
# by field through states 0, 1, 2, 5 and 9 and appended as item 1; the form
# starts again empty for item 2, which is saved from the bar by the keyboard.
# Undo throws entries away; Esc on an empty first form leaves at once.
skip_cross_file_check=1  # an item file cut short is part of the test
source "$VOD_E2E_DIR/items_lib.sh"

script add.vod <<END
$open_items
# state 0: one field; no " Search " while the file has no live item
expect-at 0 1 Application ID:
expect-at 0 17 DEMO
expect-at 0 67 mode: add
expect-at 1 1 Item number:
expect-at 1 14 1
expect-at 2 30  Viewable Item File
expect-at 4 6 Button text:
expect-not Item path\filename:
screen state0.txt
type City lights
key Enter
# state 1
expect-at 8 6 Item path\filename:
expect-not Actuation character:
screen state1.txt
type CITY.PCX
key Enter
# state 2
expect-at 12 6 Actuation character:
expect-not Report starting line:
screen state2.txt
type C
key Enter
# state 5
expect-at 16 6 Report starting line:
screen state5.txt
type   -12abc
key Enter
# state 9: complete
screen state9.txt
snapshot text_complete.png
click-text Continue
# item 1 is stored; the form is empty again and shows the next number
expect-at 1 14 2
expect-at 4 6 Button text:
expect-not City lights
expect-not Item path\filename:
screen after_save.txt
# Undo in state 2 throws the entries away and keeps the number
type Lost
key Enter
type LOST.PCX
key Enter
click-text Undo
expect-not Lost
expect-not Item path\filename:
expect-at 1 14 2
# item 2 without actuation character and report line, saved from the bar:
# Tab, then Left to "Continue" (the focus starts on " Escape ")
type Harbour
key Enter
type REPORT.TXT
key Enter
key Enter
key Enter
key Tab
key Left 3
key Enter
expect-at 1 14 3
expect-not Harbour
# nothing typed: Esc leaves without asking
key Esc
expect Main Menu
expect-not Additions or changes have been made.
key Esc
key Right
key Enter
END
run_vod 0 add.vod
assert_bar state0.txt 60 " Escape "
assert_bar state1.txt 60 "  Undo  " " Escape "
assert_bar state2.txt 60 "  View  " "  Undo  " " Escape "
assert_bar state5.txt 60 "  View  " "  Undo  " " Escape "
assert_bar state9.txt 60 "Continue" "  View  " "  Undo  " " Escape "
assert_bar after_save.txt 60 " Search " " Escape "
assert_file_hex DEMO.kvv "$(item_record 1 CITY.PCX "City lights" "" "" C -12)$(item_record 2 REPORT.TXT Harbour "" "" "" 0)"

# An item file that ends in a partial record: nothing is appended (the new
# record could not land on a record boundary) and the entries stay.
printf 'partial' > CUT.kvv
script cut.vod <<END
type CUT
key Tab
key Left
key Enter
key Enter
expect-at 1 14 1
type Kept
key Enter
type KEPT.PCX
key Enter
key Enter
key Enter
click-text Continue
expect Unable to write viewable item file
key Esc
expect-at 5 6 Kept
expect-at 1 14 1
key Esc
expect Additions or changes have been made.
click-text Continue
$end_from_main_menu
END
run_vod 0 cut.vod
assert_file_hex CUT.kvv 7061727469616c
