# Without a display the designer ends at once with status 1 and says why and
# what to use instead, for a design run and for --play alike (it used to wait
# for ever on a window nobody could see).
for args in "" "--play NOPE" "--rows 25"; do
    status=0
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER VOD_DISPLAY= VOD_SCRIPT= \
        timeout 30 "$VOD_BIN" $args > vod.out 2> vod.err || status=$?
    [ "$status" = 1 ] || fail "vod $args without a display exited $status"
    assert_err_contains "vod: cannot open a window: "
    assert_err_contains " (use --display headless with --script)"
done
