# The window backend driven by a script: the scripted keys and clicks are
# injected as SDL events, so they go through the real key mapping and the
# window's pointer scaling. Without a display the designer runs under a
# virtual X server.

# A virtual X server has no graphics card: the software renderer keeps the
# system's OpenGL drivers (which leak at exit) out of sanitizer runs, and
# the D-Bus library SDL opens keeps a buffer to the end of the process, as
# Xlib keeps its copy of the window's title (converted to the locale's
# encoding).
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
printf '%s\n' "leak:libdbus-1.so" "leak:libX11.so" > lsan.supp
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$PWD/lsan.supp"

run_sdl() {
    local want=$1 file=$2
    shift 2
    local status=0
    if [ -n "${DISPLAY:-}" ]; then
        "$VOD_BIN" --display sdl --script "$file" "$@" > vod.out 2> vod.err || status=$?
    else
        command -v xvfb-run > /dev/null || fail "no display and no xvfb-run"
        xvfb-run -a -s "-screen 0 1280x1024x24" \
            "$VOD_BIN" --display sdl --script "$file" "$@" > vod.out 2> vod.err || status=$?
    fi
    if [ "$status" != "$want" ]; then
        fail "designer in a window exited $status, expected $want (script $file)"
    fi
}

# Typed letters reach the ID entry; with no application yet the bar has
# two buttons; Tab moves to the bar and a click on "  Quit  " ends the run.
script quit.txt <<'END'
type demo
expect Application ID: demo
expect-not  Derive 
key Tab
click-text   Quit  
END
run_sdl 0 quit.txt
assert_missing demo.kvv
assert_err_lacks "failed"

# 25 rows are shown with every line twice, scaled twice again: the clicks
# must still land on the buttons, high and low on the screen.
script menu.txt <<'END'
type DEMO
key Backspace
type O
key Tab
click-text Continue
expect  Main Menu 
click-text Utilities
expect  Utilities Menu 
snapshot menu.png
END
run_sdl 3 menu.txt --rows 25 --scale 2
assert_err_contains "script ended while waiting for input"
assert_file_size DEMO.kvv 0
assert_file_size DEMO.kvh 0
assert_file_size DEMO.kvs 0
png_magic=$(head -c 8 menu.png | od -An -tx1 | tr -d ' \n')
[ "$png_magic" = 89504e470d0a1a0a ] || fail "menu.png is no PNG"

# A failed check ends the run with status 1 and shows the screen.
script wrong.txt <<'END'
expect Nothing like this
key Tab
END
run_sdl 1 wrong.txt
assert_err_contains "script line 1 failed: expect Nothing like this"
assert_err_contains "Application ID:"
