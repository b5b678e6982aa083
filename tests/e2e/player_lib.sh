# Helpers for the scenarios of the player (vod --play ID).
#
#   app_files ID <<'END' ... END   writes ID.kvv and ID.kvh from a description
#                                  (see app_files.py: one record a line)
#   files_digest PATH...           one line per file under the paths, with
#                                  its checksum and mode, for comparing
#                                  before and after a run
#   keep_snapshots PNG...          copies the pictures to $VOD_E2E_SNAPSHOTS,
#                                  when that names a folder, to be looked at
#   stand_in_program PATH          the recording stand-in (standins/record) at
#                                  PATH: it notes "$0 $*" and how many of the
#                                  application's files it finds open in calls.log

pcx_tool=$VOD_TOOLS_DIR/pcx_tool

app_files() { python3 "$VOD_E2E_DIR/app_files.py" "$1"; }

files_digest() {
    find "$@" -type f -print0 | sort -z | xargs -0 md5sum
    find "$@" -printf '%M %p\n' | sort
}

keep_snapshots() {
    [ -n "${VOD_E2E_SNAPSHOTS:-}" ] && [ -d "$VOD_E2E_SNAPSHOTS" ] || return 0
    cp "$@" "$VOD_E2E_SNAPSHOTS"/
}

stand_in_program() {
    mkdir -p "$(dirname "$1")"
    cp "$VOD_E2E_DIR/standins/record" "$1"
    chmod +x "$1"
}
