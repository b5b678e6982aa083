# The missing-generator message shows the whole of a long designer folder,
# wrapped after its separators, and the end of its line, "directory.".
source "$VOD_E2E_DIR/standins/install.sh"
long_a=folder_with_a_rather_long_name_number_one
long_b=and_another_folder_with_a_long_name_two
mkdir -p "deep/$long_a/$long_b"
cp "$VOD_BIN" "deep/$long_a/$long_b/vod"
VOD_BIN=$(cd "deep/$long_a/$long_b" && pwd -P)/vod
write_hierarchy DEMO.kvh

script run.txt <<END
type DEMO
click-text Continue
key Down
key Down
key Enter
expect Unable to generate application, copy
expect $long_a/
expect $long_b directory.
expect (Press ESCAPE to continue.)
screen box.txt
key Esc
key Esc
click-text Quit
END
run_vod 0 run.txt
# Every line of the box stays inside its frame (column 73).
while IFS= read -r line; do
    [ "${#line}" -le 80 ] || fail "a screen row is longer than the screen"
    case ${line:73} in
        *[!\ ]*) case $line in *"Escape"*) ;; *) fail "text past the box: $line" ;; esac ;;
    esac
done < box.txt
