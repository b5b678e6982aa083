// The buttons found in a screen's pixels, as the driver draws them, and
// what only looks like one.

#include <gtest/gtest.h>

#include <vector>

#include "driver/draw_state.hpp"
#include "driver/driver.hpp"
#include "driver/screen_buttons.hpp"
#include "driver/style.hpp"
#include "fake_backend.hpp"
#include "test_fonts.hpp"

namespace vod {
namespace {

using testing_support::FakeBackend;

struct Screen {
    FakeBackend backend;
    Driver driver{backend, testing_support::installed_font(), ScreenRows::rows25};
};

TEST(ScreenButtons, ButtonsOfABarAndAMarkedOneAreFoundInReadingOrder) {
    Screen s;
    s.driver.clear_area(0, 0, 80, 25);  // a light grey panel face
    s.driver.draw_marked_button(3, 5, "Sunset", 12, 0);
    s.driver.draw_button(23, 60, " Escape ", 8);
    s.driver.draw_button(23, 70, "Continue", 8);
    // The last row: no row below for a shadow.
    s.driver.draw_button(24, 0, "Last", 4);
    const std::vector<ScreenButton> want{
        {3, 5, 12, false}, {23, 60, 8, false}, {23, 70, 8, false}, {24, 0, 4, false}};
    EXPECT_EQ(find_screen_buttons(s.driver.screen_view()), want);
}

TEST(ScreenButtons, TheFocusedBarButtonIsFoundInTheFocusColours) {
    Screen s;
    for (int i = 0; i < 3; ++i) s.driver.draw_button(23, 50 + 10 * i, "  Undo  ", 8);
    std::vector<ScreenButton> seen;
    // As the bar waits for its first key.
    s.backend.on_present = [&](const ScreenView& view, int taken) {
        if (taken == 0) seen = find_screen_buttons(view);
    };
    s.backend.key(0x0D, 0x1C);
    (void)s.driver.run_bar_selection(ButtonBar{23, 50, 3, 3, 2, 10}, 2);
    const std::vector<ScreenButton> want{{23, 50, 8, false}, {23, 60, 8, true}, {23, 70, 8, false}};
    EXPECT_EQ(seen, want);
}

TEST(ScreenButtons, CellsInButtonColoursWithoutAShadowOrACaptionAreNone) {
    Screen s;
    s.driver.clear_area(0, 0, 80, 25);
    // A title strip in the button's two colours, on the panel face.
    const Font& font = s.driver.font();
    for (int col = 10; col < 20; ++col)
        draw::paint_glyph(s.driver.framebuffer(), 5, col, font.glyph(col == 12 ? 'T' : ' '),
                          style::button_text, style::button_background);
    // A button with a blank caption.
    s.driver.draw_button(10, 10, "", 8);
    EXPECT_TRUE(find_screen_buttons(s.driver.screen_view()).empty());
}

}  // namespace
}  // namespace vod
