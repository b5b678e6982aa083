# "Generate Application" with the project's own generator, found beside the
# designer: it checks the demo, shows its report in the same display, writes
# DEMO.desktop (a valid desktop entry that plays DEMO in this folder) and
# DEMO-README.txt (and DEMO-web/, the page that plays it in a browser, when
# the player for the browser is built), and starts the designer again at
# the main menu of DEMO.
# One script drives the three programs in turn. The desktop entry's command
# then plays the application. Run by hand, vevev reports damage on the
# terminal with exit status 1, and writes nothing for an application without
# a hierarchy.

source "$VOD_E2E_DIR/player_lib.sh"
vevev=$(dirname "$VOD_BIN")/vevev
"$VOD_TOOLS_DIR/make_demo" . > /dev/null
cp DEMO.kvv DEMO.kvv.before
cp DEMO.kvh DEMO.kvh.before
web_site="expect Not written: DEMO-web/: the player for the browser is not installed."
if [ -f "$(dirname "$VOD_BIN")/vod-player.js" ]; then
    web_site="expect Written: DEMO-web/ (open DEMO-web/index.html in a browser)."
fi

script generate.txt <<END
$(to_main_menu DEMO)
click-text Generate Application
expect ═ Generate Application ═
expect Application DEMO: 3 items in DEMO.kvv, 6 nodes in DEMO.kvh.
expect The check found no damage.
expect Written: DEMO.desktop.
expect Written: DEMO-README.txt.
$web_site
expect Continue
snapshot vevev-report.png
key Enter
expect  Main Menu 
expect Generate Application
expect-not Application ID:
key Esc
expect Application ID:
click-text Quit
END
run_vod 0 generate.txt
keep_snapshots vevev-report.png
grep -qF "The check found no damage." vod.out || fail "no report on the terminal: $(cat vod.out)"
cmp DEMO.kvv DEMO.kvv.before && cmp DEMO.kvh DEMO.kvh.before || fail "generation changed the files"
rm DEMO.kvv.before DEMO.kvh.before
if [ -f "$(dirname "$VOD_BIN")/vod-player.js" ]; then
    for f in index.html vod-page.js application.js vod-player.js vod-player-wasm.js; do
        [ -f "DEMO-web/$f" ] || fail "DEMO-web/$f was not written"
    done
    grep -q '"/application/DEMO.kvh"' DEMO-web/application.js || fail "DEMO.kvh is not in the page"
fi

desktop-file-validate DEMO.desktop || fail "DEMO.desktop is no valid desktop entry"
# A file manager runs only an entry marked executable; the read-me is not.
[ -x DEMO.desktop ] || fail "DEMO.desktop is not executable: $(stat -c %A DEMO.desktop)"
[ ! -x DEMO-README.txt ] || fail "DEMO-README.txt is executable"
grep -qx "Exec=$(dirname "$VOD_BIN")/vod --play DEMO" DEMO.desktop || fail "Exec: $(cat DEMO.desktop)"
grep -qx "Path=$PWD" DEMO.desktop || fail "Path: $(cat DEMO.desktop)"
grep -qF "vod --play DEMO" DEMO-README.txt || fail "the read-me: $(cat DEMO-README.txt)"

# The entry's command plays the application from its folder.
script entry.txt <<'END'
expect Main Screen
expect Sunset
key Esc
click-text Continue
END
exec_line=$(sed -n 's/^Exec=//p' DEMO.desktop)
folder=$(sed -n 's/^Path=//p' DEMO.desktop)
(cd "$folder" && eval "VOD_DISPLAY=headless $exec_line --script entry.txt") ||
    fail "the desktop entry's command did not play DEMO"

# What a killed run left of its outputs' new versions (and of its site) is
# removed by the next run; a file that only looks like one stays.
printf 'left\n' > .DEMO.desktop.new-aB3dE9
printf 'left\n' > .DEMO-icon.png.new-Zz0000
printf 'mine\n' > .DEMO.desktop.new-toolong1
mkdir -p .DEMO-web.new-aB3dE9/files
"$vevev" DEMO > vevev.out 2>&1 || fail "vevev by hand: $(cat vevev.out)"
for left in .DEMO.desktop.new-aB3dE9 .DEMO-icon.png.new-Zz0000; do
    [ ! -e "$left" ] || fail "$left was left"
done
if [ -f "$(dirname "$VOD_BIN")/vod-player.js" ]; then
    [ ! -e .DEMO-web.new-aB3dE9 ] || fail "the site's temporary folder was left"
fi
[ -f .DEMO.desktop.new-toolong1 ] || fail "a file of the user's was removed"
rm .DEMO.desktop.new-toolong1

# By hand, on a damaged copy: the findings on the terminal, status 1.
mkdir damaged && cp -r DEMO.kvv DEMO.kvh PICS REPORT.TXT damaged/ && cd damaged
printf '\x07' | dd of=DEMO.kvv bs=1 seek=222 conv=notrunc status=none  # item 1's count
status=0
"$vevev" DEMO > vevev.out 2>&1 || status=$?
[ "$status" = 1 ] || fail "vevev on a damaged application exited $status"
grep -qF "The check found 1 problem" vevev.out || fail "vevev said: $(cat vevev.out)"
grep -qF "DEMO.kvv: record 1, reference_count" vevev.out || fail "vevev said: $(cat vevev.out)"
[ -f DEMO.desktop ] || fail "the damaged application got no desktop entry"
# Pictures and a report the application names but that are gone are
# damage, each listed: the player could not show them.
printf '\x01' | dd of=DEMO.kvv bs=1 seek=222 conv=notrunc status=none
rm PICS/CHART.PCX REPORT.TXT
status=0
"$vevev" DEMO > vevev.out 2>&1 || status=$?
[ "$status" = 1 ] || fail "vevev with pictures missing exited $status"
grep -qF "The check found 3 problems" vevev.out || fail "vevev said: $(cat vevev.out)"
for line in 'DEMO.kvv: record 2, item_path: "PICS\\chart.pcx" cannot be found' \
    'DEMO.kvv: record 2, icon_path: "PICS\\chart.pcx" cannot be found' \
    'DEMO.kvv: record 3, item_path: "REPORT.TXT" cannot be found'; do
    grep -qF "$line" vevev.out || fail "vevev lacks $line: $(cat vevev.out)"
done
# Without a hierarchy there is nothing to play and nothing is written.
rm DEMO.kvh DEMO.desktop DEMO-README.txt
status=0
"$vevev" DEMO > vevev.out 2>&1 || status=$?
[ "$status" = 1 ] || fail "vevev without a hierarchy exited $status"
grep -qF "There is no hierarchy to play: nothing was written." vevev.out || fail "$(cat vevev.out)"
assert_missing DEMO.desktop
assert_missing DEMO-README.txt
status=0
"$vevev" > vevev.out 2>&1 || status=$?
[ "$status" = 2 ] || fail "vevev without an ID exited $status"
cd .. && rm -r damaged
