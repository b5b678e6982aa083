// The bars of the browse screen and the change editor: every drawn bar,
// every position on it, must give the code of the button drawn there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/browse_screen.hpp"
#include "items/change_editor.hpp"
#include "items/item_bar.hpp"

namespace vod {
namespace {

// One place in the live range, with the arrow buttons expected there. The flags are written out by
// hand, so the tests do not repeat the calculation they check.
struct Place {
    const char* name;
    std::int32_t number;  // of the live items 3..9
    bool up;
    bool down;
};

// Live items 3 to 9: first, middle, last, and a single live item.
constexpr std::int32_t first = 3;
constexpr std::int32_t last = 9;
const Place places[] = {
    {"first", 3, false, true},
    {"middle", 5, true, true},
    {"last", 9, true, false},
};

// Captions are compared whole, so the padding spaces count as well.
std::vector<std::string> captions(const std::vector<BarButton>& buttons) {
    std::vector<std::string> out;
    for (const BarButton& b : buttons) out.emplace_back(b.caption);
    return out;
}

// The arrows come before the six fixed buttons: the middle place has eight buttons, the first and
// last have seven, and a single live item has six.
TEST(BrowseBar, ButtonsFollowThePlaceInTheLiveRange) {
    const std::vector<std::string> six{" Search ", "  View  ", "  Add   ",
                                       " Change ", " Delete ", " Escape "};
    for (const Place& p : places) {
        std::vector<std::string> want;
        if (p.up) want.push_back("   Up   ");
        if (p.down) want.push_back("  Down  ");
        want.insert(want.end(), six.begin(), six.end());
        EXPECT_EQ(captions(browse_bar_buttons(p.number, first, last)), want) << p.name;
    }
    EXPECT_EQ(captions(browse_bar_buttons(4, 4, 4)), six) << "single live item";
}

// browse_bar_code sees only the button count, the position and the up flag, not the buttons
// themselves. This test ties it to the list that is drawn; positions count from 1, the vector from
// 0.
TEST(BrowseBar, EveryPositionGivesTheCodeOfItsButton) {
    for (const Place& p : places) {
        const std::vector<BarButton> bar = browse_bar_buttons(p.number, first, last);
        const int n = static_cast<int>(bar.size());
        for (int pos = 1; pos <= n; ++pos)
            EXPECT_EQ(browse_bar_code(n, pos, p.up), bar[static_cast<std::size_t>(pos - 1)].code)
                << p.name << " position " << pos;
    }
    // With neither arrow the six buttons start at Search, so position 1 must give its code.
    const std::vector<BarButton> single = browse_bar_buttons(4, 4, 4);
    for (int pos = 1; pos <= 6; ++pos)
        EXPECT_EQ(browse_bar_code(6, pos, false), single[static_cast<std::size_t>(pos - 1)].code);
}

// Literal codes are used here, because comparing the two functions with each other would miss a
// wrong code that both of them share.
TEST(BrowseBar, CodesOfTheFullBarAndOutsideIt) {
    const int full[] = {0x8B, 0x8C, 0x83, 0x8A, 0x8D, 0x8E, 0x8F, 0x85};
    for (int pos = 1; pos <= 8; ++pos) EXPECT_EQ(browse_bar_code(8, pos, true), full[pos - 1]);
    // Seven buttons can mean either end of the range, and only the up flag tells them apart:
    // position 1 is Up at the last item and Down at the first.
    EXPECT_EQ(browse_bar_code(7, 1, true), 0x8B);
    EXPECT_EQ(browse_bar_code(7, 1, false), 0x8C);
    // Positions just before and just after the bar give 0, and so does a count of 5, which no
    // browse bar has.
    EXPECT_EQ(browse_bar_code(6, 0, false), 0);
    EXPECT_EQ(browse_bar_code(6, 7, false), 0);
    EXPECT_EQ(browse_bar_code(5, 1, false), 0);
}

// Pending changes take away the arrows and Search, leaving the same five buttons at every place.
// Without them the middle item has eight.
TEST(ChangeBar, ButtonsFollowChangesPendingAndThePlace) {
    const std::vector<std::string> five{"  Undo  ", " Erase  ", "  View  ", "  Save  ", " Escape "};
    for (const Place& p : places) {
        std::vector<std::string> want;
        if (p.up) want.push_back("   Up   ");
        if (p.down) want.push_back("  Down  ");
        want.push_back(" Search ");
        want.insert(want.end(), five.begin(), five.end());
        EXPECT_EQ(captions(change_bar_buttons(p.number, first, last, false)), want) << p.name;
        EXPECT_EQ(captions(change_bar_buttons(p.number, first, last, true)), five) << p.name;
    }
}

TEST(ChangeBar, EveryPositionGivesTheCodeOfItsButton) {
    for (const Place& p : places) {
        for (const bool pending : {false, true}) {
            const std::vector<BarButton> bar = change_bar_buttons(p.number, first, last, pending);
            const int n = static_cast<int>(bar.size());
            // A pending bar has no Up button even at the middle item, so the place's own flag
            // cannot be passed on as it is.
            const bool up = !pending && p.up;
            for (int pos = 1; pos <= n; ++pos)
                EXPECT_EQ(change_bar_code(n, pos, up), bar[static_cast<std::size_t>(pos - 1)].code)
                    << p.name << (pending ? " pending" : "") << " position " << pos;
        }
    }
    const std::vector<BarButton> single = change_bar_buttons(4, 4, 4, false);
    // This has to stop the test on failure, since the loop below reads six entries and would run
    // past the end of a shorter vector.
    ASSERT_EQ(single.size(), 6u);
    for (int pos = 1; pos <= 6; ++pos)
        EXPECT_EQ(change_bar_code(6, pos, false), single[static_cast<std::size_t>(pos - 1)].code);
    // Up, Down, Search, View and Escape have the same codes as on the browse bar; Undo, Erase and
    // Save have codes of their own.
    const int full[] = {0x8B, 0x8C, 0x83, 0x89, 0x90, 0x8A, 0x91, 0x85};
    for (int pos = 1; pos <= 8; ++pos) EXPECT_EQ(change_bar_code(8, pos, true), full[pos - 1]);
    // Five buttons are a valid bar here, so position 6 is the first one outside it. No change bar
    // has four, so even position 1 gives 0.
    EXPECT_EQ(change_bar_code(5, 6, false), 0);
    EXPECT_EQ(change_bar_code(4, 1, false), 0);
}

// The width depends on layout and field together: field 1 clears 41 columns for a text button but
// 61 for an icon button. The rows go up by four from 5 in both layouts.
TEST(ChangeErase, ClearsTheEntryOfEachField) {
    struct Case {
        ItemLayout layout;
        int field;
        int row;
        int cols;
    };
    const Case cases[] = {
        {ItemLayout::text_button, 1, 5, 41},  {ItemLayout::text_button, 2, 9, 61},
        {ItemLayout::text_button, 3, 13, 2},  {ItemLayout::text_button, 4, 17, 11},
        {ItemLayout::icon_button, 1, 5, 61},  {ItemLayout::icon_button, 2, 9, 61},
        {ItemLayout::icon_button, 3, 13, 41}, {ItemLayout::icon_button, 4, 17, 1},
        {ItemLayout::icon_button, 5, 21, 11},
    };
    for (const Case& c : cases) {
        const EraseSpan span = erase_span(c.layout, c.field);
        EXPECT_EQ(span.row, c.row) << c.field;
        EXPECT_EQ(span.cols, c.cols) << c.field;
    }
    // The text button layout ends at field 4, so field 5 gives a span of no columns and there is
    // nothing to clear.
    EXPECT_EQ(erase_span(ItemLayout::text_button, 5).cols, 0);
}

}  // namespace
}  // namespace vod
