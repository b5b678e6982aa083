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
#   check_item_file DIR  0 when DIR/DEMO.kvv is whole records, each the
#                       version of before.kvv or of after.kvv (the file a
#                       clean walk leaves, in the current directory)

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

# Record n of a file matches record n of another.
same_record() {
    cmp -s --ignore-initial=$((($3 - 1) * 228)) --bytes=228 "$1" "$2"
}

check_item_file() {
    local file=$1/DEMO.kvv size
    size=$(stat -c %s "$file") || return 1
    if [ $((size % 228)) != 0 ]; then
        echo "DEMO.kvv is $size bytes: not whole records"
        return 1
    fi
    local count=$((size / 228)) before_count after_count n
    before_count=$(($(stat -c %s before.kvv) / 228))
    after_count=$(($(stat -c %s after.kvv) / 228))
    if [ "$count" -lt "$before_count" ] || [ "$count" -gt "$after_count" ]; then
        echo "DEMO.kvv holds $count records, not $before_count to $after_count"
        return 1
    fi
    for ((n = 1; n <= count; n++)); do
        if [ "$n" -le "$before_count" ] && same_record "$file" before.kvv "$n"; then continue; fi
        same_record "$file" after.kvv "$n" && continue
        echo "record $n of DEMO.kvv is neither its old nor its new version"
        return 1
    done
    return 0
}
