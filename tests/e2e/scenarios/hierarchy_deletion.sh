# " Delete " in the hierarchy editor: the question, left by the Escape key
# and by the bar's " Escape " with nothing changed, then Tab and Enter on
# "  Yes   ". Deleting the second of four called items that each have
# subordinates marks the node and its branch deleted, renumbers the later
# siblings and their subordinates down by one, and lowers the count of
# every item in the branch once a node, in the file and in the " Viewable
# Items " list (Gamma, called only there, loses its marker). Then the
# renumbering at the letters: removing position a turns b into a and c
# into b; removing position 9 turns a into 9.
source "$VOD_E2E_DIR/hierarchy_lib.sh"

{ item 1 A.PCX Alpha refs=3; item 2 B.PCX Beta refs=3; item 3 C.PCX Gamma refs=1; } > DEMO.kvv
{
    node 1 1 "VIEWABLE ITEM"
    node 11 2 "VIEWABLE ITEM"
    node 2 0 Tours
    node 21 1 "VIEWABLE ITEM"
    node 22 0 Sub
    node 221 3 "VIEWABLE ITEM"
    node 23 2 "VIEWABLE ITEM"
    node 3 2 "VIEWABLE ITEM"
    node 31 1 "VIEWABLE ITEM"
    node 4 -1 Ferry command=FERRY.EXE
} > DEMO.kvh
cp DEMO.kvv before.kvv
cp DEMO.kvh before.kvh

question='expect-at 28 23 Do you wish to delete this item and all of
expect-at 29 23 its subordinates?
expect-at 31 35   Yes   
expect-at 58 70  Escape '

script escape.vod <<END
$open_hierarchy
$(called_cell 1)
click-text  Delete 
$question
key Esc
expect-not its subordinates?
expect-at 34 43 Tours
$(called_cell 1)
click-text  Delete 
$question
click-text  Escape 
expect-not its subordinates?
expect-at 34 43 Tours
key Esc
$end_from_main_menu
END
run_vod 0 escape.vod
same_bytes DEMO.kvh before.kvh "the question answered Escape"
same_bytes DEMO.kvv before.kvv "the question answered Escape"

script delete.vod <<END
$open_hierarchy
expect-at 5 2 ► Gamma
$(called_cell 1)
click-text  Delete 
$question
key Tab
key Enter
expect-not its subordinates?
expect-not Please wait.
expect-at 33 43 Alpha
expect-at 34 43 Beta
expect-at 35 43 Ferry
expect-at 36 43                    
expect-at 3 2 ► Alpha
expect-at 4 2 ► Beta
expect-at 5 2   Gamma
$(called_cell 1)
click-text   Down  
expect-at 33 43 Alpha
key Esc
$end_from_main_menu
END
run_vod 0 delete.vod
{
    node 1 1 "VIEWABLE ITEM"
    node 11 2 "VIEWABLE ITEM"
    node 0 0 Tours
    node 01 1 "VIEWABLE ITEM"
    node 02 0 Sub
    node 021 3 "VIEWABLE ITEM"
    node 03 2 "VIEWABLE ITEM"
    node 2 2 "VIEWABLE ITEM"
    node 21 1 "VIEWABLE ITEM"
    node 3 -1 Ferry command=FERRY.EXE
} > want.kvh
{ item 1 A.PCX Alpha refs=2; item 2 B.PCX Beta refs=2; item 3 C.PCX Gamma; } > want.kvv
same_bytes DEMO.kvh want.kvh "the second of four deleted"
same_bytes DEMO.kvv want.kvv "the second of four deleted"
check_files DEMO

# Twelve menus under the Main Screen, b and c with a called item each.
rm DEMO.kvh
for p in 1 2 3 4 5 6 7 8 9 a b c; do node "$p" 0 "M$p" >> DEMO.kvh; done
{ node b1 0 Below-b; node c1 0 Below-c; } >> DEMO.kvh
{ item 1 A.PCX Alpha; item 2 B.PCX Beta; item 3 C.PCX Gamma; } > DEMO.kvv
cp DEMO.kvv items.kvv

delete_row() {
    script "delete$1.vod" <<END
$open_hierarchy
$(called_cell "$1")
expect-at $((33 + $1)) 43 $2
click-text  Delete 
$question
click-text   Yes   
expect-at $((33 + $1)) 43 $3
key Esc
$end_from_main_menu
END
    run_vod 0 "delete$1.vod"
}

delete_row 9 Ma Mb
: > want.kvh
for p in 1 2 3 4 5 6 7 8 9; do node "$p" 0 "M$p" >> want.kvh; done
{ node 0 0 Ma; node a 0 Mb; node b 0 Mc; node a1 0 Below-b; node b1 0 Below-c; } >> want.kvh
same_bytes DEMO.kvh want.kvh "position a removed: b is a, c is b"
same_bytes DEMO.kvv items.kvv "position a removed"

delete_row 8 M9 Mb
: > want.kvh
for p in 1 2 3 4 5 6 7 8; do node "$p" 0 "M$p" >> want.kvh; done
{ node 0 0 M9; node 0 0 Ma; node 9 0 Mb; node a 0 Mc; node 91 0 Below-b; node a1 0 Below-c; } >> want.kvh
same_bytes DEMO.kvh want.kvh "position 9 removed: a is 9"
same_bytes DEMO.kvv items.kvv "position 9 removed"
check_files DEMO
# The expected files are no applications of their own.
rm -f want.kvh want.kvv before.kvh before.kvv items.kvv
