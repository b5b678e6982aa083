# Each block of the browse screen, the change editor, the pick list and the
# deletion box can fail; the out-of-memory dialog is shown and that screen
# or box does nothing. Sizes at 80 columns, 60 rows and 4 planes: the
# screens' image buffers 8960 bytes, the pick list window 42240, the
# deletion box 12096 (as every message box).

source "$VOD_E2E_DIR/items_lib.sh"
oom='expect Insufficent memory to execute requested
expect action.'

{ item_rec 1 A.TXT Alpha "" "" "" 0 0 0; item_rec 2 B.TXT Beta "" "" "" 0 0 0; } > DEMO.kvv
cp DEMO.kvv stored.kvv

# The browse screen's buffer: back to the main menu with nothing drawn.
script browse.vod <<END
$open_items
$oom
expect-not Item number:
key Esc
expect Main Menu
expect-not Item number:
key Esc
key Right
key Enter
END
VOD_FAIL_ALLOC=size:8960#1 run_vod 0 browse.vod

# The change editor's buffer: the browse screen goes on, unchanged.
script change.vod <<END
$open_items
click-text  Change 
$oom
key Esc
expect-not mode: change
expect-at 5 6 Alpha
expect-at 58 50  Change 
$leave
END
VOD_FAIL_ALLOC=size:8960#2 run_vod 0 change.vod

# The pick list's window: no list, the shown item stays.
script pick.vod <<END
$open_items
click-text   Down  
click-text  Search 
$oom
key Esc
expect-not  Viewable Items 
expect-at 1 14 2
expect-at 5 6 Beta
$leave
END
VOD_FAIL_ALLOC=size:42240 run_vod 0 pick.vod

# The deletion box: no question, nothing deleted.
script delete.vod <<END
$open_items
click-text  Delete 
$oom
expect-not Do you wish
key Esc
expect-at 5 6 Alpha
$leave
END
VOD_FAIL_ALLOC=size:12096#1 run_vod 0 delete.vod
cmp -s DEMO.kvv stored.kvv || fail "a screen without its memory changed the file"
