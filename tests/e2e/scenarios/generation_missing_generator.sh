# A generator that is missing or cannot be executed is reported with the
# designer's own directory, and the designer carries on with its files, in
# its own colours again.
source "$VOD_E2E_DIR/standins/install.sh"
install_designer
write_hierarchy DEMO.kvh

script run.txt <<END
type DEMO
click-text Continue
key Down
key Down
snapshot before.png
key Enter
expect Unable to generate application, copy
expect \\kv\\vevev.exe from the distribution disk into the
expect-at 30 16 $bin_dir directory.
expect (Press ESCAPE to continue.)
click-text  Escape 
expect-not Unable to generate application, copy
expect  Main Menu 
snapshot after.png
click-text Generate Application
expect $bin_dir directory.
key Esc
key Esc
expect-not Unable to close the application.
expect-not Unable to access
click-text Quit
END
run_vod 0 run.txt
assert_missing calls.log
assert_file_size DEMO.kvh 340
# Same menu, same focus: any colour left as the generator was to get it
# would show.
cmp -s before.png after.png || fail "the main menu looks different after the failed start"

# Present but not executable: the same message.
cp "$VOD_E2E_DIR/standins/vevev" bin/vevev
chmod -x bin/vevev
run_vod 0 run.txt
assert_missing calls.log
