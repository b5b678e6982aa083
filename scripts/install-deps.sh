#!/usr/bin/env bash
# Installs the Debian packages that are missing, for one of four uses:
#   install-deps.sh demo     building the programs and showing the demo
#   install-deps.sh web      that, and the player and designer for the browser
#   install-deps.sh package  that, and building the Debian package
#   install-deps.sh test     everything the test command needs (the default)
# As root it runs apt-get itself; otherwise it prints the one line to run.
set -euo pipefail
use=${1:-test}
# emscripten (with clang, LLVM and Node.js, most of a first run's download)
# builds the player for the browser, which kvtool publish puts in a page, and
# the designer's page; the demo needs neither. nodejs: the format check parses
# the page's scripts (web/) with node.
demo=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev libstb-dev
      console-data console-setup-linux)
web=(emscripten)
package=(dpkg-dev lintian desktop-file-utils appstream)
tests=(libgtest-dev googletest xvfb xauth x11-utils clang libclang-rt-14-dev libbenchmark-dev
       libsdl2-image-dev netpbm imagemagick python3-pil clang-format
       chromium chromium-driver python3-selenium nodejs)
case "$use" in
    demo) packages=("${demo[@]}") ;;
    web) packages=("${demo[@]}" "${web[@]}") ;;
    package) packages=("${demo[@]}" "${web[@]}" "${package[@]}") ;;
    test) packages=("${demo[@]}" "${web[@]}" "${package[@]}" "${tests[@]}") ;;
    *) echo "install-deps.sh: the use is demo, web, package or test, not $use" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "These Debian packages are missing. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
