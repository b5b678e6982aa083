# Helpers for the scenarios of the hierarchy editor.
#
#   node KEY ITEM_REF NAME [icon=..] [char=..] [hotspot=L,T,R,B] [command=..]
#       one hierarchy record's bytes on standard output (the key as given)
#   item NUMBER PATH BUTTON [name=..] [refs=N] [deleted=1]
#       one item record's bytes on standard output
#   check_files ID   the cross-file rule on ID.kvv and ID.kvh: every live
#                    item's reference_count equals the number of live
#                    viewable item nodes naming it, no two live records
#                    share a key
#   same_bytes FILE EXPECTED WHAT   FILE holds exactly the bytes of EXPECTED
#
# Where the editor's screen puts things at 60 rows: the first Called Items
# row is row 33 (called_cell N: the cell of row N, from 0), the first
# " Viewable Items " row is row 3 (item_cell N).

hierarchy_tool=$VOD_E2E_DIR/hierarchy_files.py
node() { python3 "$hierarchy_tool" node "$@"; }
item() { python3 "$hierarchy_tool" item "$@"; }
check_files() {
    python3 "$hierarchy_tool" check "$1.kvv" "$1.kvh" || fail "the files of $1 break the cross-file rule"
}
same_bytes() {
    cmp -s "$1" "$2" || fail "$3: $1 is not as expected ($(cmp "$1" "$2" 2>&1 | head -1))"
}
called_cell() { printf 'click-cell %d 45' $((33 + $1)); }
item_cell() { printf 'click-cell %d 10' $((3 + $1)); }
open_hierarchy="$(to_main_menu DEMO)
click-text Item Hierarchy"
