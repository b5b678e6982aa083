# The bash completion the package installs: kvtool's commands and options,
# and the IDs of the applications in the current folder where an ID goes.
# shellcheck source=../../../data/completion/vod
source "$VOD_E2E_DIR/../../data/completion/vod"
"$VOD_TOOLS_DIR/make_demo" . > /dev/null
cp DEMO.kvv OTHER.KVV
cp DEMO.kvh OTHER.kvh
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    case $1 in
        kvtool) _kvtool ;;
        vod) _vod ;;
        vevev) _vod_generator ;;
        *) _vod_print ;;
    esac
    echo "${COMPREPLY[*]}"
}
check_completion() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    [ "$got" = "$want" ] || fail "completion of '$*': got '$got', expected '$want'"
}
check_completion "check dump load tree import publish help --help --version" kvtool ""
check_completion "--force --rows --lang --help" kvtool publish -
check_completion "tree" kvtool tr
check_completion "DEMO OTHER" kvtool check ""
check_completion "--repair" kvtool check --r
check_completion "--output" kvtool dump --o
check_completion "none ordered fs" kvtool import --dither ""
check_completion "25 43 60" kvtool publish --rows ""
check_completion "DEMO" vod --play D
check_completion "25 43 60" vod --rows ""
check_completion "OTHER" vevev O
check_completion "DEMO OTHER" ordtable ""
check_completion "--help --version" dumplist --
check_completion "/SPAWNED" dumplist /S
check_completion "/SPAWNED" dumplist /s
check_completion "" ordtable /S
# kvtool publish [--force] ID SITE: the ID, then a folder.
mkdir site
check_completion "--force" kvtool publish --f
check_completion "DEMO" kvtool publish --force D
check_completion "site" kvtool publish DEMO s
check_completion "DEMO" kvtool publish --rows 25 D
check_completion "site" kvtool publish --lang de DEMO s
check_completion "--icon" kvtool import --ic
# --open=FILE, as the desktop entry starts the designer: split at "=" as
# bash splits it, or whole.
check_completion "DEMO.kvh DEMO.kvv" vod --open = DEMO
check_completion "--open=DEMO.kvh --open=DEMO.kvv" vod --open=DEMO
check_completion "--open --open=" vod --op
