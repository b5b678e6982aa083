# The command-line rule: "/spawned" and an ID, or nothing; anything else is
# reported and ignored. Counted after the display options are taken out.

# Tab to the bar (focus starts on "  Quit  "), Enter quits.
script quit.vod <<'END'
expect Application ID:
key Tab
key Enter
END

for args in "/spawned" "a b c" "ABC DEF" "/spawned ABC extra"; do
    # shellcheck disable=SC2086
    run_vod 0 quit.vod $args
    assert_err_contains "Ignoring extra characters in command."
done
run_vod 0 quit.vod
assert_err_lacks "Ignoring"

# Two arguments whose first is not "/spawned": the second is not the ID.
script empty_id.vod <<'END'
key Tab
key Left
key Enter
expect Enter an ID for your application.
key Esc
expect Application ID:
key Right
key Enter
END
run_vod 0 empty_id.vod xyz ABC
assert_err_contains "Ignoring extra characters in command."
assert_missing ABC.kvv

# "/SPAWNED" in any case and an ID: straight to the main menu of that ID.
script spawned.vod <<'END'
expect Main Menu
expect-not Application ID:
key Esc
expect Application ID:
expect-at 30 23 ABC
key Tab
key Enter
END
run_vod 0 spawned.vod /SPAWNED ABC
assert_err_lacks "Ignoring"
for ext in kvv kvh kvs; do assert_file_size "ABC.$ext" 0; done

# An ID too long for the designer's own is ignored like any wrong command line.
run_vod 0 quit.vod /spawned ABCDEFGHI
assert_err_contains "Ignoring extra characters in command."
assert_missing ABCDEFGHI.kvv

# The display options are not counted: only "/spawned" and the ID are.
script spawned_25.vod <<'END'
expect Main Menu
key Esc
expect-at 12 23 ABC
key Tab
key Enter
END
run_vod 0 spawned_25.vod /spawned --rows 25 ABC
assert_err_lacks "Ignoring"

# The pointing-area list cannot be allocated: the run ends at once.
VOD_FAIL_ALLOC=1 run_vod 12 quit.vod
assert_err_contains "vod: Cannot allocate memory"
assert_err_contains "Not enough memory to execute program."

# Arguments of any number, length and content: reported, never harmful.
long=$(head -c 100000 /dev/zero | tr '\0' 'x')
run_vod 0 quit.vod /spawned "$long"
assert_err_contains "Ignoring extra characters in command."
# shellcheck disable=SC2046
run_vod 0 quit.vod $(seq 1 2000)
assert_err_contains "Ignoring extra characters in command."
run_vod 0 quit.vod "$(printf '/spawned\tX')" "$(printf 'A\001\377B')"
assert_err_contains "Ignoring extra characters in command."

# An ID of eight characters of any kind stays in the current directory; one
# with a path separator is refused like one with a space.
script odd_id.vod <<'END'
expect Main Menu
key Esc
key Tab
key Enter
END
run_vod 0 odd_id.vod /spawned '*?<>|:"B'
assert_file_size '*?<>|:"B.kvv' 0
script separator.vod <<'END'
expect Kalvio application IDs can not contain
key Esc
expect-not Main Menu
expect Application ID:
key Backspace 10
key Tab
key Enter
END
mkdir sub
run_vod 0 separator.vod /spawned ../sub/x
run_vod 0 separator.vod /spawned 'sub\x'
assert_missing sub/x.kvv
assert_missing ../sub
[ -z "$(ls sub)" ] || fail "nothing may be made in sub"
