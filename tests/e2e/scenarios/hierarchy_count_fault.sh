# A called item whose item's count cannot be raised (the item file's write
# fails) is not stored: stored, it would leave the count too low and the
# item could be deleted while it is still called. The dialog says so, the
# item stays pending, and both files are as they were.
source "$VOD_E2E_DIR/hierarchy_lib.sh"

item 1 A.PCX Alpha refs=1 > DEMO.kvv
node 1 1 "VIEWABLE ITEM" > DEMO.kvh
cp DEMO.kvv want.kvv
cp DEMO.kvh want.kvh

script add.vod <<END
$open_hierarchy
click-text   Add   
key Tab
key Enter
expect-at 34 43 Alpha
click-text Continue
expect Unable to write viewable item file
key Esc
expect-at 34 43 Alpha
expect Continue
key Esc
expect Additions or changes have been made.
click-text Continue
key Esc
$end_from_main_menu
END
VOD_FAIL_FILE=item:write:1 run_vod 0 add.vod
assert_err_contains "VOD_FAIL_FILE: item write 1 fails"
same_bytes DEMO.kvh want.kvh "a node whose count could not be raised"
same_bytes DEMO.kvv want.kvv "a node whose count could not be raised"
check_files DEMO
rm -f want.kvv want.kvh
