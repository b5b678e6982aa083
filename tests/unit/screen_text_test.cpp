// Reading the screen's text back from its pixels.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "driver/draw_state.hpp"
#include "driver/font.hpp"
#include "driver/framebuffer.hpp"
#include "driver/palette.hpp"
#include "driver/screen_text.hpp"
#include "test_fonts.hpp"

namespace vod {
namespace {

using testing_support::installed_font;

struct Screen {
    Framebuffer fb{640, 200};
    Palette palette = default_palette();
    Font font;
    // The view holds the addresses of this object's members, so it must not outlive the object,
    // and pixels painted later show through it.
    ScreenView view() const { return ScreenView{&fb, &palette, &font, 25, 80, {}, {}, {}}; }
};

Glyph inverse(const Glyph& g) {
    Glyph out{};
    for (std::size_t i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(~g[i]);
    return out;
}

bool uniform(const Glyph& g) {
    return g == Glyph{} || g == inverse(Glyph{});
}

// A code reads back as itself when its glyph has ink and paper, no other
// code has the same glyph, and no code has its inverse.
std::set<int> unambiguous_codes(const Font& font) {
    std::map<Glyph, int> uses;
    for (int c = 0; c < 256; ++c) ++uses[font.glyph(static_cast<std::uint8_t>(c))];
    std::set<int> codes;
    // Code 0 is counted in the map but not offered as a result, so a glyph it shares with another
    // code rules that code out as well.
    for (int c = 1; c < 256; ++c) {
        const Glyph& g = font.glyph(static_cast<std::uint8_t>(c));
        if (!uniform(g) && uses[g] == 1 && uses.count(inverse(g)) == 0) codes.insert(c);
    }
    return codes;
}

TEST(ScreenText, EveryUnambiguousCodeRoundTripsInBothColourOrders) {
    Screen s;
    s.font = installed_font();
    const std::set<int> codes = unambiguous_codes(s.font);
    // Keeps the test from passing with nearly nothing to check, should the font yield few such
    // codes.
    EXPECT_GT(codes.size(), 200u);
    // Each pair comes in both orders because the pixels alone do not tell ink from paper; each
    // pass repaints the same 256 cells.
    for (const auto& [ink, paper] :
         {std::pair{0, 7}, std::pair{7, 0}, std::pair{15, 1}, std::pair{1, 15}}) {
        SCOPED_TRACE(ink);
        for (int c = 0; c < 256; ++c)
            draw::paint_glyph(s.fb, c / 80, c % 80, s.font.glyph(static_cast<std::uint8_t>(c)),
                              static_cast<std::uint8_t>(ink), static_cast<std::uint8_t>(paper));
        const auto rows = read_screen_cp437(s.view());
        ASSERT_EQ(rows.size(), 25u);
        // Code 200 sits at row 2, column 40. The cast is needed because a plain char may be signed
        // and would make codes above 127 negative.
        for (const int c : codes)
            EXPECT_EQ(static_cast<std::uint8_t>(
                          rows[static_cast<std::size_t>(c / 80)][static_cast<std::size_t>(c % 80)]),
                      c)
                << "code " << c;
    }
}

TEST(ScreenText, RowsAreColsCharactersOfUtf8) {
    Screen s;
    s.font = installed_font();
    const std::string text = "\x01\xC9\xCD\xBB Main Menu \x10";
    for (std::size_t i = 0; i < text.size(); ++i)
        draw::paint_glyph(s.fb, 24, static_cast<int>(i),
                          s.font.glyph(static_cast<std::uint8_t>(text[i])), 0, 7);
    const auto rows = read_screen_text(s.view());
    ASSERT_EQ(rows.size(), 25u);
    // The 16 codes leave 64 blanks, and the row is 80 characters although its length in bytes is
    // more.
    EXPECT_EQ(rows[24], "☺╔═╗ Main Menu ►" + std::string(64, ' '));
    EXPECT_EQ(rows[0], std::string(80, ' '));
    EXPECT_TRUE(read_screen_text(ScreenView{}).empty());
}

// A made-up font makes the ambiguous cases exact.
TEST(ScreenText, AmbiguousAndUnknownCellsFollowTheRules) {
    Screen s;
    const Glyph few{0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00, 0x18};  // 14 pixels of ink
    const Glyph half{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    s.font.set_glyph('!', few);
    s.font.set_glyph('#', inverse(few));
    s.font.set_glyph('U', half);
    s.font.set_glyph('L', inverse(half));
    s.font.set_glyph('X', Glyph{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81});
    s.font.set_glyph('F', inverse(Glyph{}));  // a solid glyph

    auto paint = [&](int col, char code, int ink, int paper) {
        draw::paint_glyph(s.fb, 0, col, s.font.glyph(static_cast<std::uint8_t>(code)),
                          static_cast<std::uint8_t>(ink), static_cast<std::uint8_t>(paper));
    };
    paint(0, '!', 0, 7);
    paint(1, '#', 0, 7);  // reads as its minority-ink inverse
    paint(2, 'U', 0, 7);  // a tie: the ink of the lower colour index wins
    // The top half is in 7 and the bottom half in 0: colour 0 is taken as the ink, which gives the
    // shape of 'L'.
    paint(3, 'U', 7, 0);
    paint(4, 'L', 1, 14);
    // Both colours are 3, so the cell has a single colour and reads as a blank even though the
    // font has a solid glyph.
    paint(5, 'F', 3, 3);
    paint(6, 'X', 2, 9);
    paint(7, 'X', 2, 9);
    s.fb.set_pixel(7 * 8 + 3, 4, 12);  // a third colour
    paint(8, 'X', 2, 9);
    // Takes the top left ink pixel of the 'X' away, leaving 15 of its 16.
    s.fb.set_pixel(8 * 8, 0, 9);  // a pattern no glyph has
    const auto rows = read_screen_cp437(s.view());
    EXPECT_EQ(rows[0].substr(0, 10), "!!ULL X   ");
}

}  // namespace
}  // namespace vod
