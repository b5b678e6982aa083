# The generator replaces the designer (same process, files closed, command
# line "ID /SPAWNED") and starts it again, which goes straight to the main
# menu of that application.
source "$VOD_E2E_DIR/standins/install.sh"
install_designer vevev
write_hierarchy DEMO.kvh
printf 'app!' > DEMO.kvs

script run.txt <<'END'
type DEMO
click-text Continue
click-text Generate Application
# Reached only if the generator failed to take over.
expect no such text
END
script again.txt <<'END'
expect  Main Menu 
expect Generate Application
expect-not Application ID:
key Esc
expect-not Unable to close the application.
expect Application ID:
expect DEMO
click-text Quit
END
VEVEV_NEXT_SCRIPT=$PWD/again.txt run_vod 0 run.txt
[ "$(cat calls.log)" = "$bin_dir/vevev DEMO /SPAWNED open=0" ] \
    || fail "generator started as: $(cat calls.log)"
assert_file_hex DEMO.kvs 61707021
assert_file_size DEMO.kvh 340
