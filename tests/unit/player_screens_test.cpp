// The player's decisions as tables: where the buttons of a calling item's
// screen stand, what a command of that screen chooses, which keys it lists,
// and where the player goes from each screen.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "player/button_layout.hpp"
#include "player/button_screen.hpp"
#include "player/play_navigation.hpp"
#include "player/player_dialogs.hpp"

namespace vod {
namespace {

// The area of a 60-row screen's window, and of a 25-row one.
constexpr ButtonArea tall{2, 54, 2, 77};
constexpr ButtonArea short_area{2, 19, 2, 77};

struct LayoutCase {
    const char* name;
    LayoutRequest request;
    ButtonBar bar;  // row, col, per_row, count, row_gap, pitch
    int icon_rows;
    bool cut;
};

TEST(ButtonLayout, GridsForEveryKindOfScreen) {
    const LayoutCase cases[] = {
        // Captions shorter than 10 characters get buttons 12 wide, three rows apart.
        {"three short captions", {3, 6, 0, 0, tall}, {2, 34, 1, 3, 2, 14}, 0, false},
        {"a long caption widens every button", {2, 38, 0, 0, tall}, {2, 20, 1, 2, 2, 42}, 0, false},
        // 35 buttons do not fit in one column three rows apart (105 rows):
        // two columns (18 rows of buttons) at three rows take 52 rows.
        {"35 buttons", {35, 10, 0, 0, tall}, {2, 27, 2, 35, 2, 14}, 0, false},
        // On 25 rows, five a row would need seven rows three apart (19): two
        // rows apart, four a row.
        {"35 buttons on 25 rows", {35, 10, 0, 0, short_area}, {2, 13, 4, 35, 1, 14}, 0, false},
        {"35 long captions on 25 rows are cut",
         {35, 40, 0, 0, short_area},
         {2, 3, 4, 35, 1, 19},
         0,
         true},
        // Icons: the caption stands under the icon's rows, one blank row between.
        {"icons", {3, 6, 4, 4, tall}, {6, 34, 1, 3, 5, 14}, 4, false},
        {"an icon wider than the caption", {1, 3, 16, 8, tall}, {10, 32, 1, 1, 9, 18}, 8, false},
        // Too many icons for the room: the captions come without them.
        {"no room for the icons", {35, 10, 4, 8, short_area}, {2, 13, 4, 35, 1, 14}, 0, false},
        {"no buttons", {0, 0, 0, 0, tall}, {2, 2, 1, 0, 2, 14}, 0, false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ButtonLayout layout = layout_buttons(c.request);
        EXPECT_EQ(layout.bar.row, c.bar.row);
        EXPECT_EQ(layout.bar.col, c.bar.col);
        EXPECT_EQ(layout.bar.per_row, c.bar.per_row);
        EXPECT_EQ(layout.bar.count, c.bar.count);
        EXPECT_EQ(layout.bar.row_gap, c.bar.row_gap);
        EXPECT_EQ(layout.bar.pitch, c.bar.pitch);
        EXPECT_EQ(layout.icon_rows, c.icon_rows);
        EXPECT_EQ(layout.cut, c.cut);
        // Whatever the layout, every button stands inside the area.
        const int lines = c.request.count == 0
                              ? 0
                              : (c.request.count + layout.bar.per_row - 1) / layout.bar.per_row;
        if (lines > 0) {
            EXPECT_GE(layout.bar.row - layout.icon_rows, c.request.area.first_row);
            EXPECT_LE(layout.bar.row + (lines - 1) * (1 + layout.bar.row_gap),
                      c.request.area.last_row);
            EXPECT_GE(layout.bar.col, c.request.area.first_col);
            EXPECT_LE(layout.bar.col + layout.bar.per_row * layout.bar.pitch - 3,
                      c.request.area.last_col);
        }
    }
}

TEST(ButtonLayout, ACellBelongsToTheButtonWhoseCaptionOrIconHoldsIt) {
    // Two a row, 12 wide (pitch 14), icons of 2 rows: captions on rows 5
    // and 9, icons on rows 3-4 and 7-8; row 6 is the blank between.
    ButtonLayout layout;
    layout.bar = ButtonBar{5, 10, 2, 3, 3, 14};
    layout.icon_rows = 2;
    struct Case {
        int row, col;
        std::optional<int> button;
    };
    const Case cases[] = {
        {5, 10, 0},
        {5, 21, 0},
        {5, 22, std::nullopt},  // the gap between
        {5, 24, 1},
        {3, 15, 0},
        {2, 15, std::nullopt},  // above the icons
        {6, 15, std::nullopt},
        {9, 10, 2},
        {7, 12, 2},
        {9, 24, std::nullopt},  // no fourth button
    };
    for (const Case& c : cases)
        EXPECT_EQ(button_at_cell(layout, c.row, c.col), c.button) << c.row << "," << c.col;
}

TEST(ButtonLayout, CaptionsAreCentredOrCut) {
    EXPECT_EQ(centred_caption("City", 12), "    City    ");
    EXPECT_EQ(centred_caption("Sales", 12), "   Sales    ");
    EXPECT_EQ(centred_caption("A long caption", 8), "A long c");
    EXPECT_EQ(centred_caption("", 4), "    ");
}

TEST(ButtonLayout, TheActuationCharacterIsMarkedInTheCaptionOrAfterIt) {
    struct Case {
        const char* caption;
        std::uint8_t character;
        int width;
        const char* text;
        int marked;
    };
    const Case cases[] = {
        {"City", 'C', 12, "    City    ", 4},
        {"Sales report", 'r', 14, " Sales report ", 7},  // the first r, either case
        {"Sales report", 'R', 14, " Sales report ", 7},
        {"Programs", 'p', 12, "  Programs  ", 2},
        {"Map", 'k', 12, "  Map (k)   ", 7},        // not in the caption: after it
        {"", 'M', 12, "    (M)     ", 5},           // an icon without a name
        {"A long caption", 'x', 8, "A lo (x)", 6},  // cut to leave room for it
        {"A long caption", 'p', 8, "A lo (p)", 6},  // its 'p' is cut off
        {"A long caption", 'n', 8, "A long c", 4},
        {"City", 0, 12, "    City    ", -1},     // no character
        {"City", ' ', 12, "    City    ", -1},   // nothing to see
        {"City", 0x1B, 12, "    City    ", -1},  // one that cannot be typed
        {"Map", 'k', 2, "(k", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.character));
        const MarkedCaption m = marked_caption(c.caption, c.character, c.width);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.marked, c.marked);
        if (m.marked >= 0) {
            EXPECT_EQ(std::toupper(m.text[static_cast<std::size_t>(m.marked)]),
                      std::toupper(c.character));
        }
    }
    // The buttons are made wide enough for the mark.
    EXPECT_EQ(caption_with_mark("Map", 'k'), "Map (k)");
    EXPECT_EQ(caption_with_mark("Map", 'm'), "Map");
    EXPECT_EQ(caption_with_mark("Map", 0), "Map");
}

// --- the commands of a screen of buttons -----------------------------------

std::vector<PlayEntry> entries_with(std::initializer_list<std::uint8_t> characters) {
    std::vector<PlayEntry> entries;
    for (std::uint8_t c : characters) {
        PlayEntry e;
        e.actuation_char = c;
        e.caption = "x";
        entries.push_back(e);
    }
    return entries;
}

TEST(ButtonScreen, WhatEachCommandChooses) {
    const std::vector<PlayEntry> entries = entries_with({'S', 't', 0});
    ButtonLayout layout;
    layout.bar = ButtonBar{4, 30, 1, 3, 2, 14};
    auto area = [](int code) {
        Command c{CommandSource::area, code};
        return c;
    };
    auto press = [](int x, int y) {
        Command c{CommandSource::area, player_code::button_grid};
        c.pointer = PixelPoint{x, y};
        return c;
    };
    auto character = [](std::uint8_t ch, std::uint8_t scan_code) {
        Command c{CommandSource::area, scan_code};
        c.key.character = ch;
        c.key.code = scan_code;
        return c;
    };
    struct Case {
        const char* name;
        Command command;
        ButtonScreenInput input;
        std::size_t entry;
    };
    const Case cases[] = {
        {"Escape key", area(scan::escape), ButtonScreenInput::leave, 0},
        {"Escape button", area(0x85), ButtonScreenInput::leave, 0},
        {"Tab", character(0x09, scan::tab), ButtonScreenInput::toggle_focus, 0},
        {"Enter on the second button",
         Command{CommandSource::position, player_code::first_button + 1, 2},
         ButtonScreenInput::chose, 1},
        {"a button's code past the last", area(player_code::first_button + 3),
         ButtonScreenInput::none, 0},
        {"a press on the third caption", press(30 * 8 + 2, 10 * 8 + 4), ButtonScreenInput::chose,
         2},
        {"a press between two buttons", press(30 * 8 + 2, 6 * 8), ButtonScreenInput::none, 0},
        {"s chooses S", character('s', 0x1F), ButtonScreenInput::chose, 0},
        {"T chooses t", character('T', 0x14), ButtonScreenInput::chose, 1},
        {"an unused character", character('q', 0x10), ButtonScreenInput::none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ButtonScreenChoice choice = button_screen_choice(c.command, layout, entries);
        EXPECT_EQ(choice.input, c.input);
        if (c.input == ButtonScreenInput::chose) {
            EXPECT_EQ(choice.entry, c.entry);
        }
    }
}

TEST(ButtonScreen, ActuationKeysAreListedByCharacterOnceInBothCases) {
    const std::vector<PlayEntry> entries = entries_with({'s', 'S', '7', 0, 0x0D, 0x1B, 'x', 0x7F});
    const std::vector<KeyPair> keys = actuation_keys(entries);
    const std::vector<KeyPair> expected = {{'s', 0}, {'S', 0}, {'7', 0}, {'x', 0}, {'X', 0}};
    EXPECT_EQ(keys, expected);
    // 35 letters and digits never fill the hot-key table: at most 26 letters
    // twice and 9 other characters.
    std::vector<PlayEntry> many;
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz123456789"))
        many.push_back(entries_with({static_cast<std::uint8_t>(c)}).front());
    EXPECT_EQ(actuation_keys(many).size(), 61U);
}

// --- where the player goes -----------------------------------------------

TEST(PlayNavigation, EveryScreenAndInput) {
    using S = PlayScreen;
    using I = PlayInput;
    using M = PlayMove;
    struct Row {
        S screen;
        I input;
        M move;
    };
    const Row table[] = {
        {S::main_screen, I::chose, M::descend},
        {S::main_screen, I::leave, M::ask_to_leave},
        {S::main_screen, I::run, M::stay},
        {S::main_screen, I::toggle_focus, M::stay},
        {S::main_screen, I::leave_confirmed, M::end},
        {S::main_screen, I::leave_refused, M::stay},
        {S::menu, I::chose, M::descend},
        {S::menu, I::leave, M::back},
        {S::menu, I::run, M::stay},
        {S::menu, I::toggle_focus, M::stay},
        {S::menu, I::leave_confirmed, M::stay},
        {S::menu, I::leave_refused, M::stay},
        {S::viewable_item, I::chose, M::descend},
        {S::viewable_item, I::leave, M::back},
        {S::viewable_item, I::run, M::stay},
        {S::viewable_item, I::toggle_focus, M::stay},
        {S::viewable_item, I::leave_confirmed, M::stay},
        {S::viewable_item, I::leave_refused, M::stay},
        {S::external_program, I::chose, M::stay},
        {S::external_program, I::leave, M::back},
        {S::external_program, I::run, M::run_program},
        {S::external_program, I::toggle_focus, M::stay},
        {S::external_program, I::leave_confirmed, M::stay},
        {S::external_program, I::leave_refused, M::stay},
    };
    for (const Row& r : table)
        EXPECT_EQ(play_move(r.screen, r.input), r.move)
            << static_cast<int>(r.screen) << " " << static_cast<int>(r.input);
}

// --- the messages --------------------------------------------------------

TEST(PlayerMessages, LinesFitTheStandardBox) {
    const LeftOutLines one = left_out_lines(1);
    EXPECT_EQ(one.first, "A called item is left out: the viewable");
    EXPECT_EQ(one.second, "item it names is missing.");
    const LeftOutLines three = left_out_lines(3);
    EXPECT_EQ(three.first, "3 called items are left out: the");
    EXPECT_EQ(three.second, "viewable items they name are missing.");

    const UnplayableText missing = unplayable_text(ApplicationLoad::no_hierarchy_file, "DEMO");
    EXPECT_EQ(missing.first, "There is no application DEMO here:");
    EXPECT_EQ(missing.second, "its hierarchy file DEMO.kvh is missing.");
    EXPECT_EQ(missing.error_line, "no hierarchy file DEMO.kvh in this folder");
    const UnplayableText empty = unplayable_text(ApplicationLoad::empty_hierarchy, "ABCDEFGH");
    EXPECT_EQ(empty.first, "The application ABCDEFGH has no hierarchy:");
    EXPECT_EQ(unplayable_text(ApplicationLoad::unreadable_hierarchy, "X").first,
              "Unable to read hierarchy file");
    for (const auto& text : {missing, empty}) {
        EXPECT_LE(text.first.size(), 43U);
        EXPECT_LE(text.second.size(), 43U);
    }
}

}  // namespace
}  // namespace vod
