# The window closed as a window manager closes it (WM_DELETE_WINDOW): with
# typed work on an item form the designer asks the form's own question, as
# Escape does, and a second close ends it (status 0, nothing written); with
# nothing to lose one close ends it. The window's class is the desktop
# entry's ID and it carries the designer's icon.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
printf '%s\n' "leak:libdbus-1.so" "leak:libX11.so" > lsan.supp
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$PWD/lsan.supp"
command -v xwininfo > /dev/null && command -v xprop > /dev/null || fail "xwininfo and xprop are needed"

# The designer runs a script that stops at `hold NAME` (after `screen
# NAME.txt`) while the scenario closes its window; each `key 0x00:0x00`
# after a hold is an input no screen answers, after which the window's
# events are read.
cat > closing.sh <<'END'
set -u
held() { for _ in $(seq 300); do [ -f "$1" ] && return 0; sleep 0.05; done; echo "never held at $1" >&2; return 1; }
close_window() {
    # This designer's window, by its process: other windows of the class
    # may be open on the same display.
    local id="" w
    for w in $(xwininfo -root -tree | grep -F '("org.kalvio.vod"' | awk '{print $1}'); do
        if xprop -id "$w" _NET_WM_PID | grep -qx "_NET_WM_PID(CARDINAL) = $pid"; then
            id=$w
            break
        fi
    done
    [ -n "$id" ] || { echo "no designer window" >&2; return 1; }
    xprop -id "$id" WM_CLASS > class.txt
    xprop -id "$id" _NET_WM_ICON | head -n 1 > icon.txt
    /usr/bin/python3 "$VOD_E2E_DIR/x_close.py" "$id"
}
for hold in "${@:2}"; do rm -f "$hold.txt" "$hold"; done
"$VOD_BIN" --display sdl --script "$1" > vod.out 2> vod.err &
pid=$!
shift
for hold in "$@"; do
    held "$hold.txt" && close_window && : > "$hold" || { kill "$pid"; exit 99; }
done
wait "$pid"
END
run_closing() {
    local want=$1 status=0
    shift
    # A display of its own where it can have one: closing windows on a
    # shared one is not done lightly.
    if command -v xvfb-run > /dev/null; then
        xvfb-run -a -s "-screen 0 1280x1024x24" bash closing.sh "$@" || status=$?
    elif [ -n "${DISPLAY:-}" ]; then
        bash closing.sh "$@" || status=$?
    else
        fail "no display and no xvfb-run"
    fi
    [ "$status" = "$want" ] || fail "closing the window: exit $status, expected $want: $(cat vod.err)"
}

script typed.txt <<'END'
type DEMO
key Tab
click-text Continue
expect  Main Menu 
click-text  Viewable Item File 
type My button
screen first.txt
hold first
key 0x00:0x00
expect Additions or changes have been made.
expect My button
screen second.txt
hold second
key 0x00:0x00
END
run_closing 0 typed.txt first second
grep -qxF 'WM_CLASS(STRING) = "org.kalvio.vod", "org.kalvio.vod"' class.txt || fail "class: $(cat class.txt)"
grep -qF "Icon (48 x 48)" icon.txt || fail "icon: $(cat icon.txt)"
assert_file_size DEMO.kvv 0

# Asked, and answered with Escape: back on the form, the text still there;
# the next close asks again.
script stay.txt <<'END'
type DEMO
key Tab
click-text Continue
click-text  Viewable Item File 
type Kept
screen first.txt
hold first
key 0x00:0x00
expect Additions or changes have been made.
key Esc
expect-not Additions or changes have been made.
expect Kept
screen second.txt
hold second
key 0x00:0x00
expect Additions or changes have been made.
click-text Continue
expect  Main Menu 
key Esc
click-text Quit
END
run_closing 0 stay.txt first second
assert_file_size DEMO.kvv 0

# Nothing to lose: the main menu ends at the first close.
script menu.txt <<'END'
type DEMO
key Tab
click-text Continue
expect  Main Menu 
screen first.txt
hold first
key 0x00:0x00
expect Nothing, the run has ended
END
run_closing 0 menu.txt first

# While a hotspot is marked for an item being added: the first close is
# the marking's Escape, which asks its own question; the second ends the
# run, and the files are as they were.
source "$VOD_E2E_DIR/hierarchy_lib.sh"
"$VOD_TOOLS_DIR/pcx_tool" CITY.PCX 640 480 bands > /dev/null
item 1 CITY.PCX City refs=1 > DEMO.kvv
item 2 X.PCX Extra refs=0 >> DEMO.kvv
node 1 1 "VIEWABLE ITEM" > DEMO.kvh
cp DEMO.kvv items.before
cp DEMO.kvh hierarchy.before
script marking.txt <<END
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
screen first.txt
hold first
key 0x00:0x00
expect Additions or changes have been made.
expect Press CONTINUE to abandon changes.
screen second.txt
hold second
key 0x00:0x00
expect Nothing, the run has ended
END
run_closing 0 marking.txt first second
cmp -s DEMO.kvv items.before || fail "closing while marking changed DEMO.kvv"
cmp -s DEMO.kvh hierarchy.before || fail "closing while marking changed DEMO.kvh"
