# Where kvtool is told to write is checked before anything is read or
# written.
# - A folder operand (load's DIR, publish's SITE) that is empty or "-" is a
#   usage error: an empty one is not the root folder, and "-" (the standard
#   input or output wherever a file is taken) is no folder; ./- is one.
# - An output file (dump --output, tree --html, import's picture and its
#   copies) that is an application's own file is refused, however it is
#   named: in another case, through a symbolic link (dangling or not), as a
#   hard link of the application's files, through a link to the
#   application's folder, or as a file of another application. Nothing is
#   written; other names beside the files are written as any.
source "$VOD_E2E_DIR/player_lib.sh"
kvtool=$VOD_KVTOOL
status_of() { local s=0; "$@" > out.txt 2> err.txt || s=$?; echo "$s"; }
# Every file of the folder but the last command's output.
folder_state() { mapfile -t entries < <(ls -A | grep -vxE 'out.txt|err.txt'); files_digest "${entries[@]}"; }

"$VOD_TOOLS_DIR/make_demo" . > /dev/null
"$kvtool" dump --output demo.txt DEMO > /dev/null
# A text form of an ID of its own, so that a load that took "" for the root
# folder would be seen there and nothing of anyone's is written over.
id=R$$
id=${id:0:8}
sed "s/^application \"DEMO\"/application \"$id\"/" demo.txt > other.txt
grep -qx "application \"$id\"" other.txt || fail "no text form of $id"

# The commands and their folder operands, each given "" and "-".
folder_commands=(
    "load other.txt"
    "load - "
    "publish DEMO"
    "publish --force DEMO"
)
before=$(folder_state)
for command in "${folder_commands[@]}"; do
    for folder in "" "-"; do
        read -ra words <<< "$command"
        status=$(status_of "$kvtool" "${words[@]}" "$folder" < other.txt)
        leftover=$(ls -d /"$id".* 2> /dev/null || true)
        [ -z "$leftover" ] || { rm -f /"$id".*; fail "$command \"$folder\" wrote $leftover"; }
        [ "$status" = 2 ] || fail "$command \"$folder\" exited $status: $(cat err.txt)"
        if [ -z "$folder" ]; then
            grep -qxF "kvtool: the folder to write has no name" err.txt ||
                fail "$command \"\": $(cat err.txt)"
        else
            grep -qxF "kvtool: - names no folder (./- is the folder named -)" err.txt ||
                fail "$command -: $(cat err.txt)"
        fi
        grep -qF "Try 'kvtool ${words[0]} --help'" err.txt || fail "$command \"$folder\": no hint"
        [ ! -s out.txt ] || fail "$command \"$folder\" reported: $(cat out.txt)"
        assert_missing ./-
        [ "$(folder_state)" = "$before" ] || fail "$command \"$folder\" changed the folder"
    done
done
# The folder named -, written as ./-, is an ordinary folder.
"$kvtool" load other.txt ./- > /dev/null || fail "load into ./-: $(cat err.txt)"
cmp -s -- -/"$id".kvv DEMO.kvv && cmp -s -- -/"$id".kvh DEMO.kvh || fail "load into ./-"
rm -r -- ./-

# An output option with no file name is a usage error as well.
for command in "dump --output=" "tree --html="; do
    read -ra words <<< "$command"
    [ "$(status_of "$kvtool" "${words[@]}" DEMO)" = 2 ] || fail "$command: $(cat err.txt)"
    grep -qF "takes a file name (- for the standard output)" err.txt || fail "$command: $(cat err.txt)"
done

# The application's own files, existing or not, named in every way, and
# the files of other applications. A link is followed: the message names
# the file it leads to.
mkdir -p app elsewhere
cp DEMO.kvv DEMO.kvh app/
printf 'application file\n' > app/DEMO.kvs
printf 'copy\n' > app/DEMO.kvv.bak
ln -s app applink
ln -s DEMO.kvv app/to-items
ln -s DEMO.kv-change app/to-record
ln app/DEMO.kvh app/hard-hierarchy
ln -s ../app/DEMO.kvh.bak elsewhere/dangling
ln -s OTHER.kvs elsewhere/to-other
convert -size 8x8 xc:red picture.png
here=$(pwd -P)
# OUTPUT | the file the message names ("" when OUTPUT is named so).
of_other_applications=(
    "elsewhere/DEMO.kvv|"
    "elsewhere/OTHER.KVH|"
    "elsewhere/other.kvo.bak|"
    "elsewhere/to-other|$here/elsewhere/OTHER.kvs"
)
# For the commands that name the application: its files by identity too.
of_the_application=(
    "app/DEMO.kvv|"
    "app/demo.KVV|app/DEMO.kvv"
    "app/DEMO.kvh|"
    "app/DEMO.kvs|"
    "app/DEMO.KVL|app/DEMO.kvl"
    "app/DEMO.kv-change|"
    "app/DEMO.kvv.bak|"
    "app/DEMO.kvh.BAK|app/DEMO.kvh.bak"
    "app/DEMO.kvg|"
    "app/to-items|app/DEMO.kvv"
    "app/to-record|app/DEMO.kv-change"
    "app/hard-hierarchy|app/DEMO.kvh"
    "elsewhere/dangling|app/DEMO.kvh.bak"
    "applink/DEMO.kvv|app/DEMO.kvv"
    "app/../app/DEMO.kvh|app/DEMO.kvh"
    "${of_other_applications[@]}"
)
# import names no application: what the names and the links lead to.
of_any_application=(
    "app/DEMO.kvv|"
    "app/demo.KVV|"
    "app/DEMO.kv-change|"
    "app/to-items|$here/app/DEMO.kvv"
    "elsewhere/dangling|$here/app/DEMO.kvh.bak"
    "applink/DEMO.kvs|"
    "${of_other_applications[@]}"
)
writes() {  # COMMAND OUTPUT: the command line that writes OUTPUT
    case $1 in
        dump) echo "dump --output $2 app/DEMO" ;;
        tree) echo "tree --html $2 app/DEMO" ;;
        import) echo "import picture.png $2" ;;
        import-scaled) echo "import --scaled-copy $2 picture.png elsewhere/picture.pcx" ;;
        import-result) echo "import --result-copy $2 picture.png elsewhere/picture.pcx" ;;
    esac
}
before=$(files_digest app elsewhere)
for command in dump tree import import-scaled import-result; do
    if [ "${command%%-*}" = import ]; then
        rows=("${of_any_application[@]}")
    else
        rows=("${of_the_application[@]}")
    fi
    for row in "${rows[@]}"; do
        output=${row%%|*}
        own=${row#*|}
        read -ra line <<< "$(writes "$command" "$output")"
        status=$(status_of "$kvtool" "${line[@]}")
        [ "$status" = 1 ] || fail "kvtool ${line[*]} exited $status"
        want="kvtool: $output: ${own:+is $own, }an application's own file: left alone, nothing written"
        grep -qxF "$want" err.txt || fail "kvtool ${line[*]}: $(cat err.txt)"
        [ ! -s out.txt ] || fail "kvtool ${line[*]} reported: $(cat out.txt)"
        [ "$(files_digest app elsewhere)" = "$before" ] || fail "kvtool ${line[*]} wrote"
        for absent in app/DEMO.kvl app/DEMO.kv-change app/DEMO.kvh.bak app/DEMO.kvg elsewhere/OTHER.kvs; do
            [ ! -e "$absent" ] && [ ! -L "$absent" ] || fail "kvtool ${line[*]} made $absent"
        done
    done
done

# Other names, beside the files or not, are files like any other; so is the
# standard output.
"$kvtool" dump --output app/DEMO.kvv.txt app/DEMO > /dev/null || fail "dump beside the files"
"$kvtool" dump --output elsewhere/DEMO.txt app/DEMO > /dev/null || fail "dump into elsewhere"
cmp -s elsewhere/DEMO.txt app/DEMO.kvv.txt || fail "the dumps differ"
"$kvtool" dump --output - app/DEMO | cmp -s - elsewhere/DEMO.txt || fail "dump to -"
"$kvtool" tree --html app/DEMO.html app/DEMO > /dev/null || fail "tree --html beside the files"
grep -qF "<html" app/DEMO.html || fail "no page in app/DEMO.html"
"$kvtool" import picture.png app/DEMO.PCX > /dev/null || fail "import beside the files"
[ -s app/DEMO.PCX ] || fail "no picture in app/DEMO.PCX"
cmp -s app/DEMO.kvv DEMO.kvv && cmp -s app/DEMO.kvh DEMO.kvh || fail "the application changed"
