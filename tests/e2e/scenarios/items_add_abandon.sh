# Leaving the add editor with entries that would be lost asks first: in
# state 0 only with a button text typed, in state 10 only with an icon path,
# in every other state always. " Escape " (or Enter) in the confirmation
# goes back to the form; "Continue" leaves and nothing is written.
source "$VOD_E2E_DIR/items_lib.sh"

script abandon.vod <<END
type DEMO
key Tab
key Left
key Enter
key Enter
# state 1 always asks; " Escape " returns to the form and its bar
type Draft
key Enter
key Esc
expect-at 29 23 Additions or changes have been made.
expect-at 30 23 Press CONTINUE to abandon changes.
expect-at 31 23 Press ESCAPE to return to previous screen.
click-text Escape
expect-not Additions or changes have been made.
expect-at 5 6 Draft
expect-at 8 6 Item path\filename:
screen back.txt
# Enter in the confirmation stays as well
click-text Escape
expect Additions or changes have been made.
key Enter
expect-at 5 6 Draft
key Esc
click-text Continue
expect Main Menu
expect-not Draft
# state 0 with a button text typed but not entered asks
key Enter
expect-not Draft
type Typed
key Esc
expect Additions or changes have been made.
click-text Continue
expect Main Menu
# state 10 asks only with an icon path
key Enter
key Enter
expect-at 4 6 Button icon path\filename:
key Esc
expect Main Menu
expect-not Additions or changes have been made.
key Enter
key Enter
type ICON.PCX
key Esc
expect Additions or changes have been made.
click-text Continue
$end_from_main_menu
END
run_vod 0 abandon.vod
assert_bar back.txt 60 "  Undo  " " Escape "
assert_file_size DEMO.kvv 0
