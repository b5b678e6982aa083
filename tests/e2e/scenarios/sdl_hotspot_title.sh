# The hotspot's title as the window itself has it: while a hotspot is drawn
# in a real window, the X server holds the title with the rectangle the
# pointer makes (an en dash and all), not only the designer's copy of it
# that expect-title reads. The designer stops at each `hold` while xprop
# reads the window's _NET_WM_NAME.
source "$VOD_E2E_DIR/hierarchy_lib.sh"
command -v xprop > /dev/null || fail "no xprop (package x11-utils)"
command -v xwininfo > /dev/null || fail "no xwininfo (package x11-utils)"
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
printf '%s\n' "leak:libdbus-1.so" "leak:libX11.so" > lsan.supp
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$PWD/lsan.supp"

"$VOD_TOOLS_DIR/pcx_tool" CITY.PCX 640 480 bands > /dev/null
item 1 CITY.PCX City refs=1 > DEMO.kvv
item 2 X.PCX Extra refs=0 >> DEMO.kvv
node 1 1 "VIEWABLE ITEM" > DEMO.kvh

script title.vod <<END
$open_hierarchy
$(called_cell 0)
click-text   Down  
click-text   Add   
key Tab
key Down
key Enter
click-text Hotspot 
click 10 10
expect-title Hotspot: 10,10 – 10,10, 1 x 1
hold at-first-corner
click 50 40
expect-title Hotspot: 10,10 – 50,40, 41 x 31
hold at-rectangle
click-text Continue
expect-title vod – DEMO
hold at-end
key Esc
key Esc
expect Main Menu
key Esc
key Right
key Enter
END

# Run under the display: the designer in the background, the title of its
# window read at each stop.
cat > watch.sh <<'WATCH'
"$VOD_BIN" --display sdl --scale 1 --script title.vod > vod.out 2> vod.err &
vod=$!
window_title() {
    local id
    for id in $(xwininfo -root -tree | grep -o '^ *0x[0-9a-f]*'); do
        if xprop -id "$id" _NET_WM_PID 2> /dev/null | grep -qx "_NET_WM_PID(CARDINAL) = $vod"; then
            xprop -id "$id" _NET_WM_NAME 2> /dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
            return
        fi
    done
}
# Each stop with the title the window must have there; the designer waits
# at the stop's hold until the file is made, so a title that does not come
# within 20 s never will.
while IFS='|' read -r stop wanted; do
    got=
    for _ in $(seq 200); do
        got=$(window_title)
        [ "$got" = "$wanted" ] && break
        sleep 0.1
    done
    echo "$stop $got" >> titles.txt
    touch "$stop"
done <<STOPS
at-first-corner|Hotspot: 10,10 – 10,10, 1 x 1
at-rectangle|Hotspot: 10,10 – 50,40, 41 x 31
at-end|vod – DEMO
STOPS
status=0
wait "$vod" || status=$?
echo "exit $status" >> titles.txt
WATCH
: > titles.txt
if [ -n "${DISPLAY:-}" ]; then
    timeout 150 bash watch.sh
else
    command -v xvfb-run > /dev/null || fail "no display and no xvfb-run"
    timeout 150 xvfb-run -a -s "-screen 0 1280x1024x24" bash watch.sh
fi
expected="at-first-corner Hotspot: 10,10 – 10,10, 1 x 1
at-rectangle Hotspot: 10,10 – 50,40, 41 x 31
at-end vod – DEMO
exit 0"
[ "$(cat titles.txt)" = "$expected" ] || fail "the window's titles were:
$(cat titles.txt)
expected:
$expected"
