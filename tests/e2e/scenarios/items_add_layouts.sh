# The add editor's two layouts: Enter on an empty first field switches
# between them in every progress state (0 and 10, 1 and 11, 2 and 13, 12 to
# 1, 5 and 16, 9 and 19), relabelling, opening and closing panels; texts of
# the other layout stay in the record until the item is saved, and an
# icon-button item is saved with an empty button text.
source "$VOD_E2E_DIR/items_lib.sh"

script layouts.vod <<END
type DEMO
key Tab
key Left
key Enter
key Enter
# 0 -> 10 -> 0
key Enter
expect-at 4 6 Button icon path\filename:
expect-not Button text:
screen s10.txt
key Enter
expect-at 4 6 Button text:
expect-not Button icon path\filename:
screen s0.txt
# a complete text-button form, then 9 -> 19
type Btn
key Enter
type PIC.PCX
key Enter
type x
key Enter
type   -12abc
key Enter
key Home
key Backspace 3
key Enter
expect-at 4 6 Button icon path\filename:
expect-at 8 6 Item path\filename:
expect-at 9 6 PIC.PCX
expect-at 12 6 Item name:
expect-at 16 6 Actuation character:
expect-at 17 6 x
expect-at 20 6 Report starting line:
expect-at 21 6 -12
expect-not abc
screen s19.txt
snapshot icon_complete.png
# the item name typed here is hidden by 19 -> 9 and back by 9 -> 19
key Down 2
type Name1
key Enter
key Home
key Enter
expect-at 4 6 Button text:
expect-at 12 6 Actuation character:
expect-at 13 6 x
expect-at 16 6 Report starting line:
expect-at 17 6 -12
expect-not Name1
expect-not Item name:
screen s9.txt
key Enter
expect-at 12 6 Item name:
expect-at 13 6 Name1
type ICON.PCX
key Enter
click-text Continue
# saved: the form starts again in the text-button layout
expect-at 1 14 2
expect-at 4 6 Button text:
expect-not Name1
expect-not ICON.PCX
expect-not Item path\filename:
# 10 -> 11 -> 1
key Enter
type I2.PCX
key Enter
screen s11.txt
key Home
key Backspace 6
key Enter
expect-at 4 6 Button text:
expect-at 8 6 Item path\filename:
screen s1.txt
# Down on field 2 in state 1 stays there: field 3 is not shown
key Down
key Down
type P2.PCX
expect-at 9 6 P2.PCX
expect-not Actuation character:
# 1 -> 11 -> 12 -> 1: the third panel closes
key Home
key Enter
expect-at 4 6 Button icon path\filename:
expect-at 9 6 P2.PCX
expect-not Item name:
key Down
key Enter
expect-at 12 6 Item name:
screen s12.txt
key Home
key Enter
expect-at 4 6 Button text:
expect-not Item name:
expect-not Actuation character:
screen s1b.txt
# the actuation character has to be revealed again: 1 -> 2
type B2
key Enter
key Enter
expect-at 12 6 Actuation character:
# 2 -> 13 -> 2
key Home
key Backspace 2
key Enter
expect-at 4 6 Button icon path\filename:
expect-at 12 6 Item name:
expect-at 16 6 Actuation character:
expect-not Report starting line:
screen s13.txt
key Enter
expect-at 12 6 Actuation character:
expect-not Item name:
expect-not Report starting line:
screen s2.txt
# End goes to the last shown field; 2 -> 5 -> 16 -> 5 -> 16
key End
key Enter
expect-at 16 6 Report starting line:
screen s5.txt
key Home
key Enter
expect-at 12 6 Item name:
expect-at 16 6 Actuation character:
expect-at 20 6 Report starting line:
screen s16.txt
key Enter
expect-at 16 6 Report starting line:
expect-not Item name:
key Enter
expect-at 20 6 Report starting line:
# End in state 16 reaches field 5; letters only give 0, shown as nothing
key End
type abc
key Enter
screen s19b.txt
key Home
key Enter
expect-at 16 6 Report starting line:
expect-not abc
key Esc
expect Additions or changes have been made.
click-text Continue
$end_from_main_menu
END
run_vod 0 layouts.vod
assert_bar s0.txt 60 " Escape "
assert_bar s10.txt 60 "  Undo  " " Escape "
assert_bar s19.txt 60 "Continue" "  View  " "  Undo  " " Escape "
assert_bar s9.txt 60 "Continue" "  View  " "  Undo  " " Escape "
assert_bar s11.txt 60 "  Undo  " " Escape "
assert_bar s1.txt 60 "  Undo  " " Escape "
assert_bar s12.txt 60 "  View  " "  Undo  " " Escape "
assert_bar s1b.txt 60 "  Undo  " " Escape "
assert_bar s13.txt 60 "  View  " "  Undo  " " Escape "
assert_bar s2.txt 60 "  View  " "  Undo  " " Escape "
assert_bar s5.txt 60 "  View  " "  Undo  " " Escape "
assert_bar s16.txt 60 "  View  " "  Undo  " " Escape "
assert_bar s19b.txt 60 "Continue" "  View  " "  Undo  " " Escape "
assert_file_hex DEMO.kvv "$(item_record 1 PIC.PCX "" ICON.PCX Name1 x -12)"
