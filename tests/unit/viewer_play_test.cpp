// The viewer as the player runs it: the called items' targets (a press
// inside a hotspot, an actuation character), Tab showing the rectangles
// until the next command, and the title while a hotspot is marked.

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "driver/screen_buttons.hpp"
#include "driver/screen_pictures.hpp"
#include "formats/pcx_writer.hpp"
#include "pcx_reference.hpp"
#include "viewer/marking_title.hpp"
#include "viewer/play_targets.hpp"
#include "viewer/view_item.hpp"
#include "viewer_rig.hpp"

namespace vod {
namespace {

using testing_support::random_picture;
using testing_support::ScratchFolder;
using testing_support::ViewerRig;

// --- the targets ---------------------------------------------------------

TEST(PlayTargets, APressChoosesTheFirstRectangleHoldingIt) {
    const std::vector<PlayTarget> targets = {
        {PixelRect{}, 'a', ""},                  // no hotspot
        {PixelRect{100, 100, 200, 150}, 0, ""},  // edges included
        {PixelRect{150, 120, 300, 300}, 0, ""},  // overlaps the one before
        {PixelRect{50, 400, 10, 350}, 0, ""},    // corners the wrong way round
    };
    struct Case {
        PixelPoint at;
        std::optional<std::size_t> chosen;
    };
    const Case cases[] = {
        {{0, 0}, std::nullopt},  // the all-0 rectangle is no hotspot
        {{100, 100}, 1},        {{200, 150}, 1},          {{201, 150}, 2},
        {{160, 130}, 1},        {{300, 300}, 2},          {{301, 300}, std::nullopt},
        {{30, 380}, 3},         {{9, 380}, std::nullopt}, {{99, 120}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(play_target_at(targets, c.at), c.chosen) << c.at.x_px << "," << c.at.y_px;
}

TEST(PlayTargets, ActuationCharactersMatchLettersInEitherCase) {
    const std::vector<PlayTarget> targets = {
        {PixelRect{}, 'M', ""}, {PixelRect{}, 'x', ""}, {PixelRect{}, '7', ""},
        {PixelRect{}, 0, ""},   {PixelRect{}, 'm', ""},  // a second M: the first one wins
    };
    struct Case {
        std::uint8_t character;
        std::optional<std::size_t> chosen;
    };
    const Case cases[] = {
        {'M', 0},
        {'m', 0},
        {'X', 1},
        {'x', 1},
        {'7', 2},
        {'&', std::nullopt},
        {0, std::nullopt},  // a key without a character, such as an arrow
        {0x82, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(play_target_for_character(targets, c.character), c.chosen) << int(c.character);
}

TEST(MarkingTitle, EveryState) {
    const PixelPoint corner{100, 50};
    const PixelRect drawn{10, 20, 30, 40};
    struct Case {
        MarkingState state;
        PixelPoint point;
        const char* title;
    };
    const Case cases[] = {
        {MarkingState::nothing_drawn, {12, 34}, "Hotspot: 12,34"},
        {MarkingState::existing_shown, {0, 479}, "Hotspot: 0,479"},
        {MarkingState::first_corner_set, {120, 80}, "Hotspot: 100,50 \xE2\x80\x93 120,80, 21 x 31"},
        // Ordered as it would be stored, whichever way the point lies.
        {MarkingState::first_corner_set, {40, 10}, "Hotspot: 40,10 \xE2\x80\x93 100,50, 61 x 41"},
        {MarkingState::first_corner_set, {100, 50}, "Hotspot: 100,50 \xE2\x80\x93 100,50, 1 x 1"},
        {MarkingState::new_rectangle_drawn,
         {600, 400},
         "Hotspot: 10,20 \xE2\x80\x93 30,40, 21 x 21"},
    };
    for (const Case& c : cases) EXPECT_EQ(marking_title(c.state, corner, drawn, c.point), c.title);
}

// --- playing a picture ---------------------------------------------------

class PlayingPicture : public ::testing::Test {
protected:
    ScratchFolder folder;
    ViewerRig rig;
    PcxImage image = random_picture(640, 480, 5);
    std::vector<PlayTarget> targets = {{PixelRect{100, 100, 300, 200}, 'R', ""},
                                       {PixelRect{400, 100, 600, 300}, 0, ""},
                                       {PixelRect{}, 'm', ""}};

    void SetUp() override {
        ASSERT_TRUE(write_pcx_file("city.pcx", image));
        rig.designer.current_item_record.item_path = "CITY.PCX";
    }
    std::optional<std::size_t> play() {
        ViewerPlay play_state{targets, std::nullopt};
        ViewOptions options;
        options.play = &play_state;
        try {
            view_item(rig.designer, nullptr, options);
        } catch (const testing_support::InputUsedUp&) {
            ADD_FAILURE() << "the viewer still waits for input";
        }
        EXPECT_TRUE(rig.backend.used_up()) << "the viewer ended before its input was used up";
        return play_state.chosen;
    }
    bool drawn_at(int wait, int x, int y) const {
        return rig.at_wait(wait).frame.pixel(x, y) !=
               image.pixels[static_cast<std::size_t>(y) * 640 + x];
    }
};

TEST_F(PlayingPicture, APressInsideAHotspotChoosesItsCalledItem) {
    rig.backend.press(10, 10);  // outside every hotspot: nothing
    rig.backend.press(500, 250);
    EXPECT_EQ(play(), 1U);
    EXPECT_EQ(rig.waits(), 2);
}

// For a screen reader: the picture is named by the button that calls it,
// each hotspot by what it leads to, on the cell of its middle.
TEST_F(PlayingPicture, ThePictureAndItsHotspotsAreNamed) {
    rig.designer.current_item_record.button_text = "City";
    targets[0].name = "Town hall";
    targets[1].name = "Harbour";
    targets[2].name = "Map";  // no hotspot: only its key
    PictureReading seen;
    const auto rigs = rig.backend.on_present;
    rig.backend.on_present = [&](const ScreenView& view, int taken) {
        rigs(view, taken);
        if (taken == 0) seen = read_screen_without_pictures(view, find_screen_buttons(view));
    };
    rig.backend.key(0x1B, 0x01);
    EXPECT_EQ(play(), std::nullopt);
    const std::vector<PictureText> pictures{{0, 0, "City"}};
    EXPECT_EQ(seen.pictures, pictures);
    const std::vector<HotspotText> hotspots{{18, 25, 200, 150, "Town hall"},
                                            {25, 62, 500, 200, "Harbour"}};
    EXPECT_EQ(seen.hotspots, hotspots);
    // The button row on the picture reads as it is, and only that.
    std::string text;
    for (const std::string& row : seen.rows) text += row;
    EXPECT_EQ(text.find_first_not_of(' '), text.find("Escape"));
    EXPECT_EQ(text.find_last_not_of(' '), text.find("Escape") + 5);
}

TEST_F(PlayingPicture, AnActuationCharacterChoosesInEitherCase) {
    rig.backend.key('x', 0x2D);  // no target: nothing
    rig.backend.key('r', 0x13);
    EXPECT_EQ(play(), 0U);
    rig.backend.key('M', 0x32);
    EXPECT_EQ(play(), 2U);
}

TEST_F(PlayingPicture, EscapeGoesBackWithNothingChosen) {
    rig.backend.key(0x1B, 0x01);
    EXPECT_EQ(play(), std::nullopt);
    EXPECT_TRUE(rig.at_wait(0).shows(" Escape "));
    rig.press_button_at(70);  // " Escape "
    EXPECT_EQ(play(), std::nullopt);
}

// Tab shows the rectangles in exclusive-or until the next command, which
// still acts; Tab again hides them.
TEST_F(PlayingPicture, TabShowsTheRectanglesUntilTheNextCommand) {
    rig.backend.key(0x09, 0x0F);  // 0: shown at wait 1
    rig.backend.key('x', 0x2D);   // 1: hidden at wait 2
    rig.backend.key(0x09, 0x0F);  // 2: shown at wait 3
    rig.backend.key(0x09, 0x0F);  // 3: hidden at wait 4
    rig.backend.press(450, 300);  // 4: on the second rectangle's bottom edge
    EXPECT_EQ(play(), 1U);
    for (int wait : {0, 2, 4}) {
        EXPECT_FALSE(drawn_at(wait, 200, 100)) << wait;
        EXPECT_FALSE(drawn_at(wait, 600, 200)) << wait;
    }
    for (int wait : {1, 3}) {
        EXPECT_TRUE(drawn_at(wait, 200, 100)) << wait;   // the first one's top edge
        EXPECT_TRUE(drawn_at(wait, 600, 200)) << wait;   // the second one's right edge
        EXPECT_FALSE(drawn_at(wait, 200, 150)) << wait;  // inside: untouched
    }
}

TEST_F(PlayingPicture, AMissingPictureGivesTheAccessMessageAndReturns) {
    rig.designer.current_item_record.item_path = "GONE.PCX";
    rig.backend.key(0x1B, 0x01);
    EXPECT_EQ(play(), std::nullopt);
    EXPECT_TRUE(rig.at_wait(0).shows("Unable to access the specified item."));
}

// A report scrolls with its keys as in plain viewing, and its called items
// are reached the same way.
TEST(PlayingReport, ScrollsAndChooses) {
    ScratchFolder folder;
    ViewerRig rig;
    std::ofstream report("REPORT.TXT");
    for (int i = 1; i <= 200; ++i) report << "Report line " << i << "\n";
    report.close();
    rig.designer.current_item_record.item_path = "REPORT.TXT";
    std::vector<PlayTarget> targets = {{PixelRect{8, 16, 200, 40}, 'q', ""}};
    rig.backend.key(0, 0x51);    // PgDn
    rig.backend.key(0, 0x50);    // Down
    rig.backend.press(100, 30);  // the hotspot
    ViewerPlay play_state{targets, std::nullopt};
    ViewOptions options;
    options.play = &play_state;
    view_item(rig.designer, nullptr, options);
    EXPECT_EQ(play_state.chosen, 0U);
    EXPECT_TRUE(rig.at_wait(0).shows("Report line 1 "));
    EXPECT_FALSE(rig.at_wait(1).shows("Report line 1 "));
    EXPECT_TRUE(rig.backend.used_up());
}

}  // namespace
}  // namespace vod
