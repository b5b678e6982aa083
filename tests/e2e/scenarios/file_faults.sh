# Every file dialog of the main menu, the item file and the viewer, reached
# by making one file operation fail (VOD_FAIL_FILE): the dialog's lines show
# where the designer meets the fault, the screen carries on, and the item
# file is as it was (or, for a failed write, whole records as they were).
# One case a row: the setting, the script up to the fault, the dialog's two
# lines, and what comes after the dialog.

source "$VOD_E2E_DIR/items_lib.sh"
"$VOD_TOOLS_DIR/pcx_tool" CITY.PCX 64 40 bands > /dev/null
printf 'first line\nsecond line\n' > NOTES.TXT
{
    item_rec 1 CITY.PCX City "" "" c 0
    item_rec 2 NOTES.TXT Notes "" "" n 0
} > DEMO.kvv
cp DEMO.kvv stored.kvv
{ printf '1'; head -c 339 /dev/zero; } > DEMO.kvh

press_escape='expect (Press ESCAPE to continue.)'
to_menu=$(printf 'type DEMO\nkey Tab\nkey Left\nkey Enter')
# After a dialog on opening the files: back in the ID box, then quit.
back_to_selection='expect Application ID:
expect-not Main Menu
key Right
key Enter'
# After a dialog in the main menu's scan: the menu opens.
menu_then_quit="expect Main Menu
$end_from_main_menu"
browse_then_quit="expect-at 5 6 City
$leave"
view_picture="$to_menu
key Enter
expect-at 5 6 City
click-text   View  "
view_report="$to_menu
key Enter
click-text   Down  
expect-at 5 6 Notes
click-text   View  "

n=0
# reaches SETTING STATUS BEFORE FIRST SECOND AFTER
reaches() {
    n=$((n + 1))
    script "case$n.vod" <<END
$2
expect-at 29 23 $3
expect-at 30 23 $4
$press_escape
key Esc
expect-not $3
$5
END
    cp stored.kvv DEMO.kvv
    VOD_FAIL_FILE=$1 run_vod 0 "case$n.vod"
    assert_err_contains "VOD_FAIL_FILE: "
    cmp -s DEMO.kvv stored.kvv || fail "$1: the item file changed"
}

# The main menu opening the three files, and closing them.
reaches item:open:1 "$to_menu" "Unable to access the viewable item" "file." "$back_to_selection"
reaches hierarchy:open:1 "$to_menu" "Unable to access the hierarchy file." " " \
    "$back_to_selection"
reaches application:open:1 "$to_menu" "Unable to access the application" "file." \
    "$back_to_selection"
reaches close:1 "$to_menu
expect Main Menu
key Esc" "Unable to close the application." "File specifications may be corrupt." \
    "expect Application ID:
key Right
key Enter"
# Its scan of the item file and of the hierarchy file.
reaches item:seek:1 "$to_menu" "Unable to access viewable item file" "information." \
    "$menu_then_quit"
reaches item:read:1 "$to_menu" "Unable to read viewable item file" "information." \
    "$menu_then_quit"
reaches hierarchy:seek:1 "$to_menu" "Unable to access hierarchy file" "information." \
    "$menu_then_quit"
reaches hierarchy:read:1 "$to_menu" "Unable to read hierarchy file" "information." \
    "$menu_then_quit"
# The browse screen re-opening the item file in "r+b": back to
# the main menu with nothing drawn; the stream that could not be re-opened
# is missing when the menu closes the three.
reaches item:open:2 "$to_menu
key Enter" "Unable to access the viewable item" "file." "expect Main Menu
expect-not Item number:
key Esc
expect Unable to close the application.
key Esc
expect Application ID:
key Right
key Enter"
# The browse screen's scan for the live items: back to the main menu, which
# still offers the items (a file that cannot be read is no empty file).
reaches item:read:2 "$to_menu
key Enter" "Unable to read viewable item file" "information." "expect Main Menu
expect-not Item number:
key Enter
$browse_then_quit"
# The picture viewer.
reaches picture:open:1 "$view_picture" "Unable to access the specified item." " " \
    "$browse_then_quit"
reaches picture:read:1 "$view_picture" "Unable to read .PCX file." " " "$browse_then_quit"
reaches picture:close:1 "$view_picture" "Unable to close .PCX file." " " \
    "expect-at 58 70  Escape 
expect-not Item number:
key Esc
$browse_then_quit"
# The report viewer: the fault shows once, the report stays.
reaches report:open:1 "$view_report" "Unable to access the specified item." " " \
    "expect-at 5 6 Notes
$leave"
reaches report:seek:1 "$view_report" "Unable to access report file." " " \
    "expect first line
key Esc
expect-at 5 6 Notes
$leave"
reaches report:read:1 "$view_report" "Unable to read report file." " " \
    "expect-at 58 70  Escape 
key Esc
expect-at 5 6 Notes
$leave"

# The add editor re-opening the item file in "a+b": no items, so
# " Viewable Item File " opens the add editor.
: > EMPTY.kvv
script add_reopen.vod <<END
type EMPTY
key Tab
key Left
key Enter
expect Main Menu
key Enter
expect Unable to access the viewable item
expect file.
key Esc
expect-not mode: add
expect Main Menu
key Esc
expect Unable to close the application.
key Esc
expect Application ID:
key Right
key Enter
END
VOD_FAIL_FILE=item:open:2 run_vod 0 add_reopen.vod
assert_file_size EMPTY.kvv 0

# Writes: a deletion whose write fails keeps the item, and an
# add whose write fails keeps its entries on the form; the file keeps its
# records.
script delete.vod <<END
$to_menu
key Enter
click-text  Delete 
click-text   Yes   
expect Unable to write viewable item file
expect information.
key Esc
expect-at 5 6 City
expect-at 58 60  Delete 
$leave
END
VOD_FAIL_FILE=item:write:1 run_vod 0 delete.vod
cmp -s DEMO.kvv stored.kvv || fail "a failed deletion changed the file"

script add.vod <<END
$to_menu
key Enter
click-text   Add   
expect-at 1 14 3
type Harbour
key Enter
type NOTES.TXT
key Enter
key Enter
key Enter
click-text Continue
expect Unable to write viewable item file
key Esc
expect-at 1 14 3
expect Harbour
click-text Continue
expect-at 1 14 4
expect-not Harbour
key Esc
$leave
END
VOD_FAIL_FILE=item:short-write:1 run_vod 0 add.vod
{ cat stored.kvv; item_rec 3 NOTES.TXT Harbour "" "" "" 0; } > want.kvv
cmp -s DEMO.kvv want.kvv || fail "the add saved after a torn write is not item 3 alone"

# The add editor counting the records for the new item's number: without
# the count the number would not name the item's place, so the editor does
# not start.
script add_count.vod <<END
type EMPTY
key Tab
key Left
key Enter
expect Main Menu
key Enter
expect Unable to access viewable item file
expect information.
key Esc
expect Main Menu
expect-not mode: add
$end_from_main_menu
END
VOD_FAIL_FILE=item:seek:2 run_vod 0 add_count.vod
assert_file_size EMPTY.kvv 0
