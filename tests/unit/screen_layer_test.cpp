/*
 * Checks the hot key table, areas, button bar and palette of ScreenLayer, and the answers of a
 * confirmation dialog, with no real screen or keyboard. QueueBackend sits under the Driver and the
 * Driver under the ScreenLayer, so keys queued with press come back from wait_input when a dialog
 * waits; they must be queued before the call that shows it. Registering an area also lists its key
 * pair, so the area tests count hot keys too.
 */
#include "screen/screen_layer.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "designer_rig.hpp"
#include "screen/dialogs.hpp"

namespace vod {
namespace {

// Hands out queued keys; an empty queue ends the run instead of hanging.
class QueueBackend : public Backend {
public:
    std::deque<InputEvent> events;
    void set_mode(int, int) override {}
    void present(const ScreenView&) override {}
    InputEvent wait_input(int) override {
        if (events.empty()) throw RunEnded{3};
        InputEvent e = events.front();
        events.pop_front();
        return e;
    }
    void show_pointer(bool) override {}
    PixelPoint pointer_position() const override { return {}; }
    void press(std::uint8_t character, std::uint8_t scan) {
        InputEvent e;
        e.type = InputEvent::Type::key;
        e.key = KeyPair{character, scan};
        events.push_back(e);
    }
};

struct ScreenLayerTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the driver gets a finished
    // backend and the screen layer a finished driver.
    QueueBackend backend;
    Driver driver{backend, Font{}, ScreenRows::rows25};
    ScreenLayer screen{driver};
    void SetUp() override { ASSERT_TRUE(testing_support::ready_screen_layer(screen)); }
    // A failure armed by one test is cleared here even if its assertions fail, so it does not
    // reach the next test.
    void TearDown() override { clear_allocation_failures(); }
    // Counts the entries before the {0, 0} pair that ends the table; without that terminator the
    // loop would run past the end.
    int key_count() const {
        int n = 0;
        while (!(screen.hot_key_table()[n] == KeyPair{0, 0})) ++n;
        return n;
    }
};

TEST_F(ScreenLayerTest, HotKeysStartWithTabAndEscapeAndNeverRepeat) {
    EXPECT_EQ(key_count(), 2);
    EXPECT_EQ(screen.hot_key_table()[0], (KeyPair{0x09, 0x0F}));
    EXPECT_EQ(screen.hot_key_table()[1], (KeyPair{0x1B, 0x01}));
    screen.add_hot_key(0, 0x47);
    screen.add_hot_key(0, 0x47);
    EXPECT_EQ(key_count(), 3);
    screen.remove_hot_key(0, 0x50);  // not listed: nothing happens
    EXPECT_EQ(key_count(), 3);
    screen.remove_hot_key(0x09, 0x0F);  // later entries move down
    EXPECT_EQ(key_count(), 2);
    EXPECT_EQ(screen.hot_key_table()[0], (KeyPair{0x1B, 0x01}));
    EXPECT_EQ(screen.hot_key_table()[1], (KeyPair{0, 0x47}));
}

TEST_F(ScreenLayerTest, TableKeepsItsTerminatorWhenFull) {
    for (int code = 0x10; code < 0x10 + 100; ++code)
        screen.add_hot_key(0, static_cast<std::uint8_t>(code));
    // The 2 keys present from the start leave room for 69 of the 100 new ones; the rest are
    // dropped so that slot 71 can hold the terminator.
    EXPECT_EQ(key_count(), 71);
    EXPECT_EQ(screen.hot_key_table()[71], (KeyPair{0, 0}));
}

TEST_F(ScreenLayerTest, AreaOfAKnownPairMovesInPlace) {
    screen.set_area(PixelRect{0, 0, 10, 10}, 0, 0x81, true);
    // The address is kept to show that the second call updates this record instead of replacing
    // it.
    const AreaRecord* first = screen.areas().at(0);
    screen.set_area(PixelRect{20, 30, 40, 50}, 0, 0x81, false);
    ASSERT_EQ(screen.areas().size(), 1u);
    EXPECT_EQ(screen.areas()[0], first);
    EXPECT_EQ(first->left_px, 20);
    EXPECT_EQ(first->bottom_px, 50);
    EXPECT_EQ(first->kind, 1);
    EXPECT_EQ(key_count(), 3);    // its pair was added to the table once
    screen.remove_area(0, 0x99);  // not registered: nothing happens
    EXPECT_EQ(screen.areas().size(), 1u);
    screen.remove_area(0, 0x81);
    EXPECT_TRUE(screen.areas().empty());
    EXPECT_EQ(key_count(), 2);
}

TEST_F(ScreenLayerTest, FailedAllocationLeavesTheListAsItWas) {
    screen.set_area(PixelRect{0, 0, 10, 10}, 0, 0x81, true);
    fail_allocation_at(1);
    backend.press(0x1B, 0x01);  // closes the out-of-memory dialog
    screen.set_area(PixelRect{0, 0, 10, 10}, 0, 0x82, true);
    // Neither the new area nor its key stays behind: one area, and the 2 starting keys plus 0x81.
    EXPECT_EQ(screen.areas().size(), 1u);
    EXPECT_EQ(key_count(), 3);
    EXPECT_TRUE(backend.events.empty()) << "the out-of-memory dialog was not shown";
}

TEST_F(ScreenLayerTest, BarButtonsAreRightAligned) {
    // 80 columns, buttons 8 wide at a pitch of 10.
    EXPECT_EQ(screen.bar_column(4, 1), 40);
    // The last button starts at 80 - 10 = 70 whatever the count, and the first of four at 80 - 4 *
    // 10 = 40.
    EXPECT_EQ(screen.bar_column(4, 4), 70);
    EXPECT_EQ(screen.bar_column(1, 1), 70);
    const ButtonBar bar = screen.bar_geometry(2);
    EXPECT_EQ(bar.row, 23);
    EXPECT_EQ(bar.col, 60);
    EXPECT_EQ(bar.pitch, 10);
}

TEST_F(ScreenLayerTest, PaletteIsLoadedAndResetByTheModeSet) {
    std::array<std::uint8_t, 48> rgb{};
    rgb[3] = 255;  // entry 1: red
    EXPECT_EQ(screen.set_palette(rgb), 0);
    // Full red becomes 0x24, which has both red bits of the six-bit EGA colour set.
    EXPECT_EQ(driver.palette()[1], 0x24);
    EXPECT_EQ(driver.palette()[0], 0x00);
    screen.reset_palette();
    EXPECT_EQ(driver.palette(), default_palette());
}

TEST(ScreenLayerDialogs, ConfirmationAnswers) {
    struct Case {
        std::vector<std::pair<std::uint8_t, std::uint8_t>> keys;
        int answer;
    };
    const Case cases[] = {
        {{{0x0D, 0x1C}}, 0},                // Enter means stay
        {{{0x1B, 0x01}}, 0},                // Escape
        {{{0x00, 0x4D}, {0x0D, 0x1C}}, 0},  // Enter stays whatever the focus
        {{{' ', 0x39}, {0x1B, 0x01}}, 0},   // other keys are ignored
    };
    for (const Case& c : cases) {
        QueueBackend backend;
        Driver driver{backend, Font{}, ScreenRows::rows60};
        ScreenLayer screen{driver};
        ASSERT_TRUE(testing_support::ready_screen_layer(screen));
        for (auto [ch, scan] : c.keys) backend.press(ch, scan);
        EXPECT_EQ(abandon_changes_confirmation(screen, caller(nullptr)), c.answer);
        EXPECT_TRUE(screen.areas().empty());
        // A terminator in slot 2 means that only the two starting keys are left, so nothing the
        // dialog listed outlives it.
        EXPECT_EQ(screen.hot_key_table()[2], (KeyPair{0, 0}));
    }
}

}  // namespace
}  // namespace vod
