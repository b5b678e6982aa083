# Where kvtool is told to write is checked before anything is read or
# written.
# - A folder operand (load's DIR, publish's SITE) that is empty or "-" is a
#   usage error: an empty one is not the root folder, and "-" (the standard
#   input or output wherever a file is taken) is no folder; ./- is one.
# - An output file (dump --output, tree --html) that is one of the
#   application's own files is refused, however it is named: in another
#   case, through a symbolic link (dangling or not), as a hard link, or
#   through a link to the application's folder. Nothing is written, and a
#   file of that name elsewhere is written as any other.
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

# The application's own files, existing or not, named in every way.
mkdir -p app elsewhere
cp DEMO.kvv DEMO.kvh app/
printf 'application file\n' > app/DEMO.kvs
printf 'copy\n' > app/DEMO.kvv.bak
ln -s app applink
ln -s DEMO.kvv app/to-items
ln -s DEMO.kv-change app/to-record
ln app/DEMO.kvh app/hard-hierarchy
ln -s ../app/DEMO.kvh.bak elsewhere/dangling
# OUTPUT, the own file it is, as the message names it ("" when the same).
own_names=(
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
)
before=$(files_digest app elsewhere)
for option in --output --html; do
    command=dump
    [ "$option" = --html ] && command=tree
    for case in "${own_names[@]}"; do
        output=${case%%|*}
        own=${case#*|}
        status=$(status_of "$kvtool" "$command" "$option" "$output" app/DEMO)
        [ "$status" = 1 ] || fail "$command $option $output exited $status"
        if [ -z "$own" ]; then
            want="kvtool: $output: one of the application's own files: left alone, nothing written"
        else
            want="kvtool: $output: is $own, one of the application's own files: left alone, nothing written"
        fi
        grep -qxF "$want" err.txt || fail "$command $option $output: $(cat err.txt)"
        [ "$(files_digest app elsewhere)" = "$before" ] || fail "$command $option $output wrote"
        for absent in DEMO.kvl DEMO.kv-change DEMO.kvh.bak DEMO.kvg; do
            [ ! -e "app/$absent" ] && [ ! -L "app/$absent" ] ||
                fail "$command $option $output made app/$absent"
        done
    done
done

# The same names in another folder, or of another application, are files
# like any other; so is the standard output.
"$kvtool" dump --output elsewhere/DEMO.kvv app/DEMO > /dev/null || fail "dump into elsewhere"
"$kvtool" dump --output app/DEMO.kvv.txt app/DEMO > /dev/null || fail "dump beside the files"
cmp -s elsewhere/DEMO.kvv app/DEMO.kvv.txt || fail "the dumps differ"
"$kvtool" tree --html app/OTHER.kvh app/DEMO > /dev/null || fail "tree --html as OTHER.kvh"
grep -qF "<html" app/OTHER.kvh || fail "no page in app/OTHER.kvh"
"$kvtool" dump --output - app/DEMO | cmp -s - elsewhere/DEMO.kvv || fail "dump to -"
cmp -s app/DEMO.kvv DEMO.kvv && cmp -s app/DEMO.kvh DEMO.kvh || fail "the application changed"
