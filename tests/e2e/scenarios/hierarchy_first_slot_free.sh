# A level whose only free slot is the first one shown: the Main Screen
# calls positions 2 to 35, position 1 is free (another program left the
# gap). Add mode selects it and puts there, with the key "1", a picked
# viewable item, a menu or an external program; then all 35 slots are
# used and the limit message comes at once.
source "$VOD_E2E_DIR/hierarchy_lib.sh"

digits=123456789abcdefghijklmnopqrstuvwxyz
for i in $(seq 1 34); do node "${digits:$i:1}" 1 "VIEWABLE ITEM"; done > start.kvh
{ item 1 A.PCX Alpha refs=34; item 2 B.PCX Beta; } > start.kvv

# Each case: the steps from add mode's bar.
pick='key Tab
key Down
key Enter
expect-at 33 43 Beta
click-text Continue'
menu='click-text   Menu  
expect Menu Definition
type Lobby
key Tab
click-text Continue'
program='click-text Ext Prog
expect External Program Definition
type Bus
key Enter
key Enter
key Enter
type BUS.EXE
key Tab
click-text Continue'
# case   row shown  the record appended: item_ref, more fields (- none), name
cases="pick    Beta  2  -                VIEWABLE ITEM
menu    Lobby 0  -                Lobby
program Bus   -1 command=BUS.EXE  Bus"

while read -r case shown ref more name; do
    cp start.kvh DEMO.kvh
    cp start.kvv DEMO.kvv
    script first.vod <<END
$open_hierarchy
click-text   Add   
expect-at 0 67 mode: add
expect-not The limit of 35 called items has been
${!case}
expect The limit of 35 called items has been
key Esc
expect-at 33 43 $shown
expect-at 34 43 Alpha
key Esc
expect-not mode: add
key Esc
$end_from_main_menu
END
    run_vod 0 first.vod
    fields=()
    [ "$more" = - ] || fields=("$more")
    { cat start.kvh; node 1 "$ref" "$name" "${fields[@]}"; } > want.kvh
    if [ "$case" = pick ]; then
        { item 1 A.PCX Alpha refs=34; item 2 B.PCX Beta refs=1; } > want.kvv
    else
        cp start.kvv want.kvv
    fi
    same_bytes DEMO.kvh want.kvh "a $case in the first slot shown"
    same_bytes DEMO.kvv want.kvv "a $case in the first slot shown"
    check_files DEMO
done <<< "$cases"
rm -f first.vod start.kvh start.kvv want.kvh want.kvv
