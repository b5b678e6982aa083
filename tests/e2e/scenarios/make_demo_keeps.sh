# make_demo writes the demo into a folder once: a demo already there (the
# author may have changed it) is kept unless --force is given, and a
# designer that has DEMO open is never written under.
source "$VOD_E2E_DIR/lock_lib.sh"
make_demo=$VOD_TOOLS_DIR/make_demo
"$make_demo" . > /dev/null || fail "the first demo"
# The author's change: item 1's button text.
printf 'Sundown' | dd of=DEMO.kvv bs=1 seek=64 conv=notrunc status=none
cp DEMO.kvv changed.kvv && cp DEMO.kvh changed.kvh
status=0
"$make_demo" . > make.out 2> make.err || status=$?
[ "$status" = 1 ] || fail "make_demo over a demo exited $status"
grep -qxF "make_demo: DEMO is already in . and is kept (--force writes it anew)" make.err ||
    fail "$(cat make.err)"
cmp DEMO.kvv changed.kvv && cmp DEMO.kvh changed.kvh || fail "the author's demo was written over"
# Found whatever the case of its names.
mkdir upper && mv DEMO.kvh upper/DEMO.KVH
status=0
"$make_demo" upper > /dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "make_demo over DEMO.KVH exited $status"
cmp upper/DEMO.KVH changed.kvh || fail "DEMO.KVH was written over"
assert_missing upper/DEMO.kvh
mv upper/DEMO.KVH DEMO.kvh

# A designer holding DEMO: not even --force writes it.
script held.vod <<'END'
type DEMO
key Tab
click-text Continue
expect  Main Menu 
screen held.txt
hold go
key Esc
click-text Quit
END
hold_designer held.vod
status=0
"$make_demo" --force . > make.out 2> make.err || status=$?
[ "$status" = 1 ] || fail "make_demo --force beside a designer exited $status"
grep -qF "make_demo: DEMO in . is open in another program: nothing written" make.err ||
    fail "$(cat make.err)"
release_designer
designer_ended 0
cmp DEMO.kvv changed.kvv || fail "DEMO was written under a designer"

# --force writes it anew, under the names it has.
mv DEMO.kvv DEMO.KVV
"$make_demo" --force . > /dev/null || fail "make_demo --force"
assert_missing DEMO.kvv
! cmp -s DEMO.KVV changed.kvv || fail "--force kept the old demo"
mkdir fresh && "$make_demo" fresh > /dev/null
cmp DEMO.KVV fresh/DEMO.kvv && cmp DEMO.kvh fresh/DEMO.kvh || fail "--force wrote another demo"
