# kvtool import turns a PNG, JPEG, GIF or BMP photograph into a 16-colour,
# 4-plane .PCX: pcxtoppm reads it as the very picture kvtool computed, the
# designer's viewer shows it (a lower-case ".pcx" path applies the palette
# in its header), and its colour error as seen is below that of pnmremap
# with the same 16 colours.
source "$VOD_E2E_DIR/items_lib.sh"
kvtool=$VOD_KVTOOL
command -v convert > /dev/null && command -v pcxtoppm > /dev/null || fail "ImageMagick and netpbm are needed"
# A photograph-like picture: a fractal plasma, softened.
convert -seed 3 -size 800x533 plasma:fractal -blur 0x2 photo.png
convert photo.png photo.jpg
convert photo.png photo.gif
convert photo.png BMP3:photo.bmp

for picture in photo.png photo.jpg photo.gif photo.bmp; do
    "$kvtool" import --result-copy result.ppm "$picture" photo.pcx > import.out ||
        fail "import $picture: $(cat import.out)"
    grep -qF "photo.pcx: 640 x 426 pixels for the 640 x 480 screen, from 800 x 533" import.out ||
        fail "$picture: $(cat import.out)"
    pcxtoppm photo.pcx > pcxtoppm.ppm 2> /dev/null
    cmp -s <(pamtopnm result.ppm) <(pamtopnm pcxtoppm.ppm) || fail "pcxtoppm reads $picture's .PCX otherwise"
done
# The header: version 5, run-length, 1 bit a pixel, 4 planes, 80 bytes a line.
[ "$(od -An -tx1 -j0 -N4 photo.pcx | xargs)" = "0a 05 01 01" ] || fail "header start"
[ "$(od -An -tu1 -j65 -N1 photo.pcx | xargs)" = 4 ] || fail "planes"
[ "$(od -An -tu2 -j66 -N2 photo.pcx | xargs)" = 80 ] || fail "bytes per line"

# The screens of 43 and 25 rows keep the look with taller pixels; --size
# sets the box; the standard palette is the default EGA one.
"$kvtool" import --rows 43 photo.png p43.pcx | grep -qF "640 x 311 pixels for the 640 x 350 screen" || fail "43 rows"
"$kvtool" import --rows 25 --dither ordered photo.png p25.pcx | grep -qF "640 x 178 pixels for the 640 x 200 screen" ||
    fail "25 rows"
"$kvtool" import --size 64x48 --dither none photo.png small.pcx | grep -qF "64 x 43 pixels" || fail "--size"
"$kvtool" import --standard-palette photo.png std.pcx > std.out
grep -qF "EGA values: 00 01 02 03 04 05 14 07 38 39 3a 3b 3c 3d 3e 3f" std.out || fail "standard palette: $(cat std.out)"
[ "$(od -An -tu1 -j16 -N48 std.pcx | xargs)" = \
  "0 0 0 0 0 170 0 170 0 0 170 170 170 0 0 170 0 170 170 85 0 170 170 170 85 85 85 85 85 255 85 255 85 85 255 255 255 85 85 255 85 255 255 255 85 255 255 255" ] ||
    fail "standard colour map: $(od -An -tu1 -j16 -N48 std.pcx | xargs)"

# Against pnmremap with the same colours.
KVTOOL=$kvtool "$VOD_E2E_DIR/../../scripts/import-compare.sh" photo.png > compare.out
cat compare.out
grep -qF "pcxtoppm reads the .PCX as kvtool's result: yes" compare.out || fail "compare: $(cat compare.out)"
ours=$(awk '/^kvtool import/ {print $NF}' compare.out)
theirs=$(awk '/^pnmremap -floyd/ {print $NF}' compare.out)
awk -v a="$ours" -v b="$theirs" 'BEGIN { exit !(a < b) }' || fail "seen error $ours is not below pnmremap's $theirs"

# Shown by the designer's viewer.
"$kvtool" import photo.jpg photo.pcx > /dev/null
pcxtoppm photo.pcx > pcxtoppm.ppm 2> /dev/null
"$kvtool" load - > /dev/null <<'END'
kvtool-text 1
application "DEMO"
items
item
    item_number 1
    item_path "photo.pcx"
    button_text "Photograph"
    actuation_char 'P'
end
hierarchy
END
script view.vod <<END
$open_items
expect-at 5 6 Photograph
click-text   View  
expect-at 58 70  Escape 
snapshot shown.png
key Esc
$leave
END
run_vod 0 view.vod
pngtopnm shown.png | pamcut -left 0 -top 0 -width 640 -height 426 > shown.ppm
cmp -s <(pamtopnm shown.ppm) <(pamtopnm pcxtoppm.ppm) || fail "the viewer shows another picture"

# The colours chosen are kept only when they look at least as close as the
# standard 16: for the rose at 640 x 480 the standard ones do.
convert rose: -resize '640x480!' rose.png
"$kvtool" import rose.png rose.pcx > rose.out || fail "rose: $(cat rose.out)"
"$kvtool" import --standard-palette rose.png rose_std.pcx > rose_std.out
seen() { sed -n 's/.*, \([0-9.]*\) as seen.*/\1/p' "$1"; }
awk -v a="$(seen rose.out)" -v b="$(seen rose_std.out)" 'BEGIN { exit !(a <= b) }' ||
    fail "the rose's seen error $(seen rose.out) is above the standard palette's $(seen rose_std.out)"
grep -qF "palette (the standard 16, closer as seen than 16 chosen of the 64)" rose.out ||
    fail "rose palette: $(cat rose.out)"

# Cut-off pictures are refused and nothing is written; a picture of no
# pixels is called empty.
convert rose: rose.bmp
convert rose: rose.gif
convert rose: rose.jpg
for picture in rose.bmp rose.gif rose.jpg; do
    size=$(stat -c %s "$picture")
    for cut in $((size / 2)) $((size - 2)); do
        head -c "$cut" "$picture" > "cut.${picture#*.}"
        status=0
        "$kvtool" import "cut.${picture#*.}" cut.pcx > cut.out 2>&1 || status=$?
        [ "$status" = 1 ] && grep -qF "the file ends before the picture does" cut.out ||
            fail "$picture cut to $cut bytes: $status $(cat cut.out)"
        assert_missing cut.pcx
    done
done
python3 - <<'END'
import struct
bmp = b'BM' + struct.pack('<IHHI', 54, 0, 0, 54) + struct.pack('<IiiHHIIiiII', 40, 0, 0, 1, 24, 0, 0, 0, 0, 0, 0)
open('empty.bmp', 'wb').write(bmp)
gif = b'GIF89a' + struct.pack('<HHBBB', 0, 0, 0, 0, 0) + b',' + struct.pack('<HHHHB', 0, 0, 0, 0, 0) + b'\x02\x02\x44\x01\x00;'
open('empty.gif', 'wb').write(gif)
END
for picture in empty.bmp empty.gif; do
    status=0
    "$kvtool" import "$picture" empty.pcx > empty.out 2>&1 || status=$?
    [ "$status" = 1 ] && grep -qF "$picture: the picture is empty" empty.out ||
        fail "$picture: $status $(cat empty.out)"
    assert_missing empty.pcx
done
