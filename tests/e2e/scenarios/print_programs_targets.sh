# ordtable and dumplist write their files as every program does: a file
# reached through a link is written through, the link kept; a folder, a
# pipe, a dangling link or a link to a folder where the file goes is
# refused with a message and left as it was. A table an earlier run left is
# put out of dumplist's reach when ordtable fails: removed when it is a file
# of its own, emptied through a link (which stays).
ordtable=$VOD_TOOLS_DIR/ordtable
dumplist=$VOD_TOOLS_DIR/dumplist
"$VOD_TOOLS_DIR/make_demo" . > /dev/null
export PATH=/usr/bin:/bin  # no print spooler: the listing stays in the folder

# What stands at a name: its kind, a link's target and whether it leads
# anywhere, a file's bytes.
state_of() {
    if [ -L "$1" ]; then
        echo "link $(readlink "$1") $([ -e "$1" ] && echo leads || echo dangling)"
    elif [ -d "$1" ]; then
        echo "folder $(ls -A "$1" | tr '\n' ' ')"
    elif [ -p "$1" ]; then
        echo pipe
    elif [ -f "$1" ]; then
        echo "file $(md5sum < "$1")"
    else
        echo missing
    fi
}
plant() {  # KIND NAME
    rm -rf "$2" elsewhere && mkdir elsewhere
    case $1 in
        folder) mkdir "$2" ;;
        pipe) mkfifo "$2" ;;
        dangling) ln -s elsewhere/gone "$2" ;;
        folder-link) ln -s elsewhere "$2" ;;
    esac
}

# PROGRAM | the name it writes | what runs before it
refusals=(
    "ordtable|DEMO-hierarchy.table|"
    "dumplist|DEMO-hierarchy.txt|ordtable"
)
for row in "${refusals[@]}"; do
    IFS='|' read -r program name first <<< "$row"
    for kind in folder pipe dangling folder-link; do
        rm -rf DEMO-hierarchy.table DEMO-hierarchy.txt
        plant "$kind" "$name"
        [ -z "$first" ] || "$ordtable" DEMO || fail "ordtable before $program"
        table_before=$(state_of DEMO-hierarchy.table)
        before=$(state_of "$name")
        status=0
        "$VOD_TOOLS_DIR/$program" DEMO 2> err.txt || status=$?
        [ "$status" = 1 ] || fail "$program over a $kind exited $status"
        grep -qxF "$program: $name: not a regular file: left alone" err.txt ||
            fail "$program over a $kind: $(cat err.txt)"
        [ "$(state_of "$name")" = "$before" ] || fail "$program changed the $kind: $(state_of "$name")"
        [ -z "$(ls -A elsewhere)" ] || fail "$program wrote through the $kind"
        # dumplist that wrote nothing keeps the table for another try.
        [ "$program" = ordtable ] || [ "$(state_of DEMO-hierarchy.table)" = "$table_before" ] ||
            fail "dumplist took the table without writing the listing"
    done
done
rm -rf DEMO-hierarchy.txt DEMO-hierarchy.table elsewhere

# Through links to files: the tables and the listing land in the targets.
mkdir kept
printf 'old table\n' > kept/table
printf 'old listing\n' > kept/listing
ln -s kept/table DEMO-hierarchy.table
ln -s kept/listing DEMO-hierarchy.txt
"$ordtable" DEMO || fail "ordtable through a link"
[ "$(state_of DEMO-hierarchy.table)" = "link kept/table leads" ] || fail "ordtable replaced the link"
[ "$(head -n 2 kept/table)" = "$(printf 'kvtool-listing 1\napplication DEMO')" ] ||
    fail "no table through the link: $(cat kept/table)"
"$dumplist" /SPAWNED DEMO || fail "dumplist through links"
[ "$(state_of DEMO-hierarchy.txt)" = "link kept/listing leads" ] || fail "dumplist replaced the link"
grep -qF "Kalvio application DEMO: item hierarchy" kept/listing || fail "no listing through the link"
[ "$(state_of DEMO-hierarchy.table)" = "link kept/table leads" ] || fail "dumplist removed the link"
[ ! -s kept/table ] || fail "the printed table is left to print again: $(cat kept/table)"

# ordtable fails (no hierarchy): an earlier table is not left to print.
mv DEMO.kvh DEMO.kvh.away
printf 'kvtool-listing 1\napplication DEMO\noutside 0\nline 0 stale\n' > kept/table
status=0
"$ordtable" DEMO 2> err.txt || status=$?
[ "$status" = 1 ] || fail "ordtable without a hierarchy exited $status"
[ "$(state_of DEMO-hierarchy.table)" = "link kept/table leads" ] || fail "the failure replaced the link"
[ ! -s kept/table ] || fail "a stale table through the link is left to print"
rm DEMO-hierarchy.table
cp kept/listing listing.before
printf 'kvtool-listing 1\napplication DEMO\noutside 0\nline 0 stale\n' > DEMO-hierarchy.table
"$ordtable" DEMO 2> err.txt && fail "ordtable without a hierarchy succeeded"
assert_missing DEMO-hierarchy.table
status=0
"$dumplist" /SPAWNED DEMO 2> err.txt || status=$?
[ "$status" = 1 ] || fail "dumplist after a failed ordtable exited $status"
cmp -s kept/listing listing.before || fail "a stale table was printed"
mv DEMO.kvh.away DEMO.kvh
rm -f DEMO-hierarchy.txt listing.before
