// Reading the screen back. A cell's bytes (8 lines x 4 planes) are split by
// colour: taking the colour of its top-left pixel as c1, the lines of the
// mask "pixel has colour c1" are computed plane by plane with byte
// operations, and likewise for the first other colour c2; when the two masks
// do not cover the cell it has a third colour. The mask of c2 (ink c2) and
// that of c1 (ink c1) are then looked up in a hash map from a glyph's eight
// bytes to its code.

#include "driver/screen_text.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>

#include "driver/font.hpp"

namespace vod {
namespace {

using GlyphKey = std::uint64_t;

GlyphKey key_of(const std::uint8_t (&lines)[8]) {
    GlyphKey k = 0;
    for (const std::uint8_t b : lines) k = k << 8 | b;
    return k;
}

// Glyphs that look alike read as the most ordinary of them: printable ASCII
// first, then the upper half, then the graphic characters of the control
// codes. Blank and solid glyphs are left out (a one-colour cell is a blank),
// and so is 00h, which would put a null character into the text.
std::unordered_map<GlyphKey, std::uint8_t> glyph_map(const Font& font) {
    std::unordered_map<GlyphKey, std::uint8_t> map;
    map.reserve(512);
    auto add = [&](int code) {
        const Glyph& g = font.glyph(static_cast<std::uint8_t>(code));
        GlyphKey k = 0;
        for (const std::uint8_t b : g) k = k << 8 | b;
        if (k == 0 || k == ~GlyphKey{0}) return;
        map.emplace(k, static_cast<std::uint8_t>(code));
    };
    for (int c = 0x20; c < 0x7F; ++c) add(c);
    for (int c = 0x80; c < 0x100; ++c) add(c);
    for (int c = 0x01; c < 0x20; ++c) add(c);
    add(0x7F);
    return map;
}

struct CellMasks {
    std::uint8_t lines[8]{};
};

// Mask of the pixels of the cell that have `colour`.
CellMasks colour_mask(const std::uint8_t (&planes)[4][8], std::uint8_t colour) {
    CellMasks m;
    for (int line = 0; line < 8; ++line) {
        std::uint8_t eq = 0xFF;
        for (int p = 0; p < 4; ++p)
            eq &=
                (colour >> p) & 1u ? planes[p][line] : static_cast<std::uint8_t>(~planes[p][line]);
        m.lines[line] = eq;
    }
    return m;
}

std::uint8_t pixel_colour(const std::uint8_t (&planes)[4][8], int line, int bit) {
    std::uint8_t c = 0;
    for (int p = 0; p < 4; ++p)
        if (planes[p][line] & (0x80u >> bit)) c |= static_cast<std::uint8_t>(1u << p);
    return c;
}

int ink_count(const CellMasks& m) {
    int n = 0;
    for (const std::uint8_t b : m.lines) n += std::popcount(b);
    return n;
}

std::uint8_t read_cell(const Framebuffer& fb, int row, int col,
                       const std::unordered_map<GlyphKey, std::uint8_t>& map) {
    std::uint8_t planes[4][8];
    for (int p = 0; p < 4; ++p)
        for (int line = 0; line < 8; ++line)
            planes[p][line] =
                fb.plane_line(p, row * cell_size_px + line)[static_cast<std::size_t>(col)];
    const std::uint8_t c1 = pixel_colour(planes, 0, 0);
    const CellMasks m1 = colour_mask(planes, c1);
    int line = 0;
    while (line < 8 && m1.lines[line] == 0xFF) ++line;
    if (line == 8) return ' ';
    const int bit = std::countl_one(m1.lines[line]);
    const std::uint8_t c2 = pixel_colour(planes, line, bit);
    const CellMasks m2 = colour_mask(planes, c2);
    for (int l = 0; l < 8; ++l)
        if ((m1.lines[l] | m2.lines[l]) != 0xFF) return ' ';
    const auto ink_c2 = map.find(key_of(m2.lines));
    const auto ink_c1 = map.find(key_of(m1.lines));
    if (ink_c2 == map.end()) return ink_c1 == map.end() ? ' ' : ink_c1->second;
    if (ink_c1 == map.end()) return ink_c2->second;
    const int n2 = ink_count(m2), n1 = 64 - n2;
    if (n2 != n1) return n2 < n1 ? ink_c2->second : ink_c1->second;
    return c2 < c1 ? ink_c2->second : ink_c1->second;
}

}  // namespace

std::vector<std::string> read_screen_cp437(const ScreenView& view) {
    std::vector<std::string> rows;
    if (view.framebuffer == nullptr || view.font == nullptr) return rows;
    const Framebuffer& fb = *view.framebuffer;
    const auto map = glyph_map(*view.font);
    rows.reserve(static_cast<std::size_t>(std::max(view.rows, 0)));
    for (int r = 0; r < view.rows; ++r) {
        std::string text(static_cast<std::size_t>(std::max(view.cols, 0)), ' ');
        if ((r + 1) * cell_size_px <= fb.height_px())
            for (int c = 0; c < view.cols && c < fb.bytes_per_line(); ++c)
                text[static_cast<std::size_t>(c)] = static_cast<char>(read_cell(fb, r, c, map));
        rows.push_back(std::move(text));
    }
    return rows;
}

std::vector<std::string> read_screen_text(const ScreenView& view) {
    std::vector<std::string> rows = read_screen_cp437(view);
    for (std::string& row : rows) row = cp437_to_utf8(row);
    return rows;
}

}  // namespace vod
