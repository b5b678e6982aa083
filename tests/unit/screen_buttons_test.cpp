// The buttons found in a screen's pixels, as the driver draws them, and
// what only looks like one.

#include <gtest/gtest.h>

#include <functional>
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

// Each test makes its own, so no drawing, name or open area carries over from one to the next. The
// backend is declared before the driver because members are built in that order and the driver is
// built on it. With 25 rows, the last row is 24.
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
    // A button here is its row, column, width in cells, whether it has the focus, its name, and a
    // number given with the name. Captions are not read back: "Sunset" yields an empty name, as
    // nothing has named it. The button on row 24 is expected although no shadow fits below it.
    const std::vector<ScreenButton> want{{3, 5, 12, false, "", 0},
                                         {23, 60, 8, false, "", 0},
                                         {23, 70, 8, false, "", 0},
                                         {24, 0, 4, false, "", 0}};
    EXPECT_EQ(find_screen_buttons(s.driver.screen_view()), want);
}

TEST(ScreenButtons, TheFocusedBarButtonIsFoundInTheFocusColours) {
    Screen s;
    for (int i = 0; i < 3; ++i) s.driver.draw_button(23, 50 + 10 * i, "  Undo  ", 8);
    std::vector<ScreenButton> seen;
    // As the bar waits for its first key.
    s.backend.on_present = [&](const ScreenView& view, int taken) {
        // Only the screen shown before any input counts; a later one would overwrite the focus
        // colours being looked for.
        if (taken == 0) seen = find_screen_buttons(view);
    };
    // Enter is queued before the selection runs, so that it has a key to take.
    s.backend.key(0x0D, 0x1C);
    (void)s.driver.run_bar_selection(ButtonBar{23, 50, 3, 3, 2, 10}, 2);
    const std::vector<ScreenButton> want{
        {23, 50, 8, false, "", 0}, {23, 60, 8, true, "", 0}, {23, 70, 8, false, "", 0}};
    EXPECT_EQ(seen, want);
}

TEST(ScreenButtons, CellsInButtonColoursWithoutAShadowOrACaptionAreNone) {
    Screen s;
    s.driver.clear_area(0, 0, 80, 25);
    // A title strip in the button's two colours, on the panel face.
    const Font& font = s.driver.font();
    // The strip covers columns 10 to 19 with a single letter at column 12, so it has the colours
    // and a caption and lacks only the shadow.
    for (int col = 10; col < 20; ++col)
        draw::paint_glyph(s.driver.framebuffer(), 5, col, font.glyph(col == 12 ? 'T' : ' '),
                          style::button_text, style::button_background);
    // A button with a blank caption.
    s.driver.draw_button(10, 10, "", 8);
    EXPECT_TRUE(find_screen_buttons(s.driver.screen_view()).empty());
}

TEST(ScreenButtons, ANamedButtonHasItsNameThoughItsCaptionReadsAsBlanks) {
    Screen s;
    s.driver.clear_area(0, 0, 80, 25);
    s.driver.draw_button(10, 10, "", 12);
    s.driver.name_button(10, 10, 12, "Colour chart", 4);
    s.driver.draw_button(14, 10, "Cut capti", 9);
    s.driver.name_button(14, 10, 9, "Cut caption in full");
    // A name for cells that are no button's is no button.
    s.driver.name_button(18, 10, 8, "Nothing");
    // The first button would not be found by its blank caption; the name alone makes it count. The
    // second name was given without a number, which comes back as 0.
    const std::vector<ScreenButton> want{{10, 10, 12, false, "Colour chart", 4},
                                         {14, 10, 9, false, "Cut caption in full", 0}};
    EXPECT_EQ(find_screen_buttons(s.driver.screen_view()), want);
}

TEST(ScreenButtons, ANameGoesWithItsButton) {
    struct Case {
        const char* what;
        std::function<void(Driver&)> then;
        bool kept;
    };
    // The named button covers columns 10 to 21 of row 10. A button at column 20 overlaps its last
    // two cells and drops the name, while one at column 24 touches none of them.
    const Case cases[] = {
        {"the button drawn again", [](Driver& d) { d.draw_button(10, 10, "", 12); }, false},
        {"a button drawn over part of it", [](Driver& d) { d.draw_button(10, 20, "OK", 4); },
         false},
        {"a button beside it", [](Driver& d) { d.draw_button(10, 24, "OK", 4); }, true},
        {"its rows cleared", [](Driver& d) { d.clear_rows(10); }, false},
        {"the rows below it cleared", [](Driver& d) { d.clear_rows(11); }, true},
    };
    for (const Case& c : cases) {
        Screen s;
        s.driver.draw_button(10, 10, "", 12);
        s.driver.name_button(10, 10, 12, "Colour chart");
        c.then(s.driver);
        // Names are counted here, not buttons seen in the pixels. Drawing the button again leaves
        // it on the screen but drops its name, so a name has to be given after each drawing.
        EXPECT_EQ(s.driver.screen_view().named_buttons.size(), c.kept ? 1u : 0u) << c.what;
    }
}

TEST(ScreenButtons, ANamedButtonUnderABoxIsNoneUntilTheBoxCloses) {
    Screen s;
    s.driver.clear_area(0, 0, 80, 25);
    s.driver.draw_button(10, 10, "", 12);
    s.driver.name_button(10, 10, 12, "Colour chart");
    // The box covers rows 8 to 13 and columns 5 to 34, so the whole button lies under it. Unlike
    // drawing over the button, opening a box keeps the name for when it closes.
    const CellBox box{8, 5, 30, 6};
    s.driver.open_message_box(box);
    EXPECT_TRUE(find_screen_buttons(s.driver.screen_view()).empty());
    s.driver.close_box(box);
    const std::vector<ScreenButton> want{{10, 10, 12, false, "Colour chart", 0}};
    EXPECT_EQ(find_screen_buttons(s.driver.screen_view()), want);
}

TEST(ScreenButtons, TheOpenAreasAreListedOldestFirstEachOpeningAnew) {
    Screen s;
    const CellCorners window{0, 0, 20, 79};
    s.driver.open_window(window);
    const CellBox box{8, 5, 30, 6};
    s.driver.open_message_box(box);
    const ScreenView view = s.driver.screen_view();
    ASSERT_EQ(view.open_areas.size(), 2u);
    // Corners are inclusive: rows 0 to 20 make 21.
    EXPECT_EQ(view.open_areas[0].rows, 21);
    EXPECT_EQ(view.open_areas[1].row, box.top_row);
    EXPECT_EQ(view.open_areas[1].cols, box.cols);
    const std::uint64_t first = view.open_areas[1].serial;
    s.driver.close_box(box);
    EXPECT_EQ(s.driver.screen_view().open_areas.size(), 1u);
    // The same box again is another one.
    s.driver.open_message_box(box);
    const ScreenView again = s.driver.screen_view();
    ASSERT_EQ(again.open_areas.size(), 2u);
    // The serial tells one opening from another: the place and size are the same as before, yet
    // the number has grown.
    EXPECT_GT(again.open_areas[1].serial, first);
}

}  // namespace
}  // namespace vod
