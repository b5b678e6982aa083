# The items walk that the sweeps and the crash test replay: browse DEMO's
# three items, view a picture and a report, delete item 3, change item 1,
# add item 4 and leave. Sourced with VOD_E2E_DIR and VOD_TOOLS_DIR set; the
# current directory is the run's own.
#
#   walk_fixture        the application's files before the walk (and the
#                       picture and the report it views); keeps a copy of
#                       the item file as before.kvv
#   walk_script FILE [K]  writes the walk's script; with K, the script
#                       crashes the designer (SIGKILL) at the wait where it
#                       would give its K-th input
#   walk_inputs         the number of inputs the walk gives
#   (check_versions.py --runs items checks a run's item file: whole records,
#   each the version of before.kvv or of the file the clean walk leaves)

source "$VOD_E2E_DIR/lib.sh"
source "$VOD_E2E_DIR/items_lib.sh"

walk_fixture() {
    "$VOD_TOOLS_DIR/pcx_tool" CITY.PCX 64 40 bands > /dev/null
    printf 'Harbour notes\nline two\nline three\n' > NOTES.TXT
    {
        item_rec 1 CITY.PCX City "" "" c 0
        item_rec 2 NOTES.TXT Notes "" "" n 0
        item_rec 3 OLD.TXT Old "" "" "" 0
    } > DEMO.kvv
    cp DEMO.kvv before.kvv
    { printf '1'; head -c 339 /dev/zero; } > DEMO.kvh
    : > DEMO.kvs
}

# One command a line; the input commands are counted for the crash points.
walk_lines() {
    cat <<'END'
type DEMO
key Tab
key Left
key Enter
expect Main Menu
key Enter
expect-at 5 6 City
click-text   View  
expect-at 58 70  Escape 
expect-not Item number:
key Esc
expect-at 5 6 City
click-text   Down  
expect-at 5 6 Notes
click-text   View  
expect Harbour notes
key Esc
expect-at 5 6 Notes
click-text   Down  
expect-at 5 6 Old
click-text  Delete 
expect Do you wish to delete this item?
click-text   Yes   
expect-at 5 6 Notes
expect-not Do you wish
click-text    Up   
expect-at 5 6 City
click-text  Change 
expect-at 0 67 mode: change
click-cell 5 20
type  lights
key Enter
expect-at 5 6 City lights
click-text   Save  
expect-at 58 20  Search 
key Esc
expect-not mode: change
expect-at 5 6 City lights
click-text   Add   
expect-at 0 67 mode: add
expect-at 1 14 4
type Harbour
key Enter
type NOTES.TXT
key Enter
key Enter
key Enter
click-text Continue
expect-at 1 14 5
key Esc
expect-not mode: add
expect-at 1 1 Item number:
key Esc
expect Main Menu
key Esc
expect Application ID:
key Right
key Enter
END
}

is_input() {
    case $1 in
        type\ * | key\ * | click\ * | click-cell\ * | click-text\ *) return 0 ;;
        *) return 1 ;;
    esac
}

walk_inputs() {
    local line count=0
    while IFS= read -r line; do
        if is_input "$line"; then count=$((count + 1)); fi
    done < <(walk_lines)
    echo "$count"
}

walk_script() {
    local file=$1 crash_at=${2:-0} line inputs=0
    : > "$file"
    while IFS= read -r line; do
        if is_input "$line"; then
            inputs=$((inputs + 1))
            [ "$inputs" = "$crash_at" ] && echo crash >> "$file"
        fi
        printf '%s\n' "$line" >> "$file"
    done < <(walk_lines)
}
