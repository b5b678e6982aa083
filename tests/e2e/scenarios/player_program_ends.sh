# An external program that never ends by itself is ended from the player's
# window: Ctrl+C (or closing the window) asks it to end (SIGTERM), and one
# that ignores that is killed (SIGKILL) after the grace period; the player
# then goes on where it was. A command that names no program ("") says so
# instead of trying to start the current folder.
source "$VOD_E2E_DIR/player_lib.sh"
# The program ignores SIGTERM from its first instruction on: it inherits
# that from the player, which is started so below (a trap in the program
# itself could come too late for a Ctrl+C that a script sends at once).
cat > stuck.sh <<'END'
#!/bin/sh
echo $$ > stuck.pid
# Never ending as far as the player can tell; a test that goes wrong does
# not leave it behind for ever.
i=0
while [ $i -lt 90 ]; do sleep 1; i=$((i + 1)); done
END
chmod +x stuck.sh
app_files DEMO <<'END'
node|1|-1|Stuck||s|0,0,0,0|stuck.sh
node|2|-1|Empty||e|0,0,0,0|""
END

script play.txt <<'END'
expect-at 0 32 ═ Main Screen ═
type s
expect Execution Command:
expect stuck.sh
click-text Continue
key Ctrl+C
expect-at 0 32 ═ Main Screen ═
expect Stuck
type e
click-text Continue
expect The execution command is empty.
key Esc
expect-at 0 32 ═ Main Screen ═
key Esc
expect End the application?
key Enter
END
status=0
VOD_DISPLAY=headless timeout -s KILL 60 sh -c 'trap "" TERM; exec "$0" "$@"' \
    "$VOD_BIN" --script play.txt --play DEMO > vod.out 2> vod.err || status=$?
[ "$status" = 0 ] || fail "the player exited $status"
[ -s stuck.pid ] || fail "the program did not run"
! kill -0 "$(cat stuck.pid)" 2> /dev/null || fail "the program is still running"
