#pragma once
// Fonts for tests: the designer's installed font, and a made-up one in
// which every character but the blank has a glyph of its own, so that text
// drawn with it reads back without doubt.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/font.hpp"
#include "driver/framebuffer.hpp"

namespace vod::testing_support {

inline Font installed_font() {
    std::string error;
    auto font = Font::load("", error);
    if (!font) ADD_FAILURE() << error;
    return font.value_or(Font{});
}

// Line 0 is the code, the last line is empty (so no glyph is another's
// inverse), the lines between are never empty.
inline Font distinct_glyph_font() {
    Font font;
    for (int code = 0; code < 256; ++code) {
        if (code == 0x20) continue;
        Glyph g{};
        g[0] = static_cast<std::uint8_t>(code);
        for (int line = 1; line < 7; ++line) {
            g[line] = static_cast<std::uint8_t>((code * 7 + line * 13) | 1);
        }
        font.set_glyph(static_cast<std::uint8_t>(code), g);
    }
    return font;
}

// Draws code page 437 text into the framebuffer by hand, a cell 8 by 8
// pixels, glyph pixels in `ink` and the rest in `paper`.
inline void draw_text(Framebuffer& framebuffer, const Font& font, int row, int col,
                      std::string_view cp437, std::uint8_t ink = 15, std::uint8_t paper = 1) {
    for (std::size_t i = 0; i < cp437.size(); ++i) {
        const Glyph& g = font.glyph(static_cast<std::uint8_t>(cp437[i]));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool on = (g[y] & (0x80 >> x)) != 0;
                framebuffer.set_pixel((col + static_cast<int>(i)) * 8 + x, row * 8 + y,
                                      on ? ink : paper);
            }
        }
    }
}

}  // namespace vod::testing_support
