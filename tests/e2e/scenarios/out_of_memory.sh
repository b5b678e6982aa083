# Each block a screen allocates can fail; the screen then shows the
# out-of-memory dialog and abandons what it was doing. Sizes at 80 columns
# and 4 planes: ID box and derive box 11200 bytes, message boxes 12096, the
# missing-program box 17408; the applications list starts with an empty block.
skip_cross_file_check=1  # files of arbitrary bytes stand in for an application
source "$VOD_E2E_DIR/standins/install.sh"

oom="Insufficent memory to execute requested"

# The ID box at start: the message, then the selection (and the run) ends.
script idbox.vod <<'END'
expect Insufficent memory to execute requested
expect action.
expect (Press ESCAPE to continue.)
expect-not Application ID:
key Esc
END
VOD_FAIL_ALLOC=size:11200#1 run_vod 0 idbox.vod

# The ID box again after the main menu: the run ends after the message.
script idbox_again.vod <<END
$(to_main_menu NEW)
key Esc
expect Insufficent memory to execute requested
key Enter
END
VOD_FAIL_ALLOC=size:11200#2 run_vod 0 idbox_again.vod
assert_file_size NEW.kvv 0

# A message box without its block: the out-of-memory dialog instead (itself
# shown without a block of its own), and the screen goes on.
script message.vod <<'END'
key Tab
key Left
key Enter
expect Insufficent memory to execute requested
expect-not Enter an ID for your application.
key Esc
expect Application ID:
expect-not Insufficent memory
key Right
key Enter
END
VOD_FAIL_ALLOC=size:12096 run_vod 0 message.vod

# The applications list cannot hold its names: the message, no choice.
script list.vod <<'END'
type KEEP
key Tab
key Left 2
key Enter
expect Insufficent memory to execute requested
key Esc
expect-not Applications
expect-at 30 23 KEEP
key Right 2
key Enter
END
touch DEMO.kvv
VOD_FAIL_ALLOC=size:0 run_vod 0 list.vod

# The derive box (the second block of its size): no derivation.
script derive.vod <<'END'
type COPY
key Tab
key Left 3
key Enter
expect Insufficent memory to execute requested
key Esc
expect-not ID to derive from:
key Right 3
key Enter
END
VOD_FAIL_ALLOC=size:11200#2 run_vod 0 derive.vod
assert_missing COPY.kvv

# The missing-program box: the out-of-memory dialog instead.
install_designer
write_hierarchy DEMO.kvh
script missing.vod <<END
type DEMO
key Tab
key Left
key Enter
key Down 2
key Enter
expect Insufficent memory to execute requested
expect-not Unable to generate application, copy
key Esc
$end_from_main_menu
END
VOD_FAIL_ALLOC=size:17408 run_vod 0 missing.vod

# The copying notice of derivation (the first message-box block of the run):
# the message, and nothing is copied.
head -c 228 /dev/zero > SRC.kvv
script copy.vod <<'END'
type NEW3
click-text Derive
key Esc
key Tab
type SRC
click-text Continue
expect Insufficent memory to execute requested
expect-not Copying file specifications.
key Esc
expect ID to derive from:
click-text Escape
click-text Quit
END
VOD_FAIL_ALLOC=size:12096#1 run_vod 0 copy.vod
assert_missing NEW3.kvv
