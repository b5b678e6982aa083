# The one rule for links to existing files, the same in every program: an
# application file reached through a link its author made is written
# through, and a replacement replaces the link's target, never the link.
# - The designer adds an item through DEMO.kvv -> shared/DEMO.kvv and
#   deletes a node through DEMO.kvh -> shared/DEMO.kvh (a replacement).
# - kvtool load writes both files through the links.
# - vevev writes DEMO-README.txt through a link to an existing file, and
#   refuses a dangling DEMO.desktop (exit 1, nothing made where it points).
source "$VOD_E2E_DIR/hierarchy_lib.sh"
mkdir shared
{ item 1 A.TXT Alpha refs=2; item 2 B.TXT Beta refs=0; } > shared/DEMO.kvv
{
    node 1 1 "VIEWABLE ITEM"
    node 2 0 Tours
    node 21 1 "VIEWABLE ITEM"
} > shared/DEMO.kvh
: > DEMO.kvs
ln -s shared/DEMO.kvv DEMO.kvv
ln -s shared/DEMO.kvh DEMO.kvh
links_kept() {
    [ -L DEMO.kvv ] && [ -L DEMO.kvh ] || fail "$1: a link was replaced"
    [ "$(ls -A shared | tr '\n' ' ')" = "DEMO.kvh DEMO.kvv " ] ||
        fail "$1: shared holds $(ls -A shared | tr '\n' ' ')"
}

script edit.vod <<END
$(to_main_menu DEMO)
key Enter
click-text   Add   
type Gamma
key Enter
type C.TXT
key Enter
key Enter
key Enter
click-text Continue
expect-at 1 14 4
key Esc
key Esc
expect Main Menu
click-text Item Hierarchy
$(called_cell 1)
click-text  Delete 
expect its subordinates?
click-text   Yes   
expect-not Tours
key Esc
$end_from_main_menu
END
run_vod 0 edit.vod
links_kept "the designer"
assert_file_size shared/DEMO.kvv $((3 * 228))
python3 "$VOD_E2E_DIR/hierarchy_files.py" check DEMO.kvv DEMO.kvh || fail "counts after the deletion"
"$VOD_TOOLS_DIR/kvtool" dump DEMO | grep -q '"Gamma"' || fail "the added item is not in shared/DEMO.kvv"
! "$VOD_TOOLS_DIR/kvtool" tree DEMO | grep -q Tours || fail "the deleted node is live in shared/DEMO.kvh"

# kvtool load through the links.
"$VOD_TOOLS_DIR/kvtool" dump --output demo.txt DEMO > /dev/null
cp shared/DEMO.kvv want.kvv
cp shared/DEMO.kvh want.kvh
: > shared/DEMO.kvv
"$VOD_TOOLS_DIR/kvtool" load demo.txt > /dev/null || fail "kvtool load through the links"
links_kept "kvtool load"
cmp -s shared/DEMO.kvv want.kvv && cmp -s shared/DEMO.kvh want.kvh || fail "kvtool load wrote other bytes"
rm demo.txt want.kvv want.kvh

# vevev on an application of its own.
mkdir gen gen/outside
(
    cd gen
    "$VOD_TOOLS_DIR/make_demo" . > /dev/null
    printf 'old\n' > outside/readme
    ln -s outside/readme DEMO-README.txt
    ln -s outside/desktop DEMO.desktop
    status=0
    "$(dirname "$VOD_BIN")/vevev" DEMO > vevev.out 2>&1 || status=$?
    [ "$status" = 1 ] || fail "vevev with a dangling DEMO.desktop exited $status"
    assert_missing outside/desktop
    [ -L DEMO-README.txt ] || fail "vevev replaced the DEMO-README.txt link"
    grep -q DEMO outside/readme || fail "vevev did not write through the DEMO-README.txt link"
    rm -f DEMO.desktop
    "$(dirname "$VOD_BIN")/vevev" DEMO > vevev.out 2>&1 || fail "vevev: $(cat vevev.out)"
    [ -f DEMO.desktop ] && [ ! -L DEMO.desktop ] || fail "vevev made no DEMO.desktop"
)
rm -rf gen
