# Generation with no live hierarchy record asks for the hierarchy first and
# starts no generator.
source "$VOD_E2E_DIR/standins/install.sh"
install_designer vevev

# A hierarchy of deleted records only counts as none.
{ printf '0'; head -c 339 /dev/zero; } > DEMO.kvh
script run.txt <<'END'
type DEMO
click-text Continue
expect  Main Menu 
click-text Generate Application
expect Define hierarchy first.
expect (Press ESCAPE to continue.)
key Enter
expect Generate Application
expect-not Define hierarchy first.
key Esc
expect-not Unable to close the application.
expect Application ID:
click-text Quit
END
run_vod 0 run.txt
assert_missing calls.log
assert_file_size DEMO.kvh 340
assert_file_size DEMO.kvv 0
