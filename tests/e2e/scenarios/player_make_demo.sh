# The demo application of tools/make_demo, played: the Main Screen with the
# Sunset button, the colour chart's icon button and the Tools menu; the
# sunset in its own palette with its two hotspots shown by Tab, the one on
# the sun to the Places menu and its Notes program's command; the sales
# report by its actuation character from the sunset, scrolled; the chart by
# its character, its hotspot to the report; Tools and its Editor, which is
# not on this system and says so. Nothing of the demo changes.

source "$VOD_E2E_DIR/player_lib.sh"
"$VOD_TOOLS_DIR/make_demo" . > /dev/null
files_digest DEMO.kvv DEMO.kvh PICS REPORT.TXT > before.sum

script demo.txt <<'END'
expect-title DEMO
expect Main Screen
expect Sunset
expect Colour chart
expect Tools
snapshot demo-main.png
key Enter
expect-not Main Screen
key Tab
snapshot demo-sunset-hotspots.png
click 320 260
expect ═ Places ═
expect Colour chart
expect Notes
snapshot demo-places.png
type n
expect ═ Notes ═
expect EDIT NOTES.TXT
key Esc
expect ═ Places ═
key Esc
type r
expect REPORT.TXT
expect KALVIO DEMONSTRATION REPORT
key PgDn
expect-not KALVIO DEMONSTRATION REPORT
key Esc
key Esc
expect Main Screen
type C
click 30 20
expect REPORT.TXT
key Esc
key Esc
click-text Tools
expect Editor
key Enter
expect EDIT.EXE
key Enter
expect Unable to run EDIT.EXE.
expect The program file was not found.
key Esc
expect ═ Tools ═
key Esc
key Esc
expect End the application?
click-text Continue
END
run_vod 0 demo.txt --play DEMO
keep_snapshots demo-main.png demo-sunset-hotspots.png demo-places.png
files_digest DEMO.kvv DEMO.kvh PICS REPORT.TXT > after.sum
diff before.sum after.sum || fail "playing the demo changed it"
