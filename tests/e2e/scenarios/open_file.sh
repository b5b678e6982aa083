# vod --open FILE (what the desktop does with a .kvv or .kvh file): the
# designer changes to the file's folder and opens its application as if the
# ID had been typed and "Continue" chosen, straight to the main menu. A file
# of another kind, or none, is refused before any display is opened.
"$VOD_TOOLS_DIR/make_demo" "$PWD/apps" > /dev/null
cp apps/DEMO.kvv before.items
for pair in "apps/DEMO.kvh DEMO" "$PWD/apps/DEMO.kvv DEMO"; do
    read -r file id <<< "$pair"
    script open.vod <<END
expect Main Menu
expect-title vod – $id
key Esc
expect-title vod
expect $id
key Right
key Enter
END
    run_vod 0 "$PWD/open.vod" --open="$file"
    assert_err_lacks "Ignoring extra characters"
done
cmp -s before.items apps/DEMO.kvv || fail "opening the application changed it"
# The designer worked in the file's folder, not here.
assert_missing DEMO.kvs
[ -e apps/DEMO.kvs ] || fail "no DEMO.kvs in the application's folder"
for file in apps/NOPE.kvv apps/PICS "$VOD_BIN"; do
    status=0
    "$VOD_BIN" --display headless --script open.vod --open "$file" > vod.out 2> vod.err || status=$?
    [ "$status" = 1 ] || fail "vod --open $file exited $status"
    assert_err_contains "vod: $file: "
done

# An ID that is no UTF-8 (a DOS disk's name in code page 437, or Latin-1)
# is shown in the window's title as the screen shows it, never raw.
mkdir latin && cd latin
for id in $'CAF\x90' $'CAF\xC9'; do
    : > "$id.kvv"
    title=$(printf '%s' "$id" | iconv -f CP437 -t UTF-8)
    script title.vod <<END
expect Main Menu
expect-title vod – $title
key Esc
key Right
key Enter
END
    run_vod 0 "$PWD/title.vod" --open="$id.kvv"
done
cd .. && rm -r latin
