# The demo application of tools/make_demo, played: the Main Screen with the
# Sunset and Sales report buttons and the Programs menu; the sunset in its
# own palette with its two hotspots shown by Tab, the one on the sun to the
# colour chart; the sales report by its actuation character from the
# sunset, scrolled; Programs by its character and its Calendar program's
# command. Nothing of the demo changes.

source "$VOD_E2E_DIR/player_lib.sh"
"$VOD_TOOLS_DIR/make_demo" . > /dev/null
files_digest DEMO.kvv DEMO.kvh PICS REPORT.TXT > before.sum

script demo.txt <<'END'
expect-title DEMO
expect Main Screen
expect Sunset
expect Sales report
expect Programs
snapshot demo-main.png
key Enter
expect-not Main Screen
snapshot sunset.png
key Tab
snapshot demo-sunset-hotspots.png
click 320 240
snapshot chart.png
key Esc
expect-not Main Screen
type r
expect REPORT.TXT
expect KALVIO DEMONSTRATION REPORT
key PgDn
expect-not KALVIO DEMONSTRATION REPORT
key Esc
key Esc
expect Main Screen
type p
expect ═ Programs ═
expect Calendar
snapshot demo-places.png
type k
expect ═ Calendar ═
expect cal
key Esc
expect ═ Programs ═
key Esc
key Esc
expect End the application?
click-text Continue
END
run_vod 0 demo.txt --play DEMO
# The hotspot on the sun led to the chart, a picture of its own.
cmp -s sunset.png chart.png && fail "the hotspot on the sun did not show the chart"
keep_snapshots demo-main.png demo-sunset-hotspots.png demo-places.png
files_digest DEMO.kvv DEMO.kvh PICS REPORT.TXT > after.sum
diff before.sum after.sum || fail "playing the demo changed it"
