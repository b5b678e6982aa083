# The report viewer's dialogs and hostile reports: a report that cannot be
# opened gives the access box (which Enter does not close), each set-up
# block that cannot be allocated gives the out-of-memory dialog and no
# window, and binary data, NUL bytes and one line of 300000 bytes without
# a newline are shown and scrolled without harm.

source "$VOD_E2E_DIR/items_lib.sh"

{
    item_rec 1 MISSING.TXT Missing
    item_rec 2 NOTES.TXT Notes
    item_rec 3 BINARY.DAT Binary
    item_rec 4 HUGE.TXT Huge
} > DEMO.kvv
printf 'First line\nSecond line\n' > NOTES.TXT
# Deterministic binary data: the designer's own first 64 KB, then NUL bytes
# in the middle of a line.
{ head -c 65536 "$VOD_BIN"; printf '\nbefore\0after\nlast line'; } > BINARY.DAT
head -c 300000 /dev/zero | tr '\0' 'x' > HUGE.TXT

open_browse="$open_items
expect-at 5 6 Missing"

script access.vod <<END
$open_browse
click-text   View  
$access_box
expect-not Unable to access
expect-at 5 6 Missing
expect-at 58 30   View  
$leave
END
run_vod 0 access.vod

# The blocks of the window at 60 rows (54 lines of 77 columns): the record
# pointers (54 x 4), the records (54 x 170), the display buffer (77).
script memory.vod <<END
$open_browse
click-text   Down  
expect-at 5 6 Notes
click-text   View  
expect Insufficent memory to execute requested
expect-not First line
key Esc
expect-not Insufficent memory
expect-not First line
expect-at 0 1 Application ID:
expect-at 5 6 Notes
$leave
END
for size in 216 9180 77; do
    VOD_FAIL_ALLOC=size:$size#1 run_vod 0 memory.vod
done

script hostile.vod <<END
$open_browse
click-text   Down  
click-text   Down  
expect-at 5 6 Binary
click-text   View  
expect BINARY.DAT
key End
expect-at 55 1 last line
expect-at 54 1 before  
expect-not after
key PgUp 20
key Ctrl+Right 3
key Right 5
key PgDn 7
key Down 30
key Home
key Up
key Ctrl+Left
key Left 2
key End
expect-at 55 1 last line
key Esc
click-text   Down  
expect-at 5 6 Huge
click-text   View  
expect-at 2 1 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
key End
expect-at 54 1 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
key PgUp 10
key Up 3
key Ctrl+Right 2
expect-at 2 1 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
key PgDn 3
key Esc
expect-at 5 6 Huge
$leave
END
run_vod 0 hostile.vod
