#!/usr/bin/env bash
# Installs the Debian packages the designer and its tests need, when missing.
# As root it runs apt-get itself; otherwise it prints the one line to run.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev
          libgtest-dev googletest console-data console-setup-linux xvfb xauth
          clang libclang-rt-14-dev libbenchmark-dev libsdl2-image-dev netpbm
          imagemagick python3-pil clang-format libstb-dev desktop-file-utils
          emscripten chromium chromium-driver python3-selenium)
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
