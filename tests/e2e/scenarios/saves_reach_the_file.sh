# A record saved is in the file while the designer still waits: after
# "Continue" in the add editor, "  Save  " in the change editor and
# "  Yes   " of a deletion, the designer is killed (the script's crash:
# SIGKILL, nothing flushed or closed on the way out) and the file holds the
# new record.

source "$VOD_E2E_DIR/items_lib.sh"
stored() {
    item_rec 1 A.TXT Alpha "" "" a 0
    item_rec 2 B.TXT Beta "" "" b 0
}

# run_killed SCRIPT: the designer must die by SIGKILL at the script's crash.
run_killed() {
    local status=0
    VOD_DISPLAY=headless timeout 60 "$VOD_BIN" --script "$1" > vod.out 2> vod.err || status=$?
    [ "$status" = 137 ] || fail "designer exited $status, expected to be killed (script $1)"
}

stored > DEMO.kvv
script add.vod <<END
$open_items
click-text   Add   
type Gamma
key Enter
type C.TXT
key Enter
key Enter
key Enter
click-text Continue
expect-at 1 14 4
crash
END
run_killed add.vod
{ stored; item_rec 3 C.TXT Gamma "" "" "" 0; } > want.kvv
cmp -s DEMO.kvv want.kvv || fail "the added item is not in the file"

stored > DEMO.kvv
script change.vod <<END
$open_items
click-text  Change 
click-cell 5 20
type X
key Enter
click-text   Save  
expect-at 58 20  Search 
crash
END
run_killed change.vod
{ item_rec 1 A.TXT AlphaX "" "" a 0; item_rec 2 B.TXT Beta "" "" b 0; } > want.kvv
cmp -s DEMO.kvv want.kvv || fail "the changed item is not in the file"

stored > DEMO.kvv
script delete.vod <<END
$open_items
click-text  Delete 
click-text   Yes   
expect-at 5 6 Beta
crash
END
run_killed delete.vod
{ item_rec 1 A.TXT Alpha "" "" a 0 0 64; item_rec 2 B.TXT Beta "" "" b 0; } > want.kvv
cmp -s DEMO.kvv want.kvv || fail "the deletion is not in the file"
