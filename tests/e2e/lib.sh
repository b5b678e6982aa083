# Helpers for the end-to-end scenarios. A scenario runs in a fresh temporary
# directory (its current directory) with `set -euo pipefail`.
#
#   run_vod STATUS SCRIPT [ARGS...]  runs the designer headless on the script
#                                    file and checks its exit status; its
#                                    standard error goes to vod.err; a run
#                                    that has not ended in a minute fails
#   script FILE <<'END' ... END      writes a script file
#   fail MESSAGE                     ends the scenario as failed
#   assert_file_hex FILE HEX         the file's bytes, as hex (no blanks)
#   assert_file_size FILE N
#   assert_missing FILE
#   assert_err_contains TEXT         vod.err of the last run holds TEXT
#   assert_err_lacks TEXT
#
# Script lines many scenarios share, for unquoted here-documents:
#   $(to_main_menu ID)   types ID in the application ID box and opens it
#                        (Tab, Left, Enter) up to the main menu
#   $end_from_main_menu  once the main menu shows: Esc back to the ID box,
#                        whose button on the right ends the designer

fail() {
    echo "FAILED: $*" >&2
    if [ -f vod.err ]; then echo "--- standard error of the last run:" >&2; cat vod.err >&2; fi
    exit 1
}

script() { cat > "$1"; }

run_vod() {
    local want=$1 file=$2
    shift 2
    local status=0
    # A designer that hangs fails the scenario in a minute.
    VOD_DISPLAY=headless timeout "${VOD_RUN_TIMEOUT:-60}" "$VOD_BIN" --script "$file" "$@" \
        > vod.out 2> vod.err || status=$?
    if [ "$status" != "$want" ]; then
        fail "designer exited $status, expected $want (script $file)"
    fi
}

assert_file_hex() {
    [ -f "$1" ] || fail "no file $1"
    local got
    got=$(od -An -v -tx1 "$1" | tr -d ' \n')
    [ "$got" = "$2" ] || fail "bytes of $1: got $got, expected $2"
}

assert_file_size() {
    [ -f "$1" ] || fail "no file $1"
    local got
    got=$(stat -c %s "$1")
    [ "$got" = "$2" ] || fail "size of $1: got $got, expected $2"
}

assert_missing() { [ ! -e "$1" ] || fail "$1 should not exist"; }

assert_err_contains() { grep -qF -- "$1" vod.err || fail "standard error lacks: $1"; }
assert_err_lacks() { ! grep -qF -- "$1" vod.err || fail "standard error holds: $1"; }

to_main_menu() { printf 'type %s\nkey Tab\nkey Left\nkey Enter\nexpect Main Menu' "$1"; }
end_from_main_menu='expect Main Menu
key Esc
key Right
key Enter'
