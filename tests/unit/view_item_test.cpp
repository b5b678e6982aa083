// Viewing a picture item through view_item as the item screens call it: the
// picture in its palette with one " Escape " button, the ways out, and the
// dialog of every loader result.

#include <gtest/gtest.h>

#include <fstream>

#include "formats/pcx_writer.hpp"
#include "pcx_reference.hpp"
#include "viewer/view_item.hpp"
#include "viewer_rig.hpp"

namespace vod {
namespace {

using testing_support::random_picture;
using testing_support::ScratchFolder;
using testing_support::ViewerRig;

PcxImage sunset() {
    PcxImage image = random_picture(640, 480, 5, 4);
    for (int i = 0; i < 16; ++i) {
        image.palette[static_cast<std::size_t>(i * 3)] = static_cast<std::uint8_t>(255 - i * 16);
        image.palette[static_cast<std::size_t>(i * 3 + 1)] = static_cast<std::uint8_t>(i * 16);
        image.palette[static_cast<std::size_t>(i * 3 + 2)] = 100;
    }
    return image;
}

Palette palette_of(const PcxImage& image) {
    Palette p{};
    for (std::size_t i = 0; i < 16; ++i)
        p[i] = ega_value(image.palette[i * 3], image.palette[i * 3 + 1], image.palette[i * 3 + 2]);
    return p;
}

class ViewItem : public ::testing::TestWithParam<ScreenRows> {
protected:
    ScratchFolder folder;
    ViewerRig rig{GetParam()};
    PcxImage image = sunset();

    void SetUp() override { ASSERT_TRUE(write_pcx_file("sunset.pcx", image)); }
    void TearDown() override { clear_allocation_failures(); }

    void view(const std::string& path) {
        rig.designer.current_item_record.item_path = path;
        try {
            view_item(rig.designer, nullptr, ViewOptions{});
        } catch (const testing_support::InputUsedUp&) {
            FAIL() << "the viewer still waits for input";
        }
        EXPECT_TRUE(rig.backend.used_up()) << "the viewer ended before its input was used up";
    }
    bool picture_at_wait(int k) const {
        const Framebuffer& fb = rig.at_wait(k).frame;
        const int rows_above_bar = (rig.g().R - 2) * 8;
        for (int y = 0; y < std::min(rows_above_bar, 480); y += 3)
            for (int x = 0; x < 640; ++x)
                if (fb.pixel(x, y) != image.pixels[static_cast<std::size_t>(y) * 640 + x])
                    return false;
        return true;
    }
    std::string row_at_wait(int k, int row) const {
        return rig.at_wait(k).text.at(static_cast<std::size_t>(row));
    }
};

// The cursor keys do nothing in plain viewing; Escape leaves, and the
// palette and the screen are reset.
TEST_P(ViewItem, APictureIsShownInItsPaletteUntilEscape) {
    rig.backend.key(0, 0x48).key(0, 0x50).key(0x0D, 0x1C).key(0x1B, 0x01);
    view("sunset.pcx");
    ASSERT_GE(rig.waits(), 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(picture_at_wait(k));
        EXPECT_EQ(rig.at_wait(k).palette, palette_of(image));
        EXPECT_EQ(row_at_wait(k, rig.g().R - 2).substr(70, 8), " Escape ");
    }
    EXPECT_EQ(rig.driver.palette(), default_palette());
    const auto bits = rig.driver.framebuffer().bits();
    EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_P(ViewItem, TheButtonAndTheRowLeaveToo) {
    // Each view must take exactly its input: view() checks that none is left.
    rig.press_button_at(70);
    view("sunset.pcx");
    rig.backend.key(0x09, 0x0F).key(0x0D, 0x1C);  // Tab to the row, Enter on " Escape "
    view("sunset.pcx");
}

// ".PCX" in capitals is still a picture, shown in the palette in force.
TEST_P(ViewItem, CapitalsKeepThePaletteInForce) {
    rig.backend.key(0x1B, 0x01);
    view("SUNSET.PCX");
    EXPECT_TRUE(picture_at_wait(0));
    EXPECT_EQ(rig.at_wait(0).palette, default_palette());
}

INSTANTIATE_TEST_SUITE_P(Rows, ViewItem, ::testing::Values(ScreenRows::rows60, ScreenRows::rows25));

using ViewItemErrors = ViewItem;

// A file that cannot be opened: the access box, which Enter does not close.
TEST_P(ViewItemErrors, AMissingFileCannotBeAccessed) {
    rig.backend.key(0x0D, 0x1C).key(0x1B, 0x01);
    view("nothere.pcx");
    ASSERT_GE(rig.waits(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(rig.at_wait(k).shows("Unable to access the specified item."));
        EXPECT_TRUE(rig.at_wait(k).shows("(Press ESCAPE to continue.)"));
    }
}

TEST_P(ViewItemErrors, EachLoaderResultHasItsDialog) {
    std::ofstream("short.pcx", std::ios::binary) << std::string(60, 'x');
    struct Case {
        const char* name;
        const char* path;
        std::size_t failing_size;  // 0: none
        const char* first_line;
    };
    // The strip under the button row: rows R - 2 and R - 1, 80 columns, 4 planes.
    const std::size_t strip = std::size_t{2 * 8} * 80 * 4;
    const std::vector<Case> cases = {
        {"cut short", "short.pcx", 0, "Unable to read .PCX file."},
        {"no work block", "sunset.pcx", 153600 + 80 + 1920,
         "Insufficent memory to execute requested"},
        {"no bottom strip", "sunset.pcx", strip, "Insufficent memory to execute requested"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.seen.clear();
        rig.backend.inputs_taken = 0;
        if (c.failing_size != 0) fail_allocation_of_size(c.failing_size);
        rig.backend.key(0x1B, 0x01);
        view(c.path);
        clear_allocation_failures();
        ASSERT_GE(rig.waits(), 1);
        EXPECT_TRUE(rig.at_wait(0).shows(c.first_line));
        EXPECT_EQ(rig.driver.palette(), default_palette());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ViewItemErrors, ::testing::Values(ScreenRows::rows60));

}  // namespace
}  // namespace vod
