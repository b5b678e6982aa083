# "Continue" refuses an item without its button text, icon path or item
# name: the message names what is missing, nothing is written, and the
# missing field takes the keyboard. The item path is not checked. Without
# memory for its image buffer the editor does not open.
source "$VOD_E2E_DIR/items_lib.sh"

script refusals.vod <<END
type DEMO
key Tab
key Left
key Enter
key Enter
# a text-button item whose button text was erased after it was revealed
type Gone
key Enter
type T.PCX
key Enter
key Enter
key Enter
key Home
key Backspace 4
click-text Continue
expect-at 29 23 Enter button text.
expect-at 31 23 (Press ESCAPE to continue.)
key Esc
expect-not Enter button text.
expect-at 1 14 1
screen text_refused.txt
type Back
click-text Continue
expect-at 1 14 2
# an icon-button item: first without icon path, then without item name
key Enter
type I.PCX
key Enter
type P.PCX
key Enter
type N
key Enter
key Enter
key Enter
key Home
key Backspace 5
click-text Continue
expect-at 29 23 Enter icon path\filename.
key Enter
expect-at 1 14 2
screen icon_refused.txt
type J.PCX
key Down 2
key Backspace
click-text Continue
expect-at 29 23 Enter item name.
key Esc
type M
click-text Continue
expect-at 1 14 3
# the item path may be erased: the item is saved without one
type NoPath
key Enter
type GONE.PCX
key Enter
key Enter
key Enter
key Up 2
key Backspace 8
click-text Continue
expect-not Enter
expect-at 1 14 4
$leave
END
run_vod 0 refusals.vod
assert_bar text_refused.txt 60 "Continue" "  View  " "  Undo  " " Escape "
assert_bar icon_refused.txt 60 "Continue" "  View  " "  Undo  " " Escape "
assert_file_hex DEMO.kvv "$(item_record 1 T.PCX Back "" "" "" 0)$(item_record 2 P.PCX "" J.PCX M "" 0)$(item_record 3 "" NoPath "" "" "" 0)"

# No memory for the editor's image buffer ((80 - 10) x 4 x 32 bytes): the
# message, and the main menu again with nothing drawn or written.
script no_memory.vod <<'END'
type NOMEM
key Tab
key Left
key Enter
key Enter
expect Insufficent memory to execute requested
key Esc
expect Main Menu
expect-not mode: add
key Esc
key Right
key Enter
END
VOD_FAIL_ALLOC=size:8960#1 run_vod 0 no_memory.vod
assert_file_size NOMEM.kvv 0

# A message box without memory: the out-of-memory message instead, and the
# form stays as it was.
script no_box.vod <<END
type NOBOX
key Tab
key Left
key Enter
key Enter
type X
key Enter
type X.PCX
key Enter
key Enter
key Enter
key Home
key Backspace
click-text Continue
expect Insufficent memory to execute requested
expect-not Enter button text.
key Esc
expect-at 9 6 X.PCX
key Esc
click-text Continue
$end_from_main_menu
END
VOD_FAIL_ALLOC=size:12096#1 run_vod 0 no_box.vod
assert_file_size NOBOX.kvv 0
