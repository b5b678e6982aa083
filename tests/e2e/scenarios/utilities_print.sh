# The utilities menu runs ordtable, then dumplist, as children, with the
# application's files closed, and comes back with them open again.
source "$VOD_E2E_DIR/standins/install.sh"
install_designer ordtable dumplist

# No hierarchy yet: asked for one, nothing runs. Tab then Enter leaves from
# the " Escape " button.
script empty.txt <<'END'
type DEMO
click-text Continue
click-text Utilities
expect  Utilities Menu 
expect Print Hierarchy Info.
click-text Print Hierarchy Info.
expect Define hierarchy first.
key Esc
expect  Utilities Menu 
key Tab
key Enter
expect  Main Menu 
expect-not  Utilities Menu 
key Esc
click-text Quit
END
run_vod 0 empty.txt
assert_missing calls.log

write_hierarchy DEMO.kvh
script print.txt <<'END'
type DEMO
click-text Continue
click-text Utilities
expect  Utilities Menu 
# Enter chooses the entry, which has the focus.
key Enter
expect  Utilities Menu 
expect Print Hierarchy Info.
key Esc
expect  Main Menu 
key Esc
expect-not Unable to close the application.
expect-not Unable to access
click-text Quit
END
run_vod 0 print.txt
printf '%s\n' "$bin_dir/ordtable DEMO open=0" "$bin_dir/dumplist /SPAWNED DEMO open=0" > want.log
cmp -s calls.log want.log || fail "print programs ran as: $(cat calls.log)"
assert_file_size DEMO.kvh 340

# Their exit codes are not looked at: a failing ordtable is followed by
# dumplist all the same.
rm calls.log
printf '#!/bin/sh\necho "$0 $*" >> calls.log\nexit 3\n' > bin/ordtable
run_vod 0 print.txt
printf '%s\n' "$bin_dir/ordtable DEMO" "$bin_dir/dumplist /SPAWNED DEMO open=0" > want.log
cmp -s calls.log want.log || fail "print programs ran as: $(cat calls.log)"
