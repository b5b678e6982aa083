# A kvtool change killed after its intent record was in place is completed
# when the designer next opens the application ("Continue"), before it opens
# the files: the designer works on the new pair, and neither the record nor
# any hidden temporary is left.
"$VOD_TOOLS_DIR/make_demo" . > /dev/null
cp DEMO.kvv full.kvv
cp DEMO.kvh full.kvh
# The old pair: the first record of each file.
head -c 228 full.kvv > DEMO.kvv
head -c 340 full.kvh > DEMO.kvh
cp full.kvv .DEMO.kvv.new-Abc123
cp full.kvh .DEMO.kvh.new-Xyz789
printf '%s\n' 'vod-file-set 1' 'rename .DEMO.kvh.new-Xyz789 DEMO.kvh' \
    'rename .DEMO.kvv.new-Abc123 DEMO.kvv' 'end' > DEMO.kv-change
# A killed run's temporary, named in no record.
printf 'half a file' > .DEMO.kvv.bak.new-Qrs456

# The readers read the new pair through the record and leave it all for a
# writer: kvtool check, dump and tree, and the player.
kvtool=$VOD_TOOLS_DIR/kvtool
mkdir new_pair && cp full.kvv new_pair/DEMO.kvv && cp full.kvh new_pair/DEMO.kvh
(cd new_pair && "$kvtool" dump DEMO) > new_form.txt
rm -r new_pair
listing() { ls -la --time-style=+%s.%N DEMO.* .DEMO.*; md5sum DEMO.* .DEMO.*; }
listing > before.txt
"$kvtool" check DEMO > check.out 2>&1 || true
grep -qF "DEMO.kv-change: a change is left to complete: its new version was read" check.out ||
    fail "kvtool check: $(cat check.out)"
"$kvtool" dump DEMO 2> /dev/null | cmp -s - new_form.txt || fail "kvtool dump did not read the new pair"
"$kvtool" tree DEMO > /dev/null 2>&1 || fail "kvtool tree"
script play.vod <<'END'
expect ═ Main Screen ═
END
run_vod 3 play.vod --play DEMO
listing > after.txt
cmp -s before.txt after.txt || fail "a reader changed the folder: $(diff before.txt after.txt)"
rm -f check.out before.txt after.txt new_form.txt play.vod vod.out vod.err
script open.vod <<END
$(to_main_menu DEMO)
$end_from_main_menu
END
run_vod 0 open.vod
cmp -s DEMO.kvv full.kvv && cmp -s DEMO.kvh full.kvh || fail "the pair is not the new one"
assert_missing DEMO.kv-change
left=$(find . -maxdepth 1 -name '.DEMO*' | tr '\n' ' ')
[ -z "$left" ] || fail "hidden files left: $left"
