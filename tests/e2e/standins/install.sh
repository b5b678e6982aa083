# Sourced by scenarios: puts a copy of the designer into ./bin, with the
# stand-ins named as arguments beside it (vevev, ordtable, dumplist), and
# points run_vod at that copy. bin_dir is its real location, as the designer
# reports it.
install_designer() {
    mkdir -p bin
    cp "$VOD_BIN" bin/vod
    local name
    for name in "$@"; do
        case $name in
            vevev) cp "$VOD_E2E_DIR/standins/vevev" bin/vevev ;;
            *) cp "$VOD_E2E_DIR/standins/record" "bin/$name" ;;
        esac
        chmod +x "bin/$name"
    done
    bin_dir=$(cd bin && pwd -P)
    VOD_BIN=$bin_dir/vod
}

# A hierarchy file of one live record (key "1"), so that the hierarchy counts
# as present.
write_hierarchy() {
    { printf '1'; head -c 339 /dev/zero; } > "$1"
}
