# A hierarchy file damaged by other tools: a live key with a character
skip_cross_file_check=1  # the files are damaged on purpose
# outside the digits, two live records with one key, a key in capitals, a
# node naming a missing item and one naming a deleted item, and a trailing
# partial record. The editor shows what it can, fills the gap at position 1
# (the new record takes the place of the partial one, on a record
# boundary), replaces the nodes of the missing and the deleted item without
# touching any other record or count, and descends into the node stored
# as "B", whose new called item is written as "b1".
source "$VOD_E2E_DIR/hierarchy_lib.sh"

{ item 1 A.PCX Alpha refs=2; item 2 B.PCX Beta deleted=1; } > DEMO.kvv
{
    node '1#' 1 "VIEWABLE ITEM"
    node 2 1 "VIEWABLE ITEM"
    node 2 1 "VIEWABLE ITEM"
    node 3 9 "VIEWABLE ITEM"
    node 4 2 "VIEWABLE ITEM"
    node B 0 Capital icon=CAP.PCX char=c
} > whole.kvh
{ cat whole.kvh; head -c 100 /dev/urandom; } > DEMO.kvh

script damaged.vod <<END
$open_hierarchy
expect-at 33 43         
expect-at 34 43 Alpha
expect-at 35 43 VIEWABLE ITEM
expect-at 36 43 VIEWABLE ITEM
expect-at 43 43 Capital
click-text   Add   
key Tab
key Enter
expect-at 33 43 Alpha
click-text Continue
expect-at 33 43 Alpha
key Esc
click-text  Change 
$(called_cell 2)
$(item_cell 0)
click-text   Save  
$(called_cell 3)
$(item_cell 0)
click-text   Save  
expect-at 35 43 Alpha
expect-at 36 43 Alpha
key Esc
$(called_cell 10)
click-text   Down  
expect-at 34 3 Capital
click-text   Add   
key Tab
key Enter
click-text Continue
key Esc
key Esc
$end_from_main_menu
END
run_vod 0 damaged.vod
{
    node '1#' 1 "VIEWABLE ITEM"
    node 2 1 "VIEWABLE ITEM"
    node 2 1 "VIEWABLE ITEM"
    node 3 1 "VIEWABLE ITEM"
    node 4 1 "VIEWABLE ITEM"
    node B 0 Capital icon=CAP.PCX char=c
    node 1 1 "VIEWABLE ITEM"
    node b1 1 "VIEWABLE ITEM"
} > want.kvh
{ item 1 A.PCX Alpha refs=6; item 2 B.PCX Beta deleted=1; } > want.kvv
same_bytes DEMO.kvh want.kvh "the damaged hierarchy"
same_bytes DEMO.kvv want.kvv "the damaged hierarchy"
# The file's own duplicate of "2" keeps the rule broken by one (the two
# records count once each); nothing the editor wrote adds to it.
python3 "$hierarchy_tool" check DEMO.kvv DEMO.kvh 2> check.txt && fail "the duplicate went unnoticed"
[ "$(cat check.txt)" = "two live records have the key '2'
item 1: reference_count 6, named by 5 live nodes" ] || fail "check: $(cat check.txt)"
