// The drawing core of the display driver: text, boxes and their saves,
// images, exclusive-or figures, scrolling, scroll bars, buttons and the
// video BIOS, checked on the framebuffer's bytes and on the text read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "driver/draw_state.hpp"
#include "driver/driver.hpp"
#include "driver/font.hpp"
#include "driver/screen_text.hpp"
#include "driver/style.hpp"
#include "os/memory.hpp"
#include "test_fonts.hpp"

namespace vod {
namespace {

// Shows nothing: it counts the calls the driver makes and keeps the last size asked for, so a test
// can tell a mode set that reached the backend from one the driver dealt with alone.
class FakeBackend : public Backend {
public:
    void set_mode(int width_px, int height_px) override {
        ++mode_sets;
        width = width_px;
        height = height_px;
    }
    void present(const ScreenView&) override { ++presents; }
    InputEvent wait_input(int) override { return InputEvent{}; }
    void show_pointer(bool) override {}
    PixelPoint pointer_position() const override { return PixelPoint{}; }

    int mode_sets = 0;
    int presents = 0;
    int width = 0;
    int height = 0;
};

// A copy, not a view, so that drawing done later does not change a picture kept for comparison.
std::vector<std::uint8_t> bits_of(const Driver& d) {
    const auto b = d.framebuffer().bits();
    return {b.begin(), b.end()};
}

// Fills the screen with noise, so that a restore that is off by a byte or a
// line shows.
void fill_noise(Driver& d, unsigned seed) {
    // The same seed gives the same noise, so a failure can be repeated.
    std::mt19937 rng(seed);
    for (auto& b : d.framebuffer().bits()) b = static_cast<std::uint8_t>(rng());
}

// A driver on 60 rows, which is 640 by 480 pixels. The backend is declared first because the
// driver is built on it and must be gone before it.
class DriverDraw : public ::testing::Test {
protected:
    FakeBackend backend;
    Driver driver{backend, testing_support::installed_font(), ScreenRows::rows60};

    // The row as UTF-8, where a frame character takes several bytes. Use cells() when a column has
    // to match a place in the string.
    std::string row_text(int row) {
        return read_screen_text(driver.screen_view()).at(static_cast<std::size_t>(row));
    }
    // Code page 437 has one byte for a cell, so column and string index are the same. A row off
    // the screen throws instead of returning an empty text.
    std::string cells(int row, int col, int n) {
        const auto rows = read_screen_cp437(driver.screen_view());
        return rows.at(static_cast<std::size_t>(row))
            .substr(static_cast<std::size_t>(col), static_cast<std::size_t>(n));
    }
    // True when at least one of the cell's 64 pixels has the colour, which suits glyphs, whose
    // shape the tests do not fix.
    bool has_colour(int row, int col, std::uint8_t colour) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (driver.framebuffer().pixel(col * 8 + x, row * 8 + y) == colour) return true;
        return false;
    }
    // The colour of every pixel of a cell, or -1 when they differ.
    int cell_colour(int row, int col) {
        // The top left pixel is the measure for the rest. The result is an int because -1 must
        // stay apart from the colours, which are bytes.
        const std::uint8_t c = driver.framebuffer().pixel(col * 8, row * 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (driver.framebuffer().pixel(col * 8 + x, row * 8 + y) != c) return -1;
        return c;
    }
};

// --- modes and the video BIOS ----------------------------------------------

TEST(DriverModes, RowsChooseModeSizeAndAdapter) {
    struct Case {
        ScreenRows rows;
        int mode, width, height, kind;
    };
    // The pixel height need not be a multiple of the cell height: 43 rows of 8 lines take 344 of
    // the 350 lines, while 25 and 60 rows fill 200 and 480 exactly.
    for (const Case& c :
         {Case{ScreenRows::rows25, 0x0E, 640, 200, 1}, Case{ScreenRows::rows43, 0x10, 640, 350, 2},
          Case{ScreenRows::rows60, 0x12, 640, 480, 5}}) {
        FakeBackend backend;
        Driver driver(backend, Font{}, c.rows);
        const ScreenInfo s = driver.query_screen();
        EXPECT_EQ(s.rows, static_cast<int>(c.rows));
        EXPECT_EQ(s.cols, 80);
        EXPECT_EQ(s.width_px, c.width);
        EXPECT_EQ(s.height_px, c.height);
        EXPECT_EQ(s.planes, 4);
        EXPECT_EQ(driver.query_adapter(), c.kind);
        EXPECT_EQ(driver.bios_read_mode(), c.mode);
        EXPECT_EQ(driver.framebuffer().height_px(), c.height);
        // Building the driver already sets the mode, once. Tests that count mode sets start from
        // this 1.
        EXPECT_EQ(backend.mode_sets, 1);
        EXPECT_EQ(backend.height, c.height);
    }
}

TEST_F(DriverDraw, ModeSetClearsScreenAndRestoresDefaultPalette) {
    // Two registers are moved away from their defaults first. Without that, finding the default
    // palette after the mode set would prove nothing.
    driver.bios_set_palette_register(3, 0x3F);
    driver.bios_set_palette_register(15, 0x01);
    driver.write_text(4, 4, "picture");
    ASSERT_NE(driver.palette(), default_palette());

    // Setting the mode that is already on still clears the picture and the palette.
    driver.bios_set_mode(driver.bios_read_mode());
    EXPECT_EQ(driver.palette(), default_palette());
    for (const std::uint8_t b : driver.framebuffer().bits()) ASSERT_EQ(b, 0);
    EXPECT_EQ(backend.mode_sets, 1) << "same size: the backend keeps its window";

    // This mode has 200 lines instead of 480, so the backend has to be told and the count goes to
    // 2.
    driver.bios_set_mode(0x0E);
    EXPECT_EQ(driver.bios_read_mode(), 0x0E);
    EXPECT_EQ(driver.query_screen().rows, 25);
    EXPECT_EQ(driver.framebuffer().height_px(), 200);
    EXPECT_EQ(backend.mode_sets, 2);
    EXPECT_EQ(backend.height, 200);

    // An unknown mode is ignored and the one set before stays on.
    driver.bios_set_mode(0x13);  // not a mode of this driver
    EXPECT_EQ(driver.bios_read_mode(), 0x0E);
}

TEST_F(DriverDraw, ColourSettingsAreKeptAndTheEighthIsTheScreenBackground) {
    // All eight values are given because they are read back as a whole. The 9 at the end is the
    // one the clearing below depends on.
    const ColourSettings designer{1, 0, 1, 0, 2, 1, 0, 9};
    driver.set_colours(designer);
    EXPECT_EQ(driver.read_colours(), designer);
    driver.set_mode_byte(0x5A);
    EXPECT_EQ(driver.read_mode_byte(), 0x5A);

    fill_noise(driver, 1);
    const auto before = bits_of(driver);
    driver.clear_rows(10);
    const auto& fb = driver.framebuffer();
    for (int y = 0; y < 80; ++y)
        for (int p = 0; p < 4; ++p)
            ASSERT_EQ(fb.plane_line(p, y)[7],
                      before[(static_cast<std::size_t>(p) * 480 + y) * 80 + 7]);
    // Steps of 7 lines and 13 pixels take samples at changing places within the cells without
    // reading the whole screen.
    for (int y = 80; y < 480; y += 7)
        for (int x = 0; x < 640; x += 13) ASSERT_EQ(fb.pixel(x, y), 1);  // 9 as an attribute: blue

    driver.set_colours({1, 0, 1, 0, 2, 1, 0, 0});
    driver.clear_pixels(PixelArea{3, 100, 10, 2});
    EXPECT_EQ(fb.pixel(3, 100), 0);
    EXPECT_EQ(fb.pixel(12, 101), 0);
    EXPECT_EQ(fb.pixel(13, 101), 1);
    EXPECT_EQ(fb.pixel(3, 102), 1);
}

TEST_F(DriverDraw, PresentHandsTheScreenToTheBackend) {
    driver.present();
    driver.present();
    EXPECT_EQ(backend.presents, 2);
    const ScreenView view = driver.screen_view();
    // The view points at the driver's own framebuffer, not at a copy, so it shows whatever is
    // drawn after it was taken.
    EXPECT_EQ(view.framebuffer, &driver.framebuffer());
    EXPECT_EQ(view.rows, 60);
    EXPECT_EQ(view.cols, 80);
}

// --- text ------------------------------------------------------------------

TEST_F(DriverDraw, TextReadsBackAndIsClippedAtTheEdge) {
    EXPECT_EQ(driver.cells_to_pixels(7), 56);
    driver.write_text(3, 5, "Application ID:");
    driver.write_text_second_style(4, 5, "\x10 marker");
    // Only five cells are left from column 75, so the text is cut after E.
    driver.write_text(10, 75, "ABCDEFGHIJ");
    // The length is given because a plain literal would end at the zero by itself. With it the
    // driver sees all nine characters and must stop at the zero on its own.
    driver.write_text(12, 0, std::string_view("stop\0here", 9));
    driver.write_character(13, 79, 0xC9);
    // The carriage return and the line feed each take a cell, columns 4 and 5, so the marker
    // stands in column 6 and the single line feed below goes to column 7.
    driver.write_text(14, 0, "line\r\n\x0F");
    driver.write_character(14, 7, 0x0A);
    EXPECT_EQ(cells(3, 5, 15), "Application ID:");
    EXPECT_EQ(cells(14, 0, 8), "line  \x0F ") << "line ends show as blanks, markers as glyphs";
    EXPECT_EQ(cells(4, 5, 8), "\x10 marker");
    EXPECT_EQ(cells(10, 75, 5), "ABCDE");
    EXPECT_EQ(cells(11, 0, 5), "     ") << "nothing wraps to the next row";
    EXPECT_EQ(cells(12, 0, 9), "stop     ");
    // The last three bytes are one character, since the double corner takes three bytes in UTF-8.
    EXPECT_EQ(row_text(13).substr(row_text(13).size() - 3), "╔");
    // The second style differs in colour only.
    EXPECT_TRUE(has_colour(3, 5, style::panel_text));
    EXPECT_FALSE(has_colour(3, 5, style::second_text));
    EXPECT_TRUE(has_colour(4, 5, style::second_text));
}

TEST_F(DriverDraw, HighlightTwiceRestoresAndKeepsTextReadable) {
    driver.write_text(20, 10, "Called item");
    const auto before = bits_of(driver);
    // The text must be readable while highlighted, so the highlight may change colours but not the
    // shape of the glyphs.
    driver.highlight_area(20, 10, 11, 1);
    EXPECT_NE(bits_of(driver), before);
    EXPECT_EQ(cells(20, 10, 11), "Called item");
    driver.highlight_area(20, 10, 11, 1);
    EXPECT_EQ(bits_of(driver), before);
}

TEST_F(DriverDraw, ClearAreaBlanksOnlyItsCells) {
    driver.write_text(5, 0, "0123456789");
    // The arguments are row, column, width and height: columns 2 to 4 of one row go blank and the
    // digits on both sides stay.
    driver.clear_area(5, 2, 3, 1);
    EXPECT_EQ(cells(5, 0, 10), "01   56789");
    EXPECT_EQ(cell_colour(5, 3), style::panel_background);
    driver.clear_area(5, 78, 10, 100);  // runs off the screen: clipped
    EXPECT_EQ(cell_colour(59, 79), style::panel_background);
}

// --- saved areas -------------------------------------------------------------

// The bytes a save of the block holds, taken pixel by pixel.
std::vector<std::uint8_t> expected_save(const Framebuffer& fb, const CellBox& b) {
    // Built from single pixels and not with the driver's image code, so a mistake there cannot
    // show up on both sides of a comparison. The order is plane, then pixel line, then byte from
    // left to right.
    std::vector<std::uint8_t> out;
    for (int p = 0; p < 4; ++p)
        for (int y = b.top_row * 8; y < (b.top_row + b.rows) * 8; ++y)
            for (int c = b.left_col; c < b.left_col + b.cols; ++c) {
                std::uint8_t byte = 0;
                // The leftmost pixel goes to the top bit. If only pixels 0 and 7 have plane p set,
                // the byte is 0x80 | 0x01 = 0x81.
                for (int i = 0; i < 8; ++i)
                    if ((fb.pixel(c * 8 + i, y) >> p) & 1)
                        byte |= static_cast<std::uint8_t>(0x80 >> i);
                out.push_back(byte);
            }
    return out;
}

// One byte a plane for each cell on each of its 8 lines. A box 54 cells wide and 7 rows high needs
// 54 * 4 * 7 * 8 = 12096 bytes.
std::size_t save_size(const CellBox& b) {
    return static_cast<std::size_t>(b.cols) * 4 * b.rows * 8;
}

TEST_F(DriverDraw, NestedBoxesInOneBufferComeBackInReverseOrder) {
    const CellBox panel{10, 5, 70, 13}, message{27, 13, 54, 7}, notice{20, 30, 20, 12};
    // Exactly the three saves, 29120 + 12096 + 7680 = 48896 bytes, so a driver that needed a byte
    // more for its own records would not fit the last one.
    const std::size_t total = save_size(panel) + save_size(message) + save_size(notice);
    BlockPtr buffer = allocate_block(total);
    ASSERT_TRUE(buffer);
    fill_noise(driver, 2);
    driver.set_image_buffer(buffer);

    const auto screen0 = bits_of(driver);
    // Taken before the box is opened, because opening it paints over what the save has to hold.
    // The same goes for save1 and save2.
    const auto save0 = expected_save(driver.framebuffer(), panel);
    driver.open_panel(panel);
    driver.write_text(12, 7, "Application ID:");
    const auto screen1 = bits_of(driver);
    const auto save1 = expected_save(driver.framebuffer(), message);
    driver.open_message_box(message);
    driver.write_text(29, 23, "Insufficent memory to execute requested");
    const auto screen2 = bits_of(driver);
    const auto save2 = expected_save(driver.framebuffer(), notice);
    driver.open_notice_box(notice);
    EXPECT_EQ(cells(29, 23, 7), "Insuffi") << "the notice box covers only columns 30 to 49";

    // The saves lie one after the other in the buffer, in the image layout.
    const auto bytes = buffer->bytes();
    // The second save is expected at byte 29120 and the third at 29120 + 12096 = 41216, with no
    // gap between them.
    EXPECT_TRUE(std::equal(save0.begin(), save0.end(), bytes.begin()));
    EXPECT_TRUE(
        std::equal(save1.begin(), save1.end(), bytes.begin() + static_cast<long>(save0.size())));
    EXPECT_TRUE(std::equal(save2.begin(), save2.end(),
                           bytes.begin() + static_cast<long>(save0.size() + save1.size())));

    // The last box opened is the first closed, since each save holds the screen with the boxes
    // under it. The whole screen is compared, so a box that painted outside its saved area would
    // be found too.
    driver.close_box(notice);
    EXPECT_EQ(bits_of(driver), screen2);
    driver.close_box(message);
    EXPECT_EQ(bits_of(driver), screen1);
    driver.close_box(panel);
    EXPECT_EQ(bits_of(driver), screen0);

    // Room is given back: the next save starts at the beginning again.
    std::fill(bytes.begin(), bytes.end(), 0xEE);
    const auto again = expected_save(driver.framebuffer(), message);
    driver.open_panel(message);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), bytes.begin()));
    // The byte just after the 12096 of this save still has its filling, so nothing was written
    // past the end.
    EXPECT_EQ(bytes[save_size(message)], 0xEE);
    driver.close_box(message);
    EXPECT_EQ(bits_of(driver), screen0);
}

TEST_F(DriverDraw, UnusableBuffersAreNeverWrittenAndTheScreenStillComesBack) {
    const CellBox box{27, 13, 54, 7};
    // The ways a buffer can fail the driver: none named, released before the box opens, one byte
    // short, released between opening and closing, and large enough but partly taken by an earlier
    // save.
    enum class Kind { null, freed, too_small, freed_while_open, full };
    for (const Kind kind :
         {Kind::null, Kind::freed, Kind::too_small, Kind::freed_while_open, Kind::full}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Another seed for each kind, so that a picture left over from the kind before cannot pass
        // for this one.
        fill_noise(driver, 3 + static_cast<unsigned>(kind));
        const auto screen = bits_of(driver);
        BlockPtr named;
        BlockPtr held;
        switch (kind) {
            case Kind::null:
                break;
            case Kind::freed:
                named = allocate_block(save_size(box));
                break;
            case Kind::too_small:
                named = allocate_block(save_size(box) - 1);
                break;
            case Kind::freed_while_open:
                named = allocate_block(save_size(box));
                break;
            case Kind::full:
                // The small panel's save takes 2 * 4 * 1 * 8 = 64 bytes. Of the 64 + 12096 - 1
                // bytes, 12095 are then left, one too few for the box.
                named = allocate_block(save_size(box) + save_size(CellBox{0, 0, 2, 1}) - 1);
                break;
        }
        // A known filling, so that any byte written by a save that does not fit can be seen.
        if (named) std::fill(named->bytes().begin(), named->bytes().end(), 0xA5);
        driver.set_image_buffer(named);
        // Released only after it was named, so the driver has been told of a buffer that its owner
        // then gives up.
        if (kind == Kind::freed) named.reset();
        if (kind == Kind::full) {
            driver.open_panel(CellBox{0, 0, 2, 1});  // leaves too little room for the box
            held = named;
        }
        // For the full buffer this already includes the small panel, so it differs from screen,
        // which is the bare noise.
        const auto before_box = bits_of(driver);
        driver.open_message_box(box);
        if (kind == Kind::too_small) {
            for (const std::uint8_t b : named->bytes()) ASSERT_EQ(b, 0xA5);
        }
        // The first 64 bytes belong to the small panel's save, which did fit. From there on
        // nothing may have been written, not even part of the box's save.
        if (kind == Kind::full) {
            for (std::size_t i = save_size(CellBox{0, 0, 2, 1}); i < named->size(); ++i)
                ASSERT_EQ(named->bytes()[i], 0xA5);
        }
        // The box was opened with a good buffer, so closing it has to bring the screen back
        // without the test's block.
        if (kind == Kind::freed_while_open) named.reset();
        driver.close_box(box);
        EXPECT_EQ(bits_of(driver), before_box);
        // The small panel was opened first and so is closed last. Only then is the bare noise
        // expected.
        if (kind == Kind::full) driver.close_box(CellBox{0, 0, 2, 1});
        EXPECT_EQ(bits_of(driver), screen);
    }
}

TEST_F(DriverDraw, WindowsSaveWithoutABufferAndShowTheirFrameAndTitle) {
    driver.set_image_buffer(nullptr);
    fill_noise(driver, 9);
    const auto screen = bits_of(driver);
    // Corners are top, left, bottom, right, and the last row and column belong to the window:
    // columns 20 to 59 are the 40 cells read below.
    const CellCorners menu{2, 20, 17, 59};
    driver.open_window(menu);
    driver.window_title(menu, " Main Menu ");
    driver.write_text(4, 30, "Viewable Item File");
    const std::string top_cells = cells(2, 20, 40);
    EXPECT_EQ(top_cells.front(), '\xC9');
    EXPECT_EQ(top_cells.back(), '\xBB');
    const auto title_at = top_cells.find(" Main Menu ");
    ASSERT_NE(title_at, std::string::npos);
    // The title has 11 characters and 38 cells lie between the corners. Half of the 27 left over,
    // rounded down, is 13, and 1 more steps past the corner: the title starts at cell 14.
    EXPECT_EQ(title_at, (38 - 11) / 2 + 1) << "centred between the corners";
    EXPECT_EQ(top_cells.substr(1, 3), "\xCD\xCD\xCD");
    EXPECT_EQ(cells(10, 20, 1), "\xBA");
    EXPECT_EQ(cells(17, 20, 1), "\xC8");
    EXPECT_EQ(cells(17, 59, 1), "\xBC");
    EXPECT_EQ(cells(10, 21, 38), std::string(38, ' '));

    // The second style over an open window restyles its frame and keeps what
    // is inside.
    driver.open_window_second_style(menu);
    driver.window_title(menu, " Main Menu ");
    EXPECT_EQ(cells(4, 30, 18), "Viewable Item File");
    // The single line corner shows that the new style replaced the double line frame checked
    // above.
    EXPECT_EQ(cells(2, 20, 1), "\xDA");
    EXPECT_EQ(cells(17, 59, 1), "\xD9");
    EXPECT_EQ(cells(5, 59, 1), "\xB3");
    EXPECT_NE(cells(2, 20, 40).find(" Main Menu "), std::string::npos);

    // One close answers both opens. The noise must come back, so the second style may not count as
    // another window with a save of the framed screen.
    driver.close_window(menu);
    EXPECT_EQ(bits_of(driver), screen);

    // A close that matches no open clears the window away.
    driver.close_window(CellCorners{0, 0, 1, 1});
    // The eighth colour setting is compared as it stands. That works while it is a number the
    // screen shows unchanged; a 9, for example, shows as 1.
    EXPECT_EQ(cell_colour(0, 0), driver.read_colours()[7]);
}

TEST_F(DriverDraw, BoxEdgesReadAsBlankAndTheInsideAsText) {
    driver.set_colours({1, 0, 1, 0, 2, 1, 0, 9});
    driver.clear_rows(0);
    const CellBox box{27, 13, 54, 7};
    driver.open_message_box(box);
    driver.write_text(29, 23, "Define viewable items first.");
    // Reads one cell more than the box on each side: rows 26 to 34 around 27 to 33 and columns 12
    // to 67 around 13 to 66. The text starts in column 23, so its row is 11 blanks, 28 characters
    // and 17 blanks, 56 cells in all.
    for (int r = 26; r <= 34; ++r)
        EXPECT_EQ(cells(r, 12, 56),
                  r == 29
                      ? std::string(11, ' ') + "Define viewable items first." + std::string(17, ' ')
                      : std::string(56, ' '));
}

// --- images ------------------------------------------------------------------

TEST_F(DriverDraw, ImagesWorkAtAnyXAndAreClipped) {
    fill_noise(driver, 4);
    const Framebuffer& fb = driver.framebuffer();
    // x, y, width and height. Neither 13 nor 37 is a multiple of 8, so the bits have to be shifted
    // and the last byte of a line is only partly used.
    const PixelArea from{13, 7, 37, 11};
    // Bytes for one line of one plane: 37 pixels rounded up to 5 bytes, or 40 bits.
    const std::size_t bpl = 5;
    const BlockPtr buffer = allocate_block(bpl * 11 * 4);
    driver.set_image_buffer(buffer);
    driver.get_image(from);
    for (int p = 0; p < 4; ++p)
        for (int l = 0; l < 11; ++l)
            for (int i = 0; i < 40; ++i) {
                // Plane, line, then byte, with the leftmost pixel in the top bit. For p = 1, l =
                // 2, i = 9 this is byte (11 + 2) * 5 + 1 = 66, bit 6.
                const int bit =
                    (buffer->bytes()[(static_cast<std::size_t>(p) * 11 + l) * bpl + i / 8] >>
                     (7 - i % 8)) &
                    1;
                // The three bits past the width must be zero, not the screen's pixels 50 to 52.
                const int want = i < 37 ? (fb.pixel(13 + i, 7 + l) >> p) & 1 : 0;
                ASSERT_EQ(bit, want) << p << " " << l << " " << i;
            }

    // A copy, because fb refers to the live framebuffer, which the next call changes.
    Framebuffer original = fb;
    driver.put_image(PixelArea{101, 300, 37, 11});
    for (int y = 290; y < 320; ++y)
        for (int x = 90; x < 150; ++x) {
            const bool inside = x >= 101 && x < 138 && y >= 300 && y < 311;
            // Inside the target each pixel comes from the same place of the source: (101, 300)
            // from (13, 7). The strip around it must be as before.
            const std::uint8_t want =
                inside ? original.pixel(x - 101 + 13, y - 300 + 7) : original.pixel(x, y);
            ASSERT_EQ(fb.pixel(x, y), want) << x << "," << y;
        }

    // Off the screen: nothing is read (zeros) and nothing is written.
    driver.get_image(PixelArea{-5, -3, 16, 11});
    for (int l = 0; l < 3; ++l) EXPECT_EQ(buffer->bytes()[static_cast<std::size_t>(l) * 2], 0);
    EXPECT_EQ(buffer->bytes()[3 * 2] >> 3, 0);
    const auto before = bits_of(driver);
    driver.put_image(PixelArea{635, 475, 16, 11});
    driver.put_image(PixelArea{-9, -9, 16, 11});
    const auto after = bits_of(driver);
    EXPECT_NE(after, before);
    // Image pixel (9, 9) lands here. It was read from x = 9 - 5 and y = 9 - 3, hence (4, 6).
    EXPECT_EQ(fb.pixel(0, 0), original.pixel(4, 6));
    EXPECT_EQ(fb.pixel(6, 1), original.pixel(10, 7));
    EXPECT_EQ(fb.pixel(7, 1), original.pixel(7, 1)) << "past the image's width";
    EXPECT_EQ(fb.pixel(6, 2), original.pixel(6, 2)) << "below the image";
    // One bit from each plane makes the colour. A plane of this image is 2 * 11 = 22 bytes, so the
    // first pixel's bits are at bytes 0, 22, 44 and 66.
    EXPECT_EQ(fb.pixel(635, 475),
              (buffer->bytes()[0] >> 7 & 1) | (buffer->bytes()[22] >> 7 & 1) << 1 |
                  (buffer->bytes()[44] >> 7 & 1) << 2 | (buffer->bytes()[66] >> 7 & 1) << 3);

    // A buffer too small for the image, or none: nothing happens.
    const BlockPtr small = allocate_block(bpl * 11 * 4 - 1);
    std::fill(small->bytes().begin(), small->bytes().end(), 0x5A);
    driver.set_image_buffer(small);
    driver.get_image(from);
    for (const std::uint8_t b : small->bytes()) ASSERT_EQ(b, 0x5A);
    driver.put_image(from);
    driver.set_image_buffer(nullptr);
    driver.put_image(from);
    EXPECT_EQ(bits_of(driver), after);
}

// --- graphics ------------------------------------------------------------------

TEST_F(DriverDraw, ExclusiveOrFiguresDrawnTwiceRestoreTheScreen) {
    fill_noise(driver, 5);
    const auto before = bits_of(driver);
    const Framebuffer& fb = driver.framebuffer();
    // Kept in one function so that the second drawing is exactly the first again. Only then do the
    // exclusive-ors cancel.
    auto figures = [&] {
        driver.draw_cross_centre(PixelPoint{100, 50});
        driver.draw_cross_across(98, 50, 102);
        driver.draw_cross_down(100, 48, 52);
        driver.draw_cross_across(637, 479, 642);  // runs off the screen
        driver.draw_cross_down(0, -2, 2);
        driver.erase_frame(PixelRect{10, 20, 200, 120});
        driver.erase_frame(PixelRect{300, 40, 300, 90});  // one pixel wide
        driver.erase_frame(PixelRect{400, 60, 420, 61});  // two lines, no sides
        driver.erase_frame(PixelRect{620, 470, 700, 500});
    };
    // Read before anything is drawn, since the noise gives each pixel its own starting colour.
    const std::uint8_t centre = fb.pixel(100, 50), side = fb.pixel(10, 70),
                       corner = fb.pixel(200, 120);
    figures();
    // Both arms of the cross pass through this pixel, and two flips would cancel. Together with
    // the centre it has to end up flipped an odd number of times.
    EXPECT_EQ(fb.pixel(100, 50), centre ^ style::xor_mask) << "the crossing pixel shows";
    EXPECT_EQ(fb.pixel(10, 70), side ^ style::xor_mask);
    // The horizontal and vertical edges meet here. If both flipped the corner, it would look
    // untouched.
    EXPECT_EQ(fb.pixel(200, 120), corner ^ style::xor_mask) << "corners are flipped once";
    figures();
    EXPECT_EQ(bits_of(driver), before);
}

TEST_F(DriverDraw, FramesAndLines) {
    driver.clear_area(0, 0, 80, 60);
    const Framebuffer& fb = driver.framebuffer();
    const PixelRect rect{183, 239, 257, 249};
    driver.draw_frame(rect);
    // Two opposite corners, the top edge and the left edge. The far corner shows that the
    // rectangle's last column and line belong to the frame.
    for (const auto& [x, y] :
         {std::pair{183, 239}, std::pair{257, 249}, std::pair{220, 239}, std::pair{183, 245}})
        EXPECT_EQ(fb.pixel(x, y), style::frame_line);
    EXPECT_EQ(fb.pixel(220, 245), style::panel_background);
    EXPECT_EQ(fb.pixel(182, 239), style::panel_background);
    driver.clear_area(0, 0, 80, 60);
    // On a plain face the exclusive-or makes the frame visible, so this call draws when no frame
    // is there.
    driver.erase_frame(rect);  // shows a frame on the panel face ...
    EXPECT_NE(fb.pixel(183, 239), style::panel_background);
    EXPECT_NE(fb.pixel(257, 245), style::panel_background);
    EXPECT_EQ(fb.pixel(220, 245), style::panel_background);
    driver.erase_frame(rect);  // ... and takes it away
    // Goes some pixels beyond the rectangle on every side, so a stray pixel outside it is found
    // too.
    for (int x = 175; x < 265; ++x)
        for (int y = 235; y < 255; ++y) ASSERT_EQ(fb.pixel(x, y), style::panel_background);
    driver.clear_area(0, 0, 80, 60);

    driver.draw_line(PixelRect{10, 10, 20, 15});
    EXPECT_EQ(fb.pixel(10, 10), style::frame_line);
    EXPECT_EQ(fb.pixel(20, 15), style::frame_line);
    int drawn = 0;
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y) drawn += fb.pixel(x, y) == style::frame_line;
    // Columns 10 to 20 with both ends counted are 11 pixels. More would mean a step drawn twice as
    // wide, fewer a gap.
    EXPECT_EQ(drawn, 11) << "one pixel a column for a shallow line";
}

// --- scrolling and scroll bars -------------------------------------------------

TEST_F(DriverDraw, ScrollsMoveTheTextOfTheAreaOnly) {
    for (int r = 2; r <= 5; ++r) driver.write_text(r, 0, "line " + std::to_string(r) + " abcdef");
    // Columns 1 to 10 only. Column 0 with the l and columns 11 and 12 with the ef lie outside and
    // must stay on each row.
    const CellCorners area{2, 1, 5, 10};
    driver.scroll_up(area);
    EXPECT_EQ(cells(2, 0, 13), "line 3 abcdef");
    EXPECT_EQ(cells(4, 0, 13), "line 5 abcdef");
    EXPECT_EQ(cells(5, 0, 13), "l          ef");
    // Does not undo the scroll up: the line that left at the top is lost, and the top row comes in
    // blank.
    driver.scroll_down(area);
    EXPECT_EQ(cells(2, 0, 13), "l          ef");
    EXPECT_EQ(cells(3, 0, 13), "line 3 abcdef");
    // The first character of the area, the i, drops out and column 10 goes blank, so a gap opens
    // before ef.
    driver.shift_left(area);
    EXPECT_EQ(cells(3, 0, 13), "lne 3 abcd ef");
    // The text moves back by one, but the i is gone and a blank stands in its place.
    driver.shift_right(area);
    EXPECT_EQ(cells(3, 0, 13), "l ne 3 abcdef");
}

TEST_F(DriverDraw, ScrollBarsFollowTheirPositionWithinTheRange) {
    driver.create_vertical_bar(2, 78, 12, 100);  // track: rows 3 to 11
    EXPECT_EQ(cells(2, 78, 1), "\x1E");
    EXPECT_EQ(cells(12, 78, 1), "\x1F");
    // Looks along the whole track of the bar in column 78, so a thumb left behind at an old
    // position is reported as a second one.
    auto thumb_row = [&] {
        int found = -1;
        for (int r = 3; r <= 11; ++r)
            if (cell_colour(r, 78) == style::scroll_thumb) {
                EXPECT_EQ(found, -1) << "one thumb";
                found = r;
            }
        return found;
    };
    // The position is read by storing the bar's state. A fresh state asks for the vertical bar;
    // the horizontal one needs its flag changed, as further down.
    auto position = [&] {
        ScrollBarState s{};
        driver.store_bar_state(s);
        return s.position;
    };
    EXPECT_EQ(thumb_row(), 3);
    driver.vertical_bar_position(50);
    // The thumb has 8 steps over the nine track rows: 50 * 8 / 100 = 4, so row 7.
    EXPECT_EQ(thumb_row(), 3 + 50 * 8 / 100);
    // A step past the end stops at the range, 100, and the thumb on the last track row.
    driver.vertical_bar_forward(1000);
    EXPECT_EQ(position(), 100);
    EXPECT_EQ(thumb_row(), 11);
    driver.vertical_bar_back(30);
    EXPECT_EQ(position(), 70);
    // The largest step there is must end at 0 as well, not at a position below it.
    driver.vertical_bar_back(INT32_MAX);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(thumb_row(), 3);
    driver.vertical_bar_position(-5);
    EXPECT_EQ(position(), 0);

    // A stored state comes back as the current bar of its kind.
    ScrollBarState called{};
    driver.vertical_bar_position(40);
    driver.store_bar_state(called);
    // The new bar becomes the current vertical one, so position() now reads this bar. With range 0
    // it cannot move, and its thumb stays on the first track row, 21.
    driver.create_vertical_bar(20, 40, 30, 0);
    driver.vertical_bar_forward(5);
    EXPECT_EQ(position(), 0) << "range 0";
    EXPECT_EQ(cell_colour(21, 40), style::scroll_thumb);
    driver.load_bar_state(called);
    EXPECT_EQ(position(), 40);
    // From the 40 loaded again this reaches 100. The thumb is looked for in column 78, so the
    // calls must act on the first bar again.
    driver.vertical_bar_forward(60);
    EXPECT_EQ(thumb_row(), 11);

    driver.create_horizontal_bar(50, 0, 79, 0, 84);
    EXPECT_EQ(cells(50, 0, 1), "\x11");
    EXPECT_EQ(cells(50, 79, 1), "\x10");
    driver.horizontal_bar_forward(200);
    ScrollBarState h{};
    // Set before the call, because it tells the driver which of the two current bars to store.
    h.vertical = false;
    driver.store_bar_state(h);
    EXPECT_FALSE(h.vertical);
    EXPECT_EQ(h.range, 84);
    EXPECT_EQ(h.position, 84);
    // The arrows take columns 0 and 79, so the track is columns 1 to 78 and the end of the range
    // is at 78.
    EXPECT_EQ(cell_colour(50, 78), style::scroll_thumb);
    driver.horizontal_bar_back(84);
    EXPECT_EQ(cell_colour(50, 1), style::scroll_thumb);
}

// --- buttons -------------------------------------------------------------------

TEST_F(DriverDraw, ButtonCaptionReadsBackAndTheShadowReadsBlank) {
    driver.set_colours({1, 0, 1, 0, 2, 1, 0, 9});
    driver.clear_rows(0);
    driver.draw_button(58, 70, " Escape ", 8);
    // The caption is cut to the width of 20, after the t of "too". The next one is shorter than
    // its width and is filled up with blanks.
    driver.draw_button(4, 6, "Viewable Item File too long", 20);
    driver.draw_button(8, 6, "Short", 8);
    // Starts two cells left of the button and ends two cells right of it, so the shadow's cell on
    // the right is read as well and must look blank.
    EXPECT_EQ(cells(58, 68, 12), "   Escape   ");
    EXPECT_EQ(cells(59, 68, 12), std::string(12, ' '));
    EXPECT_EQ(cells(4, 6, 21), "Viewable Item File t ");
    EXPECT_EQ(cells(8, 6, 9), "Short    ");
    EXPECT_NE(cell_colour(59, 72), 9) << "a shadow is drawn below";
    EXPECT_NE(cell_colour(58, 78), 9) << "and to the right";
}

TEST_F(DriverDraw, AMarkedCharacterKeepsItsTextAndTakesTheMarkingColour) {
    driver.set_colours({1, 0, 1, 0, 2, 1, 0, 9});
    driver.clear_rows(0);
    // The last number counts from the caption's first cell, blanks included: in "  Map (k)   "
    // place 7 is the k.
    driver.draw_marked_button(4, 6, "  Map (k)   ", 12, 7);
    EXPECT_EQ(cells(4, 6, 12), "  Map (k)   ");
    // The marked cell holds the marking colour on the button's face, its
    // neighbours the caption's colour.
    const auto colours_of = [&](int row, int col) {
        // Collects each colour in the cell. Comparing the whole set also rules out a third colour,
        // which a search for one colour would miss.
        std::set<int> seen;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                seen.insert(driver.framebuffer().pixel(col * 8 + x, row * 8 + y));
        return seen;
    };
    EXPECT_EQ(colours_of(4, 6 + 7), (std::set<int>{style::button_mark, style::button_background}));
    EXPECT_EQ(colours_of(4, 6 + 3), (std::set<int>{style::button_text, style::button_background}));
    // A place outside the caption marks nothing.
    driver.draw_marked_button(8, 6, "Map", 12, 20);
    // Place 20 is past the 12 cells of the button. The M of the caption must still have the
    // ordinary text colour.
    EXPECT_EQ(colours_of(8, 6), (std::set<int>{style::button_text, style::button_background}));
}

}  // namespace
}  // namespace vod
