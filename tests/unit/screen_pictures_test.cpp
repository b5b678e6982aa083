// Pictures named on the screen: their cells read as blanks for those who
// cannot see them, the picture named once, and the name forgotten when
// the picture is no longer shown.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver/screen_buttons.hpp"
#include "driver/screen_pictures.hpp"
#include "driver/screen_text.hpp"
#include "fake_backend.hpp"
#include "test_fonts.hpp"

namespace vod {
namespace {

using testing_support::FakeBackend;

struct Screen {
    FakeBackend backend;
    Driver driver{backend, testing_support::installed_font(), ScreenRows::rows25};

    // Glyph noise where a picture would be: cells of text, so that blanked
    // cells are told from cells that read as blanks anyway.
    void noise(int row, int col, int cols, int rows) {
        for (int r = row; r < row + rows; ++r)
            driver.write_text(r, col, std::string(static_cast<std::size_t>(cols), '#'));
    }

    PictureReading reading() {
        const ScreenView view = driver.screen_view();
        return read_screen_without_pictures(view, find_screen_buttons(view));
    }
};

std::string cells(const PictureReading& r, int row, int col, int cols) {
    return r.rows[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(col),
                                                        static_cast<std::size_t>(cols));
}

TEST(ScreenPictures, APicturesCellsAreBlanksButABoxAndAButtonOnItReadAsTheyAre) {
    Screen s;
    s.noise(2, 10, 20, 11);
    s.driver.write_text(2, 40, "Beside");
    // Not cell aligned: every cell holding one of its pixels is the picture's.
    s.driver.name_picture(PixelArea{83, 20, 150, 70}, "Sunset");
    s.driver.draw_button(10, 12, "Escape", 6);
    s.driver.open_message_box(CellBox{4, 20, 12, 3});
    s.driver.write_text(5, 21, "On top");
    const PictureReading r = s.reading();
    EXPECT_EQ(cells(r, 2, 10, 20), std::string(20, ' '));
    EXPECT_EQ(cells(r, 2, 40, 6), "Beside");
    EXPECT_EQ(cells(r, 10, 10, 2), "  ");
    EXPECT_EQ(cells(r, 10, 12, 6), "Escape");
    EXPECT_EQ(cells(r, 5, 21, 6), "On top");
    EXPECT_EQ(cells(r, 5, 10, 10), std::string(10, ' '));
    // Its last line, pixel 89, is on row 11: row 12 is not the picture's.
    EXPECT_EQ(cells(r, 11, 10, 20), std::string(20, ' '));
    EXPECT_EQ(cells(r, 12, 10, 20), std::string(20, '#'));
    // The screen's own text (as a script reads it) still has the noise.
    EXPECT_EQ(read_screen_cp437(s.driver.screen_view())[2].substr(10, 20), std::string(20, '#'));
    const std::vector<PictureText> want{{2, 10, "Sunset"}};
    EXPECT_EQ(r.pictures, want);
}

TEST(ScreenPictures, ALaterPictureOverAnEarlierOneHasItsCellsAndOneOverItReplacesIt) {
    Screen s;
    s.noise(0, 0, 80, 25);
    s.driver.name_picture(PixelArea{0, 0, 160, 80}, "Map");
    s.driver.name_picture(PixelArea{0, 0, 80, 80}, "Legend");
    std::vector<PictureText> want{{0, 0, "Legend"}, {0, 10, "Map"}};
    EXPECT_EQ(s.reading().pictures, want);
    s.driver.name_picture(PixelArea{0, 0, 640, 200}, "Whole");
    want = {{0, 0, "Whole"}};
    EXPECT_EQ(s.reading().pictures, want);
    EXPECT_EQ(s.driver.screen_view().pictures.size(), 1U);
}

// What the screen does after the picture is put, and whether the picture is
// still named.
TEST(ScreenPictures, APictureIsForgottenWhenItsCellsNoLongerShowIt) {
    struct Case {
        const char* what;
        std::function<void(Driver&)> after;
        std::vector<PictureText> want;
    };
    const std::vector<PictureText> kept{{4, 0, "Chart"}};
    const std::vector<Case> cases{
        {"a box opened over it and closed",
         [](Driver& d) {
             d.open_message_box(CellBox{5, 2, 10, 3});
             d.close_box(CellBox{5, 2, 10, 3});
         },
         kept},
        {"its rows cleared", [](Driver& d) { d.clear_rows(3); }, {}},
        {"its lower rows cleared", [](Driver& d) { d.clear_rows(6); }, kept},
        {"its cells cleared", [](Driver& d) { d.clear_area(0, 0, 80, 20); }, {}},
        {"some of its cells cleared", [](Driver& d) { d.clear_area(4, 0, 4, 2); }, kept},
        {"the mode set", [](Driver& d) { d.bios_set_mode(d.bios_read_mode()); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        s.noise(4, 0, 40, 8);
        s.driver.name_picture(PixelArea{0, 32, 320, 64}, "Chart");
        c.after(s.driver);
        EXPECT_EQ(s.reading().pictures, c.want);
    }
    // Rows cleared below the picture's top leave it the rows above.
    Screen s;
    s.driver.name_picture(PixelArea{0, 32, 320, 64}, "Chart");
    s.driver.clear_rows(6);
    ASSERT_EQ(s.driver.screen_view().pictures.size(), 1U);
    EXPECT_EQ(s.driver.screen_view().pictures[0].rows, 2);
    // Put in a window that then closes, it goes with the window.
    Screen w;
    w.driver.open_window(CellCorners{2, 2, 20, 60});
    w.driver.name_picture(PixelArea{100, 40, 80, 40}, "Inside");
    w.driver.close_window(CellCorners{2, 2, 20, 60});
    EXPECT_TRUE(w.driver.screen_view().pictures.empty());
}

}  // namespace
}  // namespace vod
