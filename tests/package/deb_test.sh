#!/usr/bin/env bash
# The Debian package, made from this build tree by CPack: its files, lintian
# (no error), the desktop entry and the AppStream data valid, and every
# program run from the package unpacked into a scratch folder (--version;
# the designer playing a small application headless and in a window, which
# finds the window module in the unpacked library folder; the generator
# writing a desktop entry that is valid too).
# Usage: deb_test.sh BUILD_DIR TOOLS_DIR   (exit 77: skipped)
set -euo pipefail
build=$1
tools=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps.sh package installs it)"
        exit 77
    fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/vod-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$work/out/vod_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' > "$work/files"
for wanted in usr/bin/vod usr/bin/kvtool usr/bin/vevev usr/bin/ordtable usr/bin/dumplist \
    usr/share/man/man1/vod.1.gz usr/share/man/man1/kvtool.1.gz usr/share/man/man1/vevev.1.gz \
    usr/share/man/man1/ordtable.1.gz usr/share/man/man1/dumplist.1.gz \
    usr/share/applications/org.kalvio.vod.desktop usr/share/icons/hicolor/scalable/apps/vod.svg \
    usr/share/icons/hicolor/48x48/apps/vod.png usr/share/icons/hicolor/256x256/apps/vod.png \
    usr/share/mime/packages/org.kalvio.vod.xml usr/share/metainfo/org.kalvio.vod.metainfo.xml \
    usr/share/bash-completion/completions/kvtool usr/share/bash-completion/completions/vod \
    usr/share/doc/vod/copyright; do
    grep -qx "$wanted" "$work/files" || fail "the package lacks $wanted"
done
grep -qE '^usr/lib/([^/]+/)?vod/vod-sdl\.so$' "$work/files" || fail "no window module under lib/"

if command -v lintian > /dev/null; then
    lintian --fail-on error "$deb" > "$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
    echo "lintian: $(grep -c '^E:' "$work/lintian.log" || true) errors"
else
    echo "lintian is not installed: not run"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
command -v desktop-file-validate > /dev/null &&
    { desktop-file-validate "$root/usr/share/applications/org.kalvio.vod.desktop" ||
        fail "the designer's desktop entry"; }
command -v appstreamcli > /dev/null &&
    { appstreamcli validate --no-net "$root/usr/share/metainfo/org.kalvio.vod.metainfo.xml" \
        > "$work/appstream.log" 2>&1 || fail "appstream: $(cat "$work/appstream.log")"; }

for program in vod kvtool vevev ordtable dumplist; do
    [ "$("$root/usr/bin/$program" --version)" = "$program $version" ] ||
        fail "$program --version from the package: $("$root/usr/bin/$program" --version 2>&1)"
done

mkdir "$work/app"
cd "$work/app"
"$tools/make_demo" . > /dev/null
cat > play.vod <<'END'
expect Main Screen
expect Sunset
key Esc
expect End the application?
key Enter
END
VOD_DISPLAY=headless timeout 60 "$root/usr/bin/vod" --script play.vod --play DEMO ||
    fail "vod --play from the package"
# The window, on SDL's own offscreen driver: the module is found from the
# unpacked program's place.
if grep -qE '/vod-sdl\.so$' "$work/files"; then
    # The system's video and D-Bus libraries keep memory to the end of the
    # process, which a sanitizer build would call a leak; what is looked at
    # here is only that the window opens.
    SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        timeout 60 "$root/usr/bin/vod" --display sdl --script play.vod \
        --play DEMO 2> window.err || fail "vod in a window from the package: $(cat window.err)"
fi
"$root/usr/bin/vevev" DEMO > vevev.out || fail "vevev from the package: $(cat vevev.out)"
grep -q '^Icon=vod$' DEMO.desktop || fail "the generated entry's icon: $(cat DEMO.desktop)"
command -v desktop-file-validate > /dev/null &&
    { desktop-file-validate DEMO.desktop || fail "the generated desktop entry"; }
"$root/usr/bin/ordtable" DEMO && "$root/usr/bin/dumplist" /SPAWNED DEMO ||
    fail "the print programs from the package"
[ -s DEMO-hierarchy.txt ] || fail "no listing"
"$root/usr/bin/kvtool" check DEMO > /dev/null || fail "kvtool check from the package"
echo "package $(basename "$deb"): $(wc -l < "$work/files") entries, every program ran"
