# Helpers for the scenarios of the viewable item screens.
#
#   item_record NUMBER PATH BUTTON ICON NAME ACTUATION REPORT_LINE [REFS [FLAGS]]
#       the record as hex without blanks, for assert_file_hex; ACTUATION is
#       one character or empty; FLAGS is a byte in hex (40 = deleted)
#   write_records FILE HEX...        writes records into FILE
#   item_rec NUMBER PATH BUTTON ICON NAME ACTUATION LINE REFS FLAGS RES1 RES2
#       the record's bytes on standard output (FLAGS decimal, 64 = deleted),
#       the reserved fields included
#   assert_bar SCREEN ROWS CAPTION...
#       the screen text file (from the script's `screen`) shows exactly these
#       buttons, right-aligned, on row ROWS - 2 of 80 columns
#
# Script lines (for unquoted here-documents):
#   $open_items   opens DEMO and its viewable item file from the main menu
#   $leave        Esc from an item screen to the main menu, then the
#                 designer ends
#   $access_box   the box of an item that cannot be opened, which Enter
#                 does not close; Esc does

open_items="$(to_main_menu DEMO)
key Enter"
leave="key Esc
$end_from_main_menu"
access_box='expect Unable to access the specified item.
expect (Press ESCAPE to continue.)
key Enter
expect Unable to access the specified item.
key Esc'

le32_hex() {
    local v=$(($1 & 0xFFFFFFFF))
    printf '%02x%02x%02x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255))
}

# A text in a field of WIDTH bytes, NUL-padded.
text_hex() {
    local hex
    hex=$(printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n')
    printf '%s' "$hex"
    local pad=$(($2 * 2 - ${#hex}))
    [ "$pad" -gt 0 ] && printf '%*s' "$pad" '' | tr ' ' 0
    return 0
}

item_record() {
    le32_hex "$1"
    text_hex "$2" 61
    text_hex "$3" 41
    text_hex "$4" 61
    text_hex "$5" 41
    if [ -n "$6" ]; then printf '%02x' "'$6"; else printf '00'; fi
    printf '00'
    le32_hex "$7"
    le32_hex 0
    le32_hex 0
    le32_hex "${8:-0}"
    printf '%s00' "${9:-00}"
}

# Writes records (hex) into FILE.
write_records() {
    local file=$1
    shift
    local hex
    hex=$(printf '%s' "$@")
    printf '%b' "$(printf '%s' "$hex" | sed 's/../\\x&/g')" > "$file"
}

assert_bar() {
    local file=$1 rows=$2
    shift 2
    [ -f "$file" ] || fail "no screen file $file"
    local expected
    expected=$(printf '%*s' $((80 - $# * 10)) '')
    local caption
    for caption in "$@"; do expected+="$caption  "; done
    local got
    got=$(sed -n "$((rows - 1))p" "$file")
    [ "${got%"${got##*[! ]}"}" = "${expected%"${expected##*[! ]}"}" ] ||
        fail "bar of $file: got '$got', expected '$expected'"
}

# The bytes of a 32-bit little-endian number.
le32() {
    local v=$(( ($1) & 0xFFFFFFFF ))
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) \
        $((v >> 16 & 255)) $((v >> 24 & 255)))"
}
field() { printf '%s' "$1"; head -c $(( $2 - ${#1} )) /dev/zero; }
# The record's bytes (see the list at the top).
item_rec() {
    le32 "$1"; field "${2:-}" 61; field "${3:-}" 41; field "${4:-}" 61; field "${5:-}" 41
    field "${6:-}" 1; printf '\0'
    le32 "${7:-0}"; le32 "${10:-0}"; le32 "${11:-0}"; le32 "${8:-0}"
    printf "$(printf '\\x%02x' "${9:-0}")"; printf '\0'
}
