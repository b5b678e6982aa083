# Links planted in the application's folder send no write out of it.
# - The hierarchy's new version gets a fresh random name: a DEMO.kvh.new
#   link planted to another file is left alone when a node is deleted, and
#   DEMO.kvh stays a file of its own.
# - A dangling link where a file is to be created is refused, never
#   followed: DEMO.kvs opens with the access dialog, Derive into NEW with
#   a dangling NEW.kvv says it cannot copy, kvtool load exits 1; nothing
#   appears where the links point.
source "$VOD_E2E_DIR/hierarchy_lib.sh"
skip_cross_file_check=1  # NEW and ELSE are left as dangling links on purpose
mkdir outside

{ item 1 A.TXT Alpha refs=2; item 2 B.TXT Beta refs=0; } > DEMO.kvv
{
    node 1 1 "VIEWABLE ITEM"
    node 2 0 Tours
    node 21 1 "VIEWABLE ITEM"
} > DEMO.kvh
: > DEMO.kvs
printf 'precious\n' > outside/victim
cp outside/victim victim.before
ln -s outside/victim DEMO.kvh.new
# What a designer killed during a replacement leaves; the next one to open
# DEMO removes it.
printf 'stale' > .DEMO.kvh.new-Ab12Cd

script delete.vod <<END
$open_hierarchy
$(called_cell 1)
click-text  Delete 
expect its subordinates?
click-text   Yes   
expect-not its subordinates?
expect-at 33 43 Alpha
expect-not Tours
key Esc
$end_from_main_menu
END
run_vod 0 delete.vod
cmp -s outside/victim victim.before || fail "the file the planted link names was written"
[ -f DEMO.kvh ] && [ ! -L DEMO.kvh ] || fail "DEMO.kvh is no longer a file of its own"
[ -L DEMO.kvh.new ] || fail "the planted link was replaced"
python3 "$VOD_E2E_DIR/hierarchy_files.py" check DEMO.kvv DEMO.kvh || fail "counts after the deletion"
[ -z "$(ls -A | grep '^\.DEMO\.kvh\.new-')" ] || fail "new versions left beside DEMO.kvh: $(ls -A)"
rm DEMO.kvh.new victim.before

# A dangling DEMO.kvs: the access dialog, nothing made outside.
rm DEMO.kvs
ln -s outside/planted.kvs DEMO.kvs
script dangling.vod <<END
$(to_main_menu DEMO | sed '$d')
expect Unable to access the application
expect file.
key Esc
expect Application ID:
click-text Quit
END
run_vod 0 dangling.vod
assert_missing outside/planted.kvs
rm DEMO.kvs
: > DEMO.kvs

# Derive into NEW with a dangling NEW.kvv.
ln -s outside/new.kvv NEW.kvv
script derive.vod <<'END'
type NEW
click-text Derive
expect  Applications 
key Enter
expect-not  Applications 
click-text Continue
expect Unable to copy file specifications.
key Esc
expect ID to derive from:
key Esc
expect-not ID to derive from:
click-text Quit
END
run_vod 0 derive.vod
assert_missing outside/new.kvv
assert_missing NEW.kvh
[ -L NEW.kvv ] || fail "NEW.kvv is no longer the link"

# kvtool load: the dangling link is refused, nothing is written.
"$VOD_TOOLS_DIR/kvtool" dump --output dump.txt DEMO > /dev/null
sed 's/^application "DEMO"$/application "ELSE"/' dump.txt > else.txt
grep -q '^application "ELSE"$' else.txt || fail "no application line in the text form"
ln -s outside/else.kvv ELSE.kvv
status=0
"$VOD_TOOLS_DIR/kvtool" load else.txt > load.out 2>&1 || status=$?
[ "$status" = 1 ] || fail "kvtool load through a dangling link exited $status"
assert_missing outside/else.kvv
assert_missing ELSE.kvh
rm -f dump.txt else.txt load.out
