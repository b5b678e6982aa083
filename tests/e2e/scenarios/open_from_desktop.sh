# The desktop's menu starts the designer with "--open=" and no file: it
# works in the folder of the application opened last, or else in the
# documents folder (made when missing), never in the home folder. An empty
# word after --open names no file and is refused before any display opens.
mkdir home
export HOME=$PWD/home XDG_CONFIG_HOME= XDG_STATE_HOME=
new_app='type NEW
key Tab
click-text Continue
expect  Main Menu 
key Esc
click-text Quit'
script new.vod <<< "$new_app"

status=0
"$VOD_BIN" --display headless --script new.vod --open '' > vod.out 2> vod.err || status=$?
[ "$status" = 2 ] || fail "vod --open '' exited $status"
assert_err_contains "vod: --open takes a file: an application's .kvv or .kvh file"

# Nothing opened before, no documents folder set: ~/Documents, made.
(cd home && run_vod 0 "$OLDPWD/new.vod" --open=)
[ -e home/Documents/NEW.kvv ] || fail "the new application is not in ~/Documents: $(ls -R home)"
assert_missing home/NEW.kvv
rm home/Documents/NEW.*

# The documents folder xdg-user-dirs names.
mkdir -p home/.config home/Papers
printf '# xdg-user-dirs\nXDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_DOCUMENTS_DIR="$HOME/Papers"\n' \
    > home/.config/user-dirs.dirs
(cd home && run_vod 0 "$OLDPWD/new.vod" --open=)
[ -e home/Papers/NEW.kvv ] || fail "the new application is not in ~/Papers: $(ls -R home)"
# A documents folder that is the home folder itself means none.
printf 'XDG_DOCUMENTS_DIR="$HOME/"\n' > home/.config/user-dirs.dirs
(cd home && run_vod 0 "$OLDPWD/new.vod" --open=)
assert_missing home/NEW.kvv
[ -e home/Documents/NEW.kvv ] || fail "not in ~/Documents: $(ls -R home)"

# An application opened from its file: the next start from the menu comes
# back to its folder.
"$VOD_TOOLS_DIR/make_demo" "$PWD/apps" > /dev/null
script open.vod <<'END'
expect Main Menu
key Esc
click-text Quit
END
run_vod 0 "$PWD/open.vod" --open="$PWD/apps/DEMO.kvv"
grep -qxF "$PWD/apps" home/.local/state/vod/last-folder || fail "$(cat home/.local/state/vod/last-folder)"
(cd home && run_vod 0 "$OLDPWD/new.vod" --open=)
[ -e apps/NEW.kvv ] || fail "the new application is not beside DEMO: $(ls apps)"
# Gone since: the documents folder again.
mv apps apps-moved
rm home/Documents/NEW.*
(cd home && run_vod 0 "$OLDPWD/new.vod" --open=)
[ -e home/Documents/NEW.kvv ] || fail "not in ~/Documents: $(ls -R home)"
