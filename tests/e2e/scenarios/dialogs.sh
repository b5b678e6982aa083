# The standard message box: its place at 25 and 60 rows, and the ways it
# closes (Escape, Enter, its button, a click outside every area).

for rows in 25 60; do
    half=$((rows / 2))
    script box$rows.vod <<END
key Tab
key Left
key Enter
expect-at $((half - 1)) 23 Enter an ID for your application.
expect-at $((half + 1)) 23 (Press ESCAPE to continue.)
expect-at $((rows - 2)) 70  Escape 
key Enter
expect-not Enter an ID for your application.
key Enter
expect Enter an ID for your application.
click 4 4
expect-not Enter an ID for your application.
key Enter
expect Enter an ID for your application.
click-text  Escape 
expect-not Enter an ID for your application.
key Enter
expect Enter an ID for your application.
key Esc
expect-not Enter an ID for your application.
expect Application ID:
key Right
key Enter
END
    run_vod 0 box$rows.vod --rows $rows
done

# The box restores the screen under it exactly.
script restore.vod <<'END'
snapshot before.png
key Tab
key Left
key Enter
expect Enter an ID for your application.
key Esc
key Tab
snapshot after.png
key Tab
key Right
key Enter
END
run_vod 0 restore.vod
cmp -s before.png after.png || fail "the screen under the message box was not restored"
