// Putting pictures on the screen: the right edge keeps the screen under it,
// the palette follows the path's extension as written, planes the file
// lacks show as 0, and item paths written under DOS find their files.

#include <gtest/gtest.h>

#include <fstream>

#include "formats/item_path.hpp"
#include "formats/pcx_writer.hpp"
#include "os/environment.hpp"
#include "pcx_reference.hpp"
#include "viewer/pcx_show.hpp"
#include "viewer_rig.hpp"

namespace vod {
namespace {

using testing_support::random_picture;
using testing_support::ScratchFolder;
using testing_support::ViewerRig;

std::uint8_t backdrop(int x, int y) {
    return static_cast<std::uint8_t>((x / 3 + y) % 16);
}

void paint_backdrop(Driver& d) {
    Framebuffer& fb = d.framebuffer();
    for (int y = 0; y < fb.height_px(); ++y)
        for (int x = 0; x < fb.width_px(); ++x) fb.set_pixel(x, y, backdrop(x, y));
}

int show(ViewerRig& rig, const std::vector<std::uint8_t>& file, bool palette = false) {
    PcxMemorySource source(file);
    return show_pcx_picture(rig.designer.screen, source, 0, 0, palette);
}

class ShowPicture : public ::testing::TestWithParam<ScreenRows> {
protected:
    ViewerRig rig{GetParam()};
    void TearDown() override { clear_allocation_failures(); }
};

// Widths on and off byte and word steps; the bits beyond the width are set
// in the file, so only the masking keeps them off the screen.
TEST_P(ShowPicture, PixelsBeyondTheWidthKeepTheScreen) {
    for (int width : {300, 296, 304, 9, 1}) {
        SCOPED_TRACE(width);
        paint_backdrop(rig.driver);
        const PcxImage image = random_picture(width, 150, 11);
        PcxWriteOptions options;
        options.pad_with_ones = true;
        ASSERT_EQ(show(rig, encode_pcx(image, options)), pcx_result::shown);
        const Framebuffer& fb = rig.driver.framebuffer();
        for (int y = 0; y < fb.height_px(); ++y)
            for (int x = 0; x < fb.width_px(); ++x) {
                const bool inside = x < width && y < 150;
                const std::uint8_t want =
                    inside ? image.pixels[static_cast<std::size_t>(y) * width + x] : backdrop(x, y);
                ASSERT_EQ(fb.pixel(x, y), want) << x << ", " << y;
            }
    }
}

// Larger than the screen: what fits is shown, the rest is cut off.
TEST_P(ShowPicture, LargerPicturesAreCutAtTheScreensEdges) {
    const PcxImage image = random_picture(1000, 700, 4);
    ASSERT_EQ(show(rig, encode_pcx(image)), pcx_result::shown);
    const Framebuffer& fb = rig.driver.framebuffer();
    for (int y = 0; y < fb.height_px(); y += 7)
        for (int x = 0; x < fb.width_px(); ++x)
            ASSERT_EQ(fb.pixel(x, y), image.pixels[static_cast<std::size_t>(y) * 1000 + x])
                << x << ", " << y;
}

// What the screen must show of a file put at (x, y), worked out pixel by
// pixel from the decoded data alone: inside the picture its colour from the
// planes the screen has (planes the file lacks are 0, data the file lacks
// is 0), the backdrop where the right edge is merged and outside.
std::uint8_t expected_pixel(const std::vector<std::uint8_t>& decoded, const PcxLayout& l, int x,
                            int y, int X, int Y) {
    const std::int64_t px = X - x, py = Y - y;
    if (px < 0 || py < 0 || px >= l.bytes_per_line * 8 || py >= l.rows) return backdrop(X, Y);
    if (l.padding > 0 && px >= l.width && px >= l.bytes_per_line * 8 - 16) return backdrop(X, Y);
    int colour = 0;
    for (int p = 0; p < std::min(l.planes, 4); ++p) {
        const std::size_t at =
            static_cast<std::size_t>((py * l.planes + p) * l.bytes_per_line + px / 8);
        if (at < decoded.size() && ((decoded[at] >> (7 - px % 8)) & 1)) colour |= 1 << p;
    }
    return static_cast<std::uint8_t>(colour);
}

// Pictures larger than the screen in every direction, with more planes
// than it, odd lines and ragged edges, put anywhere: the block keeps only
// what the screen shows, and the screen shows what the whole picture would.
TEST_P(ShowPicture, LargePicturesShowAsTheWholePictureWould) {
    struct Shape {
        int width, height, planes, bpl;
        bool pad_ones;
    };
    const std::vector<Shape> shapes = {{1000, 700, 4, 126, true}, {637, 500, 4, 82, true},
                                       {645, 90, 4, 82, true},    {300, 900, 6, 38, false},
                                       {2000, 40, 3, 251, true},  {90, 600, 1, 12, true}};
    const std::vector<std::pair<int, int>> places = {{0, 0}, {-100, -37}, {17, 300}, {-640, 0}};
    const Framebuffer& fb = rig.driver.framebuffer();
    for (const Shape& s : shapes) {
        PcxWriteOptions options;
        options.planes = s.planes;
        options.bytes_per_line = s.bpl;
        options.pad_with_ones = s.pad_ones;
        const std::vector<std::uint8_t> file =
            encode_pcx(random_picture(s.width, s.height, 13, 3), options);
        const PcxLayout whole =
            pcx_layout(parse_pcx_header(std::span<const std::uint8_t, pcx_header_size>(
                           file.data(), pcx_header_size)),
                       4);
        const std::vector<std::uint8_t> decoded =
            testing_support::decoded_stream(file, static_cast<std::size_t>(whole.image_bytes));
        for (const auto& [x, y] : places) {
            SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << " x " << s.planes
                                            << " at " << x << ", " << y);
            paint_backdrop(rig.driver);
            PcxMemorySource source(file);
            ASSERT_EQ(show_pcx_picture(rig.designer.screen, source, x, y, false),
                      pcx_result::shown);
            for (int Y = 0; Y < fb.height_px(); ++Y)
                for (int X = 0; X < fb.width_px(); ++X)
                    ASSERT_EQ(fb.pixel(X, Y), expected_pixel(decoded, whole, x, y, X, Y))
                        << X << ", " << Y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ShowPicture,
                         ::testing::Values(ScreenRows::rows60, ScreenRows::rows25));

struct ShowTest : ::testing::Test {
    ViewerRig rig;
    void TearDown() override { clear_allocation_failures(); }
};

TEST_F(ShowTest, PlanesTheFileLacksShowAsZero) {
    for (int planes : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(planes);
        paint_backdrop(rig.driver);
        const PcxImage image = random_picture(64, 40, 2);
        PcxWriteOptions options;
        options.planes = planes;
        ASSERT_EQ(show(rig, encode_pcx(image, options)), pcx_result::shown);
        const int kept = (1 << std::min(planes, 4)) - 1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(rig.driver.framebuffer().pixel(x, y),
                          image.pixels[static_cast<std::size_t>(y) * 64 + x] & kept)
                    << x << ", " << y;
    }
}

// Headers with odd or too small bytes per line show as far as the lines
// reach, and the screen around stays.
TEST_F(ShowTest, OddAndShortLinesShowAsFarAsTheyGo) {
    for (int bpl : {1, 3, 5}) {
        SCOPED_TRACE(bpl);
        paint_backdrop(rig.driver);
        const PcxImage image = random_picture(60, 30, 9);
        PcxWriteOptions options;
        options.bytes_per_line = bpl;
        ASSERT_EQ(show(rig, encode_pcx(image, options)), pcx_result::shown);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool inside = x < bpl * 8 && y < 30;
                ASSERT_EQ(
                    rig.driver.framebuffer().pixel(x, y),
                    inside ? image.pixels[static_cast<std::size_t>(y) * 60 + x] : backdrop(x, y))
                    << x << ", " << y;
            }
    }
}

// A header that declares 32000 x 65536 pixels in a file of 148 bytes: the
// whole picture's block (about a gigabyte) is never asked for, and the
// screen shows the few bytes the file has, the rest blank.
TEST_F(ShowTest, AHugeHeaderShowsWithoutTakingItsWholeSize) {
    std::vector<std::uint8_t> file(pcx_header_size, 0);
    file[8] = static_cast<std::uint8_t>(31999 & 0xFF);
    file[9] = static_cast<std::uint8_t>(31999 >> 8);
    file[10] = file[11] = 0xFF;
    file[65] = 4;
    file[66] = static_cast<std::uint8_t>(4000 & 0xFF);
    file[67] = static_cast<std::uint8_t>(4000 >> 8);
    for (int i = 0; i < 20; ++i) file.push_back(static_cast<std::uint8_t>(i % 2 ? 0x5A : 0xC9));
    ASSERT_EQ(file.size(), 148u);
    const PcxLayout whole =
        pcx_layout(parse_pcx_header(std::span<const std::uint8_t, pcx_header_size>(
                       file.data(), pcx_header_size)),
                   4);
    ASSERT_TRUE(pcx_fits_memory(whole));
    // Any request for the whole picture's block fails.
    fail_allocation_of_size(static_cast<std::size_t>(whole.work_size));
    paint_backdrop(rig.driver);
    ASSERT_EQ(show(rig, file), pcx_result::shown);
    const std::vector<std::uint8_t> decoded = testing_support::decoded_stream(file, 1000);
    const Framebuffer& fb = rig.driver.framebuffer();
    for (int Y = 0; Y < fb.height_px(); ++Y)
        for (int X = 0; X < fb.width_px(); ++X)
            ASSERT_EQ(fb.pixel(X, Y), expected_pixel(decoded, whole, 0, 0, X, Y)) << X << ", " << Y;
}

TEST_F(ShowTest, TheSavedColumnThatCannotBeHadIsNotEnoughMemory) {
    paint_backdrop(rig.driver);
    const Framebuffer before = rig.driver.framebuffer();
    const PcxImage image = random_picture(300, 100, 1);
    fail_allocation_of_size(4 * 100 * 2);  // plane lines x 2
    EXPECT_EQ(show(rig, encode_pcx(image)), pcx_result::no_memory);
    EXPECT_TRUE(std::equal(before.bits().begin(), before.bits().end(),
                           rig.driver.framebuffer().bits().begin()));
}

// The palette applies only for ".pcx" written in lower case.
TEST_F(ShowTest, ThePaletteFollowsTheExtensionAsWritten) {
    ScratchFolder folder;
    PcxImage image = random_picture(16, 16, 3);
    for (std::size_t i = 0; i < image.palette.size(); ++i)
        image.palette[i] = static_cast<std::uint8_t>(255 - i * 5);
    ASSERT_TRUE(write_pcx_file("pic.pcx", image));
    struct Case {
        const char* path;
        bool applied;
    };
    for (const Case& c : {Case{"pic.pcx", true}, Case{"PIC.PCX", false}, Case{"pic.Pcx", false},
                          Case{"pic", false}}) {
        SCOPED_TRACE(c.path);
        rig.designer.screen.reset_palette();
        ASSERT_EQ(show_pcx_file(rig.designer.screen, c.path, 0, 0), pcx_result::shown);
        Palette want = default_palette();
        if (c.applied)
            for (int i = 0; i < 16; ++i)
                want[static_cast<std::size_t>(i)] =
                    ega_value(image.palette[static_cast<std::size_t>(i * 3)],
                              image.palette[static_cast<std::size_t>(i * 3 + 1)],
                              image.palette[static_cast<std::size_t>(i * 3 + 2)]);
        EXPECT_EQ(rig.driver.palette(), want);
    }
}

TEST_F(ShowTest, DosPathsFindTheirFiles) {
    ScratchFolder folder;
    std::filesystem::create_directories("Pics/Old");
    std::filesystem::create_directories("drive_q/SHOW");
    const PcxImage image = random_picture(8, 8, 1);
    ASSERT_TRUE(write_pcx_file("Pics/Old/CITY.pcx", image));
    ASSERT_TRUE(write_pcx_file("drive_q/SHOW/MAP.PCX", image));
    ASSERT_TRUE(write_pcx_file("NOEXT.pcx", image));
    set_environment("VOD_DRIVE_Q", (folder.path() / "drive_q").string());
    struct Case {
        const char* path;
        int code;
    };
    const std::vector<Case> cases = {
        {"PICS\\OLD\\CITY.PCX", pcx_result::shown},
        {"pics/old\\city.pcx", pcx_result::shown},
        {"PICS\\\\OLD\\CITY.PCX", pcx_result::shown},
        {"Q:\\SHOW\\MAP.PCX", pcx_result::shown},
        {"q:show\\map.pcx", pcx_result::shown},
        {"R:PICS\\OLD\\CITY.PCX", pcx_result::shown},  // an unmapped drive is dropped
        {"NOEXT", pcx_result::shown},                  // ".pcx" added
        {"PICS\\CITY.PCX", pcx_result::cannot_open},
        {"Q:\\MAP.PCX", pcx_result::cannot_open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(show_pcx_file(rig.designer.screen, c.path, 0, 0), c.code);
    }
}

TEST(ItemPath, ExtensionsAreThoseOfTheLastName) {
    struct Case {
        const char* path;
        const char* extension;
        bool picture;
        bool palette;
    };
    const std::vector<Case> cases = {
        {"CITY.PCX", ".PCX", true, false},    {"city.pcx", ".pcx", true, true},
        {"PICS.D\\CITY", "", false, false},   {"C:CITY.pcx", ".pcx", true, true},
        {"A:.PCX", ".PCX", true, false},      {"REPORT.TXT", ".TXT", false, false},
        {"CITY.", ".", false, false},         {"", "", false, false},
        {"pics/a.b.pcx", ".pcx", true, true}, {"CITY.PCXX", ".PCXX", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(item_extension(c.path), c.extension);
        EXPECT_EQ(is_picture_path(c.path), c.picture);
        EXPECT_EQ(applies_pcx_palette(c.path), c.palette);
    }
    EXPECT_EQ(lower_ascii("AbZ\x8E\xC7"), "abz\x8E\xC7");
}

}  // namespace
}  // namespace vod
