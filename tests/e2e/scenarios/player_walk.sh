# The player on an application made here: the Main Screen with a text
# button, a menu and an icon button; down through the City button to its
# picture, Tab showing the hotspots, a hotspot to the report (from its
# starting line), back with Esc; the actuation character of a menu's hotspot
# (in the other case) to the menu, Enter to its external program, which runs
# as a child with its command split into words (no shell), the program found
# through the drive letter's folder; back up with Esc, the Tools menu by its
# character, a second program found by a relative path in another case; at
# the Main Screen Esc asks before leaving. The application's files are read
# only: their bytes are the same afterwards.

source "$VOD_E2E_DIR/player_lib.sh"
mkdir -p PICS
"$pcx_tool" PICS/CITY.PCX 640 480 bands --palette warm
"$pcx_tool" ICON.PCX 32 32 checker
"$pcx_tool" PICS/MAP.PCX 300 200 rows
printf 'first line\nsecond line\nthird line\n' > REPORT.TXT
stand_in_program drive/Tools/RECORD
app_files DEMO <<'END'
item|PICS\city.pcx|City|||C|0
item|REPORT.TXT|Sales report|||R|2
item|PICS\MAP.PCX||ICON.PCX|Map|M|0
node|1|1|VIEWABLE ITEM|||0,0,0,0|
node|2|0|Tools||T|0,0,0,0|
node|3|3|VIEWABLE ITEM|||0,0,0,0|
node|11|2|VIEWABLE ITEM|||100,100,300,200|
node|12|0|More||o|400,100,600,300|
node|121|-1|Stand-in|||0,0,0,0|D:\Tools\RECORD one "two words" $HOME;x
node|21|-1|Recorder||r|0,0,0,0|DRIVE\TOOLS\record arg1
node|22|1|VIEWABLE ITEM|||0,0,0,0|
END
files_digest DEMO.kvv DEMO.kvh PICS ICON.PCX REPORT.TXT drive > before.sum

script play.txt <<'END'
expect-title DEMO
expect-at 0 32 ═ Main Screen ═
expect City
expect Tools
expect Map
screen main.txt.screen
snapshot main.png
click-text City
expect-not Main Screen
key Tab
snapshot rects.png
key Tab
snapshot plain.png
click 200 150
expect REPORT.TXT
expect second line
expect-not first line
key Esc
expect-not REPORT.TXT
expect-not Main Screen
type O
expect-at 0 36 ═ More ═
expect Stand-in
snapshot menu.png
key Enter
expect-at 0 34 ═ Stand-in ═
expect Execution Command:
expect D:\Tools\RECORD one "two words" $HOME;x
key Enter
expect-at 0 36 ═ More ═
key Esc
expect-not More
key Esc
expect Main Screen
type t
expect-at 0 35 ═ Tools ═
expect Recorder
expect City
click-text Recorder
expect DRIVE\TOOLS\record arg1
click-text Continue
expect-at 0 35 ═ Tools ═
key Esc
expect Main Screen
key Esc
expect End the application?
expect Press CONTINUE to end it.
key Right
key Enter
expect Main Screen
expect-not End the application?
key Esc
expect End the application?
key Enter
END
VOD_DRIVE_D=$PWD/drive run_vod 0 play.txt --play DEMO
keep_snapshots main.png rects.png plain.png menu.png

# The screens: buttons centred in the window, the icon's rows above "Map".
grep -q '║ *City *║' main.txt.screen || fail "no City button: $(cat main.txt.screen)"
# Both programs ran, with their words as the command gave them and none of
# the application's files open.
cat > expected.log <<END
$PWD/drive/Tools/RECORD one two words \$HOME;x open=0
drive/Tools/RECORD arg1 open=0
END
diff expected.log calls.log || fail "the programs were started otherwise"
files_digest DEMO.kvv DEMO.kvh PICS ICON.PCX REPORT.TXT drive > after.sum
diff before.sum after.sum || fail "playing changed the application's files"
