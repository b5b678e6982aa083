# A designer in the change editor holds DEMO: `kvtool load` and `kvtool
# check --repair` (every kvtool command that writes the files) exit 1 with
# "kvtool: DEMO is open in a designer" and write nothing, so the designer's
# "  Save  " lands in the file it has open. Readers take no lock and are not
# held up: the player, `kvtool check`, `kvtool dump`, `kvtool tree`. Once
# the designer has left, kvtool writes again.
source "$VOD_E2E_DIR/items_lib.sh"
source "$VOD_E2E_DIR/lock_lib.sh"
kvtool=$VOD_TOOLS_DIR/kvtool

# The node below names item 1, whose count (0) `check --repair` would mend.
{ item_rec 1 A.TXT Alpha "" "" a 0; item_rec 2 B.TXT Beta "" "" b 0; } > DEMO.kvv
python3 "$VOD_E2E_DIR/hierarchy_files.py" node 1 1 "VIEWABLE ITEM" > DEMO.kvh
: > DEMO.kvs
printf 'alpha\n' > A.TXT
printf 'beta\n' > B.TXT
"$kvtool" dump --output dump.txt DEMO > /dev/null
digest() { md5sum DEMO.kvv DEMO.kvh; stat -c "%n %i" DEMO.kvv DEMO.kvh; ls -1A | grep -v "^after.txt$"; }

script change.vod <<END
$open_items
click-text  Change 
click-cell 5 20
type X
key Enter
expect-at 5 6 AlphaX
screen held.txt
hold go
click-text   Save  
expect-at 58 20  Search 
key Esc
$leave
END
hold_designer change.vod
digest > before.txt

for command in "load dump.txt" "check --repair DEMO"; do
    status=0
    # shellcheck disable=SC2086
    "$kvtool" $command > kvtool.out 2> kvtool.err || status=$?
    [ "$status" = 1 ] || fail "kvtool $command exited $status while a designer holds DEMO"
    [ "$(cat kvtool.err)" = "kvtool: DEMO is open in a designer" ] ||
        fail "kvtool $command said: $(cat kvtool.err)"
done
rm -f kvtool.out kvtool.err
digest > after.txt
cmp -s before.txt after.txt || fail "kvtool wrote while a designer holds DEMO: $(diff before.txt after.txt)"

# The readers.
status=0
"$kvtool" check DEMO > check.out 2>&1 || status=$?
[ "$status" = 1 ] && grep -q "reference_count" check.out || fail "kvtool check: $status $(cat check.out)"
"$kvtool" dump DEMO > /dev/null || fail "kvtool dump is held up"
"$kvtool" tree DEMO > /dev/null || fail "kvtool tree is held up"
script play.vod <<'END'
expect ═ Main Screen ═
expect Alpha
END
run_vod 3 play.vod --play DEMO
rm -f check.out

release_designer
designer_ended 0
"$kvtool" dump DEMO | grep -q '"AlphaX"' || fail "the designer's save is not in DEMO.kvv"

# The designer has left: kvtool writes again.
"$kvtool" check --repair DEMO > /dev/null || fail "kvtool check --repair after the designer left"
rm -f DEMO.kvv.bak DEMO.kvh.bak
"$kvtool" dump --output dump.txt DEMO > /dev/null
"$kvtool" load dump.txt > /dev/null || fail "kvtool load after the designer left"
rm -f dump.txt before.txt after.txt
