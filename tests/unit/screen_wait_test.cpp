// The shared screen wait: what a wait ends with for each kind of input, the
// focus rule of a bar whose buttons come and go, and that everything a wait
// registered is gone again afterwards, also when the wait ends by an
// exception.
#include "screen/screen_wait.hpp"

#include <gtest/gtest.h>

#include "designer_rig.hpp"
#include "driver/keys.hpp"
#include "fake_backend.hpp"
#include "test_keys.hpp"

namespace vod {
namespace {

using testing_support::FakeBackend;
using testing_support::InputUsedUp;
using namespace test_keys;

struct ScreenWaitTest : ::testing::Test {
    FakeBackend backend;
    Driver driver{backend, Font{}, ScreenRows::rows25};
    ScreenLayer screen{driver};
    void SetUp() override { ASSERT_TRUE(testing_support::ready_screen_layer(screen)); }
    int centre(int cells) const { return screen.pixel(cells) + 4; }
};

constexpr BarButton two[] = {{"Continue", 0x81}, {" Escape ", 0x85}};

TEST_F(ScreenWaitTest, EndingsOfABarWait) {
    struct Case {
        const char* name;
        std::function<void()> input;
        OutsidePress outside;
        CommandSource source;
        int code;
    };
    const std::vector<Case> cases = {
        {"Enter chooses the focused button by position", [&] { backend.key(enter_key); },
         OutsidePress::ignored, CommandSource::position, 0x81},
        {"a listed key", [&] { backend.key(escape_key); }, OutsidePress::ignored,
         CommandSource::area, scan::escape},
        {"a button's area", [&] { backend.press(centre(75), centre(23)); }, OutsidePress::ignored,
         CommandSource::area, 0x85},
        {"a press outside every area chooses nothing",
         [&] { backend.press(centre(3), centre(3)).key(escape_key); }, OutsidePress::ignored,
         CommandSource::area, scan::escape},
        {"a press outside closes a one-button box as its button",
         [&] { backend.press(centre(3), centre(3)); }, OutsidePress::closes_box,
         CommandSource::position, 0x85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.input();
        WaitPlan plan;
        plan.bar = c.outside == OutsidePress::closes_box
                       ? std::span<const BarButton>(two).subspan(1)
                       : std::span<const BarButton>(two);
        plan.focus_first = true;
        plan.outside = c.outside;
        const Command command = wait_for_command(screen, plan);
        EXPECT_EQ(command.source, c.source);
        EXPECT_EQ(command.code, c.code);
        EXPECT_TRUE(backend.used_up());
        EXPECT_TRUE(screen.areas().empty());
    }
}

TEST_F(ScreenWaitTest, FocusStaysOnTheButtonChosenLastAsButtonsComeAndGo) {
    constexpr BarButton four[] = {
        {"   Up   ", 0x8B}, {"  Down  ", 0x8C}, {"Continue", 0x81}, {" Escape ", 0x85}};
    BarFocus focus;
    EXPECT_EQ(focus.first_focus(2), 2);  // the rightmost the first time
    WaitPlan plan;
    plan.bar_focus = &focus;
    plan.bar = std::span<const BarButton>(four).subspan(2);
    backend.key(left_key).key(enter_key);
    EXPECT_EQ(wait_for_command(screen, plan).code, 0x81);
    // Two buttons appear at the left: the focus is still on "Continue".
    plan.bar = four;
    EXPECT_EQ(focus.first_focus(4), 3);
    backend.key(enter_key);
    EXPECT_EQ(wait_for_command(screen, plan).code, 0x81);
    // A key ending the wait keeps the focus where it was too.
    backend.key(escape_key);
    wait_for_command(screen, plan);
    EXPECT_EQ(focus.first_focus(4), 3);
}

TEST_F(ScreenWaitTest, ASelectionEndedByAKeyIsAChoiceOnlyWhereTheScreenCountsIt) {
    constexpr BarButton three[] = {{"  Undo  ", 0x89}, {"  Save  ", 0x91}, {" Escape ", 0x85}};
    for (BarMemory memory : {BarMemory::every_selection, BarMemory::choices_on_the_bar}) {
        SCOPED_TRACE(memory == BarMemory::every_selection ? "every selection" : "on the bar");
        BarFocus focus{memory};
        WaitPlan plan;
        plan.bar_focus = &focus;
        plan.bar = three;
        // Left to "  Save  ", then Esc ends the selection there.
        backend.key(left_key).key(escape_key);
        EXPECT_EQ(wait_for_command(screen, plan).code, scan::escape);
        EXPECT_EQ(focus.first_focus(3), memory == BarMemory::every_selection ? 2 : 3);
        // Enter on the focused button is a choice for both: one to the left
        // of where the wait began.
        backend.key(left_key).key(enter_key);
        wait_for_command(screen, plan);
        EXPECT_EQ(focus.first_focus(3), memory == BarMemory::every_selection ? 1 : 2);
    }
}

TEST_F(ScreenWaitTest, EverythingRegisteredGoesAlsoWhenTheWaitThrows) {
    const HotKeyTable keys_before = screen.hot_key_table();
    const std::vector<std::uint8_t> extra_keys{scan::up, scan::down};
    const WaitArea area = cell_area(screen, 10, 5, 20, 6, 0xFF, false);
    std::string text;
    WaitPlan plan;
    plan.bar = two;
    plan.areas = std::span<const WaitArea>(&area, 1);
    plan.hot_keys = extra_keys;
    plan.focus = WaitFocus::rest;
    plan.rest = entry_wait(5, 10, 20, text);
    // No input at all: the entry's wait throws.
    EXPECT_THROW(wait_for_command(screen, plan), InputUsedUp);
    EXPECT_TRUE(screen.areas().empty());
    EXPECT_TRUE(screen.hot_key_table() == keys_before);
    EXPECT_EQ(backend.pointer_calls, (std::vector<bool>{true, false}));
}

// A bar wait of a screen with changes pending: the close is its Escape, and
// waits after it are back to ending the run on a close.
TEST_F(ScreenWaitTest, AClosedWindowIsTheEscapeOfAScreenWithChangesPending) {
    WaitPlan plan;
    plan.bar = two;
    plan.focus_first = true;
    plan.on_close = CloseAnswer::asks_as_escape;
    backend.close();
    const Command command = wait_for_command(screen, plan);
    EXPECT_EQ(command.source, CommandSource::area);
    EXPECT_EQ(command.code, scan::escape);
    EXPECT_EQ(driver.close_answer(), CloseAnswer::ends_run);
    backend.key(tab_key).close();
    plan.on_close = CloseAnswer::ends_run;
    (void)wait_for_command(screen, plan);  // the Tab
    EXPECT_THROW(wait_for_command(screen, plan), RunEnded);
}

}  // namespace
}  // namespace vod
