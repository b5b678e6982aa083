# A designer that stays at a wait, holding its application, while the
# scenario runs other programs beside it.
#
#   hold_designer SCRIPT   starts the designer in the background on SCRIPT,
#                          which must contain `screen held.txt` and then
#                          `hold go` at the wait to stay at; returns once
#                          the designer is there
#   release_designer       lets it go on from the wait
#   designer_ended STATUS  waits for it to end and checks its exit status
#   kill_held_designer     kills it with SIGKILL where it waits

hold_designer() {
    rm -f held.txt go
    # No timeout needed: `hold` gives up by itself after 180 s.
    VOD_DISPLAY=headless "$VOD_BIN" --script "$1" > held.out 2> held.err &
    held_pid=$!
    local tries=0
    until [ -f held.txt ]; do
        kill -0 "$held_pid" 2> /dev/null || { cat held.err >&2; fail "the held designer ended early"; }
        tries=$((tries + 1))
        [ "$tries" -lt 1500 ] || fail "the held designer did not reach its wait"
        sleep 0.02
    done
}

release_designer() { : > go; }

designer_ended() {
    local status=0
    wait "$held_pid" || status=$?
    [ "$status" = "$1" ] || { cat held.err >&2; fail "the held designer exited $status, expected $1"; }
}

kill_held_designer() {
    kill -KILL "$held_pid"
    local status=0
    # The shell's "Killed" goes nowhere.
    { wait "$held_pid" || status=$?; } 2> /dev/null
    [ "$status" = 137 ] || fail "the held designer exited $status, expected to be killed"
}
