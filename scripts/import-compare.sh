#!/usr/bin/env bash
# Imports a picture with kvtool and reduces the same scaled picture to the
# same 16 colours with netpbm's pnmremap, then prints the colour error of
# each against the scaled picture: a dot, and as seen (both pictures
# averaged over 3 x 3 pixels, as the eye mixes dithered dots). Also checks
# that pcxtoppm reads the .PCX as the very picture kvtool computed.
#   scripts/import-compare.sh PICTURE [kvtool import options]
# KVTOOL names the kvtool to run (default build/dev/kvtool).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kvtool=${KVTOOL:-$top/build/dev/kvtool}
picture=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$kvtool" import "$@" --scaled-copy "$tmp/scaled.ppm" --result-copy "$tmp/ours.ppm" \
    "$picture" "$tmp/out.pcx" > "$tmp/import.out"
# The 16 colours as a map for pnmremap: EGA value rgbRGB, each primary 0..3.
{
    echo "P3 16 1 255"
    for v in $(sed -n 's/.*EGA values: //p' "$tmp/import.out"); do
        v=$((16#$v))
        echo "$(( (((v >> 2) & 1) * 2 + ((v >> 5) & 1)) * 85 ))" \
             "$(( (((v >> 1) & 1) * 2 + ((v >> 4) & 1)) * 85 ))" \
             "$(( ((v & 1) * 2 + ((v >> 3) & 1)) * 85 ))"
    done
} > "$tmp/map.ppm"
pnmremap -mapfile="$tmp/map.ppm" -floyd "$tmp/scaled.ppm" > "$tmp/remap_fs.ppm" 2> /dev/null
pnmremap -mapfile="$tmp/map.ppm" -nofloyd "$tmp/scaled.ppm" > "$tmp/remap_nearest.ppm" 2> /dev/null
pcxtoppm "$tmp/out.pcx" > "$tmp/pcxtoppm.ppm" 2> /dev/null
same=no
cmp -s <(pamtopnm "$tmp/ours.ppm") <(pamtopnm "$tmp/pcxtoppm.ppm") && same=yes
head -n 1 "$tmp/import.out"
sed -n 3p "$tmp/import.out"
# Debian's own Python, which has python3-pil.
TMP=$tmp SAME=$same /usr/bin/python3 - <<'END'
import math, os
from PIL import Image, ImageChops, ImageFilter, ImageStat
tmp = os.environ["TMP"]
scaled = Image.open(os.path.join(tmp, "scaled.ppm")).convert("RGB")
def errors(name):
    other = Image.open(os.path.join(tmp, name)).convert("RGB")
    def rms(a, b):
        stat = ImageStat.Stat(ImageChops.difference(a, b))
        return math.sqrt(sum(stat.sum2) / (3 * a.size[0] * a.size[1]))
    seen = lambda im: im.filter(ImageFilter.BoxBlur(1))
    return rms(scaled, other), rms(seen(scaled), seen(other))
print("%-34s %8s %10s" % ("", "a dot", "as seen"))
for label, name in [("kvtool import", "ours.ppm"), ("pnmremap -floyd, same 16 colours", "remap_fs.ppm"),
                    ("pnmremap -nofloyd, same 16 colours", "remap_nearest.ppm")]:
    dot, seen = errors(name)
    print("%-34s %8.2f %10.2f" % (label, dot, seen))
print("pcxtoppm reads the .PCX as kvtool's result: " + os.environ["SAME"])
END
