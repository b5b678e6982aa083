# A print program that cannot be started is reported; when it is ordtable,
# dumplist is not started either.
source "$VOD_E2E_DIR/standins/install.sh"
install_designer dumplist
write_hierarchy DEMO.kvh

script run.txt <<END
type DEMO
click-text Continue
click-text Utilities
click-text Print Hierarchy Info.
expect Unable to print application hierarchy information, copy
expect \\kv\\ordnodes.exe from the distribution disk into the
expect-at 30 16 $bin_dir directory.
key Enter
expect  Utilities Menu 
key Esc
key Esc
expect-not Unable to close the application.
click-text Quit
END
run_vod 0 run.txt
assert_missing calls.log

# ordtable runs, dumplist is missing.
rm bin/dumplist
cp "$VOD_E2E_DIR/standins/record" bin/ordtable
chmod +x bin/ordtable
sed -i 's/ordnodes\.exe/dumplist.exe/' run.txt
run_vod 0 run.txt
[ "$(cat calls.log)" = "$bin_dir/ordtable DEMO open=0" ] || fail "ran: $(cat calls.log)"
