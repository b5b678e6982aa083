// Putting pictures on the screen: the right edge keeps the screen under it,
// the palette follows the path's extension as written, planes the file
// lacks show as 0, and item paths written under DOS find their files.

#include <gtest/gtest.h>

#include <fstream>

#include "os/environment.hpp"
#include "pcx_reference.hpp"
#include "viewer/item_path.hpp"
#include "viewer/pcx_loader.hpp"
#include "viewer/pcx_writer.hpp"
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
                    ScreenLayer::ega_value(image.palette[static_cast<std::size_t>(i * 3)],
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
