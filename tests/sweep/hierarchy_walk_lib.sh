# The hierarchy walk that the sweeps and the crash test replay with
# VOD_SWEEP_WALK=hierarchy: open the editor on DEMO, add a called item
# (Notes, position 4), descend into City, add the menu Harbour, change it
# in change mode with a hotspot drawn on the picture, go up, delete the
# menu Tours with its subordinate, and leave. Sourced after walk_lib.sh,
# whose walk_fixture and walk_lines it replaces. The files of a run are
# checked by check_versions.py against every version kept by walk_versions:
# whole records, each one of that record's versions, no two live nodes on
# one key, and no count below the live nodes naming the item.
#
#   walk_versions TOP   runs the clean walk stopped (SIGKILL) at the wait
#                       of each input, and keeps both files of every stop
#                       in TOP/versions: every state the files pass
#                       through between two inputs

walk_fixture() {
    "$VOD_TOOLS_DIR/pcx_tool" CITY.PCX 64 40 bands > /dev/null
    printf 'Harbour notes\nline two\nline three\n' > NOTES.TXT
    python3 "$VOD_E2E_DIR/hierarchy_files.py" item 1 CITY.PCX City refs=1 > DEMO.kvv
    python3 "$VOD_E2E_DIR/hierarchy_files.py" item 2 NOTES.TXT Notes refs=2 >> DEMO.kvv
    {
        python3 "$VOD_E2E_DIR/hierarchy_files.py" node 1 1 "VIEWABLE ITEM"
        python3 "$VOD_E2E_DIR/hierarchy_files.py" node 2 0 Tours
        python3 "$VOD_E2E_DIR/hierarchy_files.py" node 21 2 "VIEWABLE ITEM"
        python3 "$VOD_E2E_DIR/hierarchy_files.py" node 3 2 "VIEWABLE ITEM"
    } > DEMO.kvh
    cp DEMO.kvv before.kvv
    cp DEMO.kvh before.kvh
    : > DEMO.kvs
}

walk_lines() {
    cat <<'END'
type DEMO
key Tab
key Left
key Enter
expect Main Menu
click-text Item Hierarchy
expect-at 33 43 City
click-text   Add   
expect-at 0 67 mode: add
key Tab
expect-at 0 67 mode: add
key Down
key Enter
expect-at 36 43 Notes
click-text Continue
expect-at 36 43 Notes
key Esc
expect-not mode: add
click-cell 33 45
click-text   Down  
expect-at 34 3 City
click-text   Add   
click-text   Menu  
expect Menu Definition
type Harbour
click-text Continue
expect-at 33 43 Harbour
key Esc
expect-not mode: add
click-text  Change 
click-cell 33 45
expect Menu Definition
key Esc
expect-at 0 67 mode: change
click-text Hotspot 
expect-not  Viewable Items 
click 10 10
click 40 30
expect   Save  
expect-not  Viewable Items 
click-text   Save  
expect-at 33 41 ☼
key Esc
expect-not mode: change
click-text    Up   
expect-at 34 43 Tours
click-cell 34 45
click-text  Delete 
expect its subordinates?
click-text   Yes   
expect-at 34 43 Notes
key Esc
expect Main Menu
key Esc
expect Application ID:
key Right
key Enter
END
}

walk_versions() {
    local top=$1 k inputs
    inputs=$(walk_inputs)
    mkdir -p "$top/versions"
    cp "$top/template/before.kvv" "$top/versions/0.kvv"
    cp "$top/template/before.kvh" "$top/versions/0.kvh"
    for ((k = 1; k <= inputs; k++)); do echo "$k"; done |
        xargs -P "${VOD_SWEEP_JOBS:-$(nproc)}" -I @K@ bash -c '
            dir=$1/version.$2
            cp -r "$1/template" "$dir" && cd "$dir" && source "$3" && source "$4" &&
                walk_script stop.vod "$2" &&
                { (VOD_DISPLAY=headless timeout "${VOD_SWEEP_RUN_LIMIT:-60}" "$VOD_BIN" --script stop.vod > /dev/null 2>&1) 2> /dev/null || true; } &&
                cp DEMO.kvv "$1/versions/$2.kvv" && cp DEMO.kvh "$1/versions/$2.kvh"
            rm -rf "$dir"' _ "$top" @K@ "$here/walk_lib.sh" "$here/hierarchy_walk_lib.sh"
    cp "$top/clean/DEMO.kvv" "$top/versions/end.kvv"
    cp "$top/clean/DEMO.kvh" "$top/versions/end.kvh"
}
