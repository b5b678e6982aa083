# The limits of a calling item: with 34 called items add mode selects the
# 35th position (the list scrolled to it), stores one more item with the
# key "z" and shows the limit message at once; a further item is refused.
# A calling item 101 levels deep takes no called item: the message says
# so, and the file is not written.
source "$VOD_E2E_DIR/hierarchy_lib.sh"

digits=123456789abcdefghijklmnopqrstuvwxyz
{ item 1 A.PCX Alpha refs=34; item 2 B.PCX Beta; } > DEMO.kvv
for i in $(seq 0 33); do node "${digits:$i:1}" 1 "VIEWABLE ITEM"; done > DEMO.kvh
cp DEMO.kvh want.kvh
node z 2 "VIEWABLE ITEM" >> want.kvh
{ item 1 A.PCX Alpha refs=34; item 2 B.PCX Beta refs=1; } > want.kvv

script full.vod <<END
$open_hierarchy
click-text   Add   
expect-at 0 67 mode: add
expect-not The limit of 35 called items has been
key Tab
key Down
key Enter
expect-at 48 43 Beta
click-text Continue
expect The limit of 35 called items has been
expect reached for this calling item.
key Esc
key Tab
key Tab
key Enter
expect The limit of 35 called items has been
key Esc
expect-not   Undo  
key Esc
expect-not mode: add
key Esc
$end_from_main_menu
END
run_vod 0 full.vod
same_bytes DEMO.kvh want.kvh "the 35th called item"
same_bytes DEMO.kvv want.kvv "the 35th called item"
check_files DEMO

# A chain of 101 menus: the deepest one is a calling item whose key already
# has 101 digits.
key=""
for i in $(seq 1 101); do key+=1; node "$key" 0 "Menu $i"; done > DEMO.kvh
{ item 1 A.PCX Alpha; item 2 B.PCX Beta; } > DEMO.kvv
cp DEMO.kvh want.kvh
cp DEMO.kvv want.kvv
{
    echo "$open_hierarchy"
    for i in $(seq 1 101); do
        called_cell 0
        echo
        echo "click-text   Down  "
    done
    echo "expect-at 30 48 101"
    echo "expect-at 34 3 Menu 101"
    echo "click-text   Add   "
    echo "key Tab"
    echo "key Enter"
    echo "expect The limit of 101 levels has been"
    echo "expect reached for this calling item."
    echo "key Esc"
    echo "click-text   Menu  "
    echo "expect The limit of 101 levels has been"
    echo "key Esc"
    echo "expect-not Menu Definition"
    echo "key Esc"
    echo "key Esc"
    echo "$end_from_main_menu"
} > deep.vod
run_vod 0 deep.vod
same_bytes DEMO.kvh want.kvh "a calling item 101 levels deep"
same_bytes DEMO.kvv want.kvv "a calling item 101 levels deep"
check_files DEMO
