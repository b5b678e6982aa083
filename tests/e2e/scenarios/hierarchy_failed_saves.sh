# Every way change mode writes a change, with a write of the hierarchy
# file failing: "  Save  " after a replaced item, a menu's definition
# saved, a hotspot marked and saved in the viewer, and a menu turned into
# an external program (its subordinates removed, then the node rewritten).
# Each time the write dialog comes, the change stays pending: the bar keeps
# "  Undo  " and "  Save  ", and leaving asks about it. Abandoned, the
# files hold what they held before the failed step; saved again, they hold
# the whole change.
source "$VOD_E2E_DIR/hierarchy_lib.sh"
"$VOD_TOOLS_DIR/pcx_tool" CITY.PCX 640 480 bands > /dev/null

# The Main Screen calls the picture City (which calls Beta) and the menu
# Tours (which calls Beta too).
items() { item 1 CITY.PCX City "refs=$1"; item 2 B.PCX Beta "refs=$2"; }
tree() {
    node 1 "$1" "VIEWABLE ITEM"
    node 2 "${2:-0}" "${3:-Tours}" "${4:-icon=T.ICO}" "${5:-char=t}" "${6:-command=}"
    node 11 2 "VIEWABLE ITEM" "${7:-hotspot=0,0,0,0}"
    node "${8:-21}" 2 "VIEWABLE ITEM"
}
items 1 2 > start.kvv
tree 1 > start.kvh
# What each path writes when it gets through.
items 0 3 > save.kvv
tree 2 > save.kvh
items 1 2 > definition.kvv
tree 1 0 Tourss > definition.kvh
items 1 2 > hotspot.kvv
tree 1 0 Tours icon=T.ICO char=t command= hotspot=10,10,50,40 > hotspot.kvh
items 1 1 > conversion.kvv
tree 1 -1 Tram icon= char= command=TRAM.EXE hotspot=0,0,0,0 01 > conversion.kvh
# The menu's subordinates removed, the menu itself not yet rewritten.
items 1 1 > removed.kvv
tree 1 0 Tours icon=T.ICO char=t command= hotspot=0,0,0,0 01 > removed.kvh

# Each path: the steps up to the write, from the editor's main bar.
path_save="click-text  Change 
$(called_cell 0)
$(item_cell 1)
expect-at 33 43 Beta
click-text   Save  "
path_definition="click-text  Change 
$(called_cell 1)
expect Menu Definition
type s
click-text   Save  "
path_hotspot="$(called_cell 0)
click-text   Down  
expect-at 34 3 City
click-text  Change 
$(called_cell 0)
click-text Hotspot 
click 10 10
click 50 40
click-text   Save  "
path_conversion="click-text  Change 
$(called_cell 1)
expect Menu Definition
click-text Ext Prog
click-text   Yes   
expect External Program Definition
type Tram
key Enter
key Enter
key Enter
type TRAM.EXE
click-text   Save  "

# After the write dialog: the change is still pending. Then either leave
# and abandon it, or save it again (the fault struck once).
pending='expect Unable to write hierarchy file
key Esc
expect-at 0 67 mode: change
expect-at 58 20   Undo  
expect-at 58 30   Save  
expect-not   Down  '
abandon='key Esc
expect Additions or changes have been made.
click-text Continue
expect-not mode: change'
save_again='click-text   Save  
expect-not   Undo  
key Esc
expect-not Additions or changes have been made.
expect-not mode: change'

# path        fault                  ending      files left (NAME.kvh, NAME.kvv)
# For the conversion the first write is the new tree without the menu's
# subordinates, the second the menu's own record.
cases="save       hierarchy:write:1        abandon     start
save       hierarchy:short-write:1  abandon     start
save       hierarchy:write:1        save_again  save
definition hierarchy:write:1        abandon     start
definition hierarchy:short-write:1  abandon     start
definition hierarchy:write:1        save_again  definition
hotspot    hierarchy:write:1        abandon     start
hotspot    hierarchy:short-write:1  abandon     start
hotspot    hierarchy:write:1        save_again  hotspot
conversion hierarchy:write:1        abandon     start
conversion hierarchy:short-write:1  abandon     start
conversion hierarchy:write:1        save_again  conversion
conversion hierarchy:write:2        abandon     removed
conversion hierarchy:write:2        save_again  conversion"

while read -r path fault ending want; do
    what="$path, $fault, $ending"
    cp start.kvv DEMO.kvv
    cp start.kvh DEMO.kvh
    steps=path_$path
    script failed.vod <<END
$open_hierarchy
${!steps}
$pending
${!ending}
key Esc
$end_from_main_menu
END
    VOD_FAIL_FILE=$fault run_vod 0 failed.vod
    assert_err_contains "VOD_FAIL_FILE: ${fault//:/ } fails"
    same_bytes DEMO.kvh "$want.kvh" "$what"
    same_bytes DEMO.kvv "$want.kvv" "$what"
    check_files DEMO
done <<< "$cases"
rm -f ./*.vod start.* save.* definition.* hotspot.* conversion.* removed.*
