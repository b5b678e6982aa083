# The player on damaged files plays them as far as they make sense: a
# picture that is not there gives the viewer's access message and comes
# back; called items whose item is deleted or missing (or whose kind is
# none) are left out with a message, once; a gap among called items, a
# damaged key, a trailing partial record change nothing else; a program
# that cannot start says why. The files stay as they were, read-only ones
# included. A folder without the application, and one whose hierarchy has
# no node, get a clear message and exit status 1, writing nothing.

source "$VOD_E2E_DIR/player_lib.sh"
# The files are damaged on purpose.
skip_cross_file_check=1
printf 'only line\n' > REPORT.TXT
app_files DEMO <<'END'
item|GONE.PCX|Gone|||G|0
item|REPORT.TXT|Report|||P|0
item|OLD.PCX|Old|||O|0|0|40
node|1|1|VIEWABLE ITEM|||0,0,0,0|
node|2|3|VIEWABLE ITEM|||0,0,0,0|
node|3|9|VIEWABLE ITEM|||0,0,0,0|
node|4|2|VIEWABLE ITEM|||0,0,0,0|
node|41|3|VIEWABLE ITEM|||0,0,0,0|
node|5|-1|Broken||b|0,0,0,0|NOSUCH.EXE /x
node|6|-1|Empty||e|0,0,0,0|
node|7|0|Gap||y|0,0,0,0|
node|71|2|VIEWABLE ITEM|||0,0,0,0|
node|73|2|VIEWABLE ITEM|||0,0,0,0|
node|1x|2|Damaged key||d|0,0,0,0|
node|8|-7|No kind||n|0,0,0,0|
raw-node|00
END
# A partial record after the last whole one.
head -c 100 /dev/zero | tr '\0' 'z' >> DEMO.kvh
chmod 444 DEMO.kvv DEMO.kvh
files_digest DEMO.kvv DEMO.kvh REPORT.TXT > before.sum

script damaged.txt <<'END'
expect 3 called items are left out: the
expect viewable items they name are missing.
key Esc
expect Main Screen
expect Gone
expect Report
expect Broken
expect Empty
expect Gap
expect-not Old
expect-not Damaged key
expect-not No kind
click-text Gone
expect Unable to access the specified item.
key Esc
expect Main Screen
click-text Report
expect A called item is left out: the viewable
key Esc
expect only line
key Esc
expect Main Screen
click-text Report
expect-not left out
expect only line
key Esc
click-text Broken
key Enter
expect Unable to run NOSUCH.EXE.
expect The program file was not found.
key Esc
expect Main Screen
type E
key Enter
expect The execution command is empty.
key Esc
type Y
expect ═ Gap ═
screen gap.txt.screen
key Esc
key Esc
click-text Continue
END
run_vod 0 damaged.txt --play DEMO
# The gap: both called items of Gap are there.
[ "$(grep -c '║ *Report *║' gap.txt.screen)" = 2 ] || fail "the menu Gap: $(cat gap.txt.screen)"
files_digest DEMO.kvv DEMO.kvh REPORT.TXT > after.sum
diff before.sum after.sum || fail "playing changed the files"

# A folder without the application: a message, and status 1.
mkdir empty && cd empty
script ../none.txt <<'END'
expect There is no application DEMO here:
expect its hierarchy file DEMO.kvh is missing.
key Esc
END
run_vod 1 ../none.txt --play DEMO
assert_err_contains "vod: no hierarchy file DEMO.kvh in this folder"
[ -z "$(ls -A | grep -v '^vod\.')" ] || fail "the player made files: $(ls -A)"

# A hierarchy without a node (every record deleted).
{ printf '01'; head -c 338 /dev/zero; } > DEMO.kvh
script ../nodes.txt <<'END'
expect The application DEMO has no hierarchy:
expect define one in the designer first.
key Esc
END
run_vod 1 ../nodes.txt --play DEMO
assert_err_contains "the hierarchy file DEMO.kvh holds no nodes"
assert_file_size DEMO.kvh 340
cd ..
