# Names that are not regular files (a FIFO nobody writes to, a folder, a
skip_cross_file_check=1  # the application files are not regular files on purpose
# device) get the access dialog of their screen at once: as an item's
# picture or report (the folder even from its starting line 2, where its
# length would have been measured), and as the application's own files. Nothing waits on
# a FIFO (each run must end within run_vod's minute) and nothing is made
# beside them.

source "$VOD_E2E_DIR/items_lib.sh"
mkfifo PIPE.PCX PIPE.TXT
mkdir FOLDER.TXT
ln -s /dev/null DEVICE.TXT
{
    item_rec 1 PIPE.PCX Picture "" "" "" 0
    item_rec 2 PIPE.TXT Report "" "" "" 0
    item_rec 3 FOLDER.TXT Folder "" "" "" 2
    item_rec 4 DEVICE.TXT Device "" "" "" 0
} > DEMO.kvv
cp DEMO.kvv stored.kvv

script items.vod <<END
$open_items
expect-at 5 6 Picture
click-text   View  
$access_box
expect-at 5 6 Picture
click-text   Down  
expect-at 5 6 Report
click-text   View  
$access_box
click-text   Down  
expect-at 5 6 Folder
click-text   View  
$access_box
click-text   Down  
expect-at 5 6 Device
click-text   View  
$access_box
expect-at 5 6 Device
$leave
END
run_vod 0 items.vod
cmp -s DEMO.kvv stored.kvv || fail "viewing changed the item file"

# The application's files: the reopen-failure dialog of the file, back to
# the ID box.
cases=(
    "APPA.kvv|Unable to access the viewable item|file."
    "APPB.kvh|Unable to access the hierarchy file.| "
    "APPC.kvs|Unable to access the application|file."
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name first second <<< "$entry"
    mkfifo "$name"
    id=${name%.*}
    script "$id.vod" <<END
type $id
key Tab
key Left
key Enter
expect-at 29 23 $first
expect-at 30 23 $second
key Esc
expect Application ID:
expect-not Main Menu
key Right
key Enter
END
    run_vod 0 "$id.vod"
    [ -p "$name" ] || fail "$name is no longer a FIFO"
done
