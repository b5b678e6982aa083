#!/usr/bin/env bash
# Makes the benchmark's pictures with netpbm, as authors' 16-colour pictures
# look: bench/make_pictures.sh DIR [WIDTHxHEIGHT ...]
#
#   photo_WxH.pcx  clouds (ppmforge) under 35% colour noise (pgmnoise, one
#                  noise field a channel), Floyd-Steinberg dithered to the
#                  standard 16-colour palette (pnmremap -floyd)
#   grain_WxH.pcx  the same clouds and noise, first cut to 5 bits a channel
#                  (pamdepth 31), then dithered with the errors starting at
#                  zero (pnmremap -floyd -norandom): neighbouring pixels
#                  rarely agree, so its runs are the shortest of the three
#   flat_WxH.pcx   the 16 palette colours as a 4 x 4 grid of blocks
#
# at 640 x 480 and 4000 x 3000 (or the sizes given), written with ppmtopcx
# -stdpalette -planes=4. The seeds are fixed, so every run makes the same
# files.
set -euo pipefail
dir=${1:?usage: make_pictures.sh DIR [WIDTHxHEIGHT ...]}
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480 4000x3000)
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The standard palette as ppmtopcx -stdpalette writes it.
colours=(000000 0000aa 00aa00 00aaaa aa0000 aa00aa aaaa00 aaaaaa
         555555 5555ff 55ff55 55ffff ff5555 ff55ff ffff55 ffffff)
{
    echo "P3 16 1 255"
    for c in "${colours[@]}"; do
        echo "$((16#${c:0:2})) $((16#${c:2:2})) $((16#${c:4:2}))"
    done
} > "$work/palette.ppm"
palette=$work/palette.ppm

# Clouds under 35% colour noise, into $work/mixed.ppm.
make_mixed() {
    local w=$1 h=$2 work=$3
    ppmforge -clouds -width="$w" -height="$h" -seed=1990 > "$work/clouds.ppm" 2> /dev/null
    pgmnoise -randomseed=11 "$w" "$h" > "$work/r.pgm"
    pgmnoise -randomseed=12 "$w" "$h" > "$work/g.pgm"
    pgmnoise -randomseed=13 "$w" "$h" > "$work/b.pgm"
    rgb3toppm "$work/r.pgm" "$work/g.pgm" "$work/b.pgm" > "$work/noise.ppm"
    pamcomp -opacity=0.35 "$work/noise.ppm" "$work/clouds.ppm" > "$work/mixed.ppm"
}

make_photo() {
    local w=$1 h=$2 out=$3 work=$work/photo_$1x$2
    mkdir -p "$work"
    make_mixed "$w" "$h" "$work"
    pnmremap -floyd -randomseed=14 -mapfile="$palette" "$work/mixed.ppm" 2> /dev/null |
        ppmtopcx -stdpalette -planes=4 > "$out" 2> /dev/null
}

make_grain() {
    local w=$1 h=$2 out=$3 work=$work/grain_$1x$2
    mkdir -p "$work"
    make_mixed "$w" "$h" "$work"
    pamdepth 31 "$work/mixed.ppm" > "$work/depth.ppm"
    pnmremap -floyd -norandom -mapfile="$palette" "$work/depth.ppm" 2> /dev/null |
        ppmtopcx -stdpalette -planes=4 > "$out" 2> /dev/null
}

make_flat() {
    local w=$1 h=$2 out=$3 row col i=0 work=$work/flat_$1x$2
    mkdir -p "$work"
    local bw=$((w / 4)) bh=$((h / 4))
    for row in 0 1 2 3; do
        local blocks=()
        for col in 0 1 2 3; do
            # The last block of a row or column takes what the division left.
            local cw=$bw ch=$bh
            [ "$col" -eq 3 ] && cw=$((w - 3 * bw))
            [ "$row" -eq 3 ] && ch=$((h - 3 * bh))
            ppmmake "#${colours[$i]}" "$cw" "$ch" > "$work/block$col.ppm"
            blocks+=("$work/block$col.ppm")
            i=$((i + 1))
        done
        pamcat -leftright "${blocks[@]}" > "$work/row$row.ppm"
    done
    pamcat -topbottom "$work"/row{0,1,2,3}.ppm | ppmtopcx -stdpalette -planes=4 > "$out" 2> /dev/null
}

# The pictures are made side by side; the large dithering takes minutes.
jobs=()
for size in "${sizes[@]}"; do
    w=${size%x*}
    h=${size#*x}
    make_photo "$w" "$h" "$dir/photo_$size.pcx" &
    jobs+=($!)
    make_grain "$w" "$h" "$dir/grain_$size.pcx" &
    jobs+=($!)
    make_flat "$w" "$h" "$dir/flat_$size.pcx" &
    jobs+=($!)
done
for job in "${jobs[@]}"; do wait "$job"; done
