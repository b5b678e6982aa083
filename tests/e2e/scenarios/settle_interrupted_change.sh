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
script open.vod <<END
$(to_main_menu DEMO)
$end_from_main_menu
END
run_vod 0 open.vod
cmp -s DEMO.kvv full.kvv && cmp -s DEMO.kvh full.kvh || fail "the pair is not the new one"
assert_missing DEMO.kv-change
left=$(find . -maxdepth 1 -name '.DEMO*' | tr '\n' ' ')
[ -z "$left" ] || fail "hidden files left: $left"
