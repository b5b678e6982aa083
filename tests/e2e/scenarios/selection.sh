# The selection screen: the ID entry, the bar and its focus, refused IDs and
# the applications list.
skip_cross_file_check=1  # a folder stands where an item file would be

# No ".kvv" here: only "Continue" and "  Quit  ". Enter in the entry does not
# continue; an empty ID gets the main menu's message.
script empty.vod <<'END'
expect Application ID:
expect Continue
expect-not Derive
expect-not Search
key Enter
expect-not Main Menu
key Tab
key Left
key Enter
expect Enter an ID for your application.
expect (Press ESCAPE to continue.)
key Enter
expect-not Enter an ID for your application.
key Right
key Enter
END
run_vod 0 empty.vod
[ -z "$(ls ./*.kv? 2>/dev/null)" ] || fail "no file should have been made"

# A space or a path separator is refused for Tab and Continue, each with its
# own message, and the ID can still be edited.
script spaces.vod <<END
type A B
key Tab
expect Kalvio application IDs can not contain
expect spaces.
expect Press ESCAPE to reenter the application ID.
key Esc
expect-at 30 23 A B
key Backspace 3
type ../X
key Tab
expect-at 29 23 Kalvio application IDs can not contain
expect-at 30 23 path separators.
expect-at 31 23 Press ESCAPE to reenter the application ID.
expect-not spaces.
key Esc
key Backspace 4
type A\B
click-text Continue
expect-at 30 23 path separators.
key Esc
expect-at 30 23 A\B
key Backspace 3
type OK
key Tab
expect-not Kalvio application IDs
key Left
key Enter
$end_from_main_menu
END
run_vod 0 spaces.vod
assert_file_size OK.kvv 0
assert_missing ../X.kvv
[ -z "$(ls ./*\\* 2>/dev/null)" ] || fail "a file with a backslash in its name was made"

# The applications list: names as the directory gives them (upper case for a
# DOS file), a click highlights a row, a second click chooses it, and the
# choice replaces the ID completely.
touch DEMO.KVV other.kvv notes.txt
mkdir DIR.kvv
script list.vod <<END
type LONGID
expect Derive
expect Search
key Tab
key Left 2
key Enter
expect Applications
expect DEMO
expect other
expect-not notes
expect-not DIR
click-text DEMO
click-text DEMO
expect-not Applications
expect-at 30 23 DEMO
expect-not LONGID
key Right
key Enter
$end_from_main_menu
END
run_vod 0 list.vod
assert_file_size DEMO.KVV 0
assert_missing DEMO.kvv
# The files made for it are named as DEMO.KVV is.
assert_file_size DEMO.KVH 0
assert_file_size DEMO.KVS 0
assert_missing DEMO.kvh
assert_missing LONGID.kvv

# An ID has at most 8 characters: a file of an 8-character name is listed,
# one of 9 is not.
mkdir eight
(
    cd eight
    touch ABCDEFGH.kvv ABCDEFGHI.kvv
    script list.vod <<'END'
type X
key Tab
key Left 2
key Enter
expect Applications
screen list.txt
key Esc
expect-not Applications
key Right 2
key Enter
END
    run_vod 0 list.vod
    grep -q 'ABCDEFGH ' list.txt || fail "ABCDEFGH is not listed"
    ! grep -q 'ABCDEFGHI' list.txt || fail "a 9-character name is listed"
)

# Escape leaves the list without a choice; Tab moves to its " Escape " button.
script list_escape.vod <<'END'
type KEEP
key Tab
key Left 2
key Enter
expect Applications
key Esc
expect-not Applications
expect-at 30 23 KEEP
key Enter
expect Applications
key Tab
key Enter
expect-not Applications
expect-at 30 23 KEEP
key Right 2
key Enter
END
run_vod 0 list_escape.vod
assert_missing KEEP.kvv
