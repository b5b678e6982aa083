// The widgets and the input sorting of the waits, as pure state machines:
// no driver, no backend.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/widgets/bar_selection.hpp"
#include "driver/widgets/line_entry.hpp"
#include "driver/widgets/list_widget.hpp"
#include "driver/widgets/wait_loop.hpp"
#include "test_keys.hpp"

namespace vod {
namespace {

using namespace test_keys;

// A key that the wait's hot key table does not list, so the widget itself decides what it does.
WaitInput key_input(KeyPair key) {
    WaitInput input;
    input.type = WaitInput::Type::key;
    input.key = key;
    return input;
}

// The same key as classify_input would hand it over had the table listed it. The widget tests can
// so try listed keys without building a table.
WaitInput hot_key_input(KeyPair key) {
    WaitInput input = key_input(key);
    input.type = WaitInput::Type::hot_key;
    return input;
}

// Covers area, press and motion alike. A press or motion carries the default kind 1 and code 0
// too, though it belongs to no area, so code under test must go by the type before it reads these
// fields.
WaitInput pointer_input(WaitInput::Type type, int x_px, int y_px, std::uint8_t kind = 1,
                        std::uint8_t code = 0) {
    WaitInput input;
    input.type = type;
    input.pointer = PixelPoint{x_px, y_px};
    input.area_kind = kind;
    input.area_code = code;
    return input;
}

// The type is not set: the helper relies on a new WaitInput being a tick.
WaitInput tick_input(bool blink) {
    WaitInput input;
    input.blink = blink;
    return input;
}

// Every character gets the same scan code, so the typing tests hold only if the entry takes its
// text from the character. The cast keeps characters above 7Fh in the range 0 to 255.
WaitInput char_input(char c) {
    return key_input(KeyPair{static_cast<std::uint8_t>(c), 0x1E});
}

// ---------------------------------------------------------------- sorting

HotKeyTable designer_table() {
    // Zero-filled at the start, and slot 5 is never set: its {0, 0} is the terminator that cuts
    // off slot 6. Filling slot 5 would make Up a listed key and break the tests that use it as an
    // unlisted one.
    HotKeyTable table{};
    table[0] = tab_key;
    table[1] = escape_key;
    table[2] = home_key;
    table[3] = KeyPair{0x0D, scan::enter};
    table[4] = KeyPair{0, 0x81};
    // After the terminator: must never count.
    table[6] = up_key;
    return table;
}

// An entry with both a character and a scan code needs both to match, so Tab does not cover
// Shift+Tab. An entry whose character is 0 looks at the scan code alone, so Home is found with
// character 0, E0h or '7'. The empty pair {0, 0} never counts as listed, although the terminator
// looks the same.
TEST(HotKeys, MatchRules) {
    const HotKeyTable table = designer_table();
    struct Case {
        KeyPair key;
        bool listed;
    };
    const Case cases[] = {
        {tab_key, true},
        {KeyPair{0, scan::tab}, false},  // Shift+Tab: the character differs
        {escape_key, true},
        {KeyPair{0, scan::escape}, false},
        {home_key, true},
        {KeyPair{0xE0, scan::home}, true},  // a character-0 entry matches on the scan code
        {KeyPair{'7', scan::home}, true},
        {KeyPair{0x0D, scan::enter}, true},
        {KeyPair{0x0A, scan::enter}, false},
        {KeyPair{0, 0x81}, true},
        {up_key, false},  // listed only after the terminator
        {KeyPair{'a', 0x1E}, false},
        {KeyPair{0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << int(c.key.character) << "," << int(c.key.scan));
        EXPECT_EQ(hot_key_listed(&table, c.key), c.listed);
    }
    // A wait may have no table at all; then no key is listed.
    EXPECT_FALSE(hot_key_listed(nullptr, tab_key));
}

// The mirror image of the character-0 rule: with scan code 0 in the entry, the character alone
// decides and the key's place on the keyboard does not matter. The 'm' and 'M' entries are listed
// separately, and a key with scan code 32h but no character matches neither.
TEST(HotKeys, CharacterEntriesMatchTheCharacterFromWhicheverKey) {
    HotKeyTable table{};
    table[0] = tab_key;
    table[1] = KeyPair{'m', 0};  // a character listed with scan code 0
    table[2] = KeyPair{'M', 0};
    struct Case {
        KeyPair key;
        bool listed;
    };
    const Case cases[] = {
        {KeyPair{'m', 0x32}, true},  // where a US keyboard has it
        {KeyPair{'m', 0x27}, true},  // where a French one has it
        {KeyPair{'M', 0x32}, true}, {KeyPair{'n', 0x31}, false},
        {KeyPair{0, 0x32}, false},  // a key without that character
        {KeyPair{0, 0}, false},     {tab_key, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << int(c.key.character) << "," << int(c.key.scan));
        EXPECT_EQ(hot_key_listed(&table, c.key), c.listed);
    }
}

TEST(PointingAreas, EdgesIncludedFirstWins) {
    // The corners are (10, 20) and (30, 40) in pixels, and the last value is the code a hit
    // reports.
    const AreaRecord button{0, 10, 20, 30, 40, 0, 0x81};
    const AreaRecord overlapping{1, 0, 0, 639, 479, 0, 0x9D};
    // A null entry is passed over and does not end the list. The order matters, since the second
    // area covers the whole of the button: placed first, it would take every press meant for 81h.
    const AreaRecord* list[] = {nullptr, &button, &overlapping};
    const PointingAreaView view(list);
    struct Case {
        PixelPoint at;
        std::uint8_t code;  // 0: no area
    };
    // The point (30, 40) lies in both areas and gives the button's 81h; one pixel to the right,
    // (31, 40) is left to the large area and gives 9Dh. At x = 640 or x = -1 neither holds the
    // point.
    const Case cases[] = {
        {{10, 20}, 0x81}, {{30, 40}, 0x81}, {{10, 40}, 0x81},   {{30, 20}, 0x81}, {{9, 20}, 0x9D},
        {{31, 40}, 0x9D}, {{20, 41}, 0x9D}, {{639, 479}, 0x9D}, {{640, 0}, 0},    {{-1, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x_px << "," << c.at.y_px);
        const AreaRecord* hit = area_at(view, c.at);
        // Code 0 can stand for no hit here only because neither area uses it as its own code.
        EXPECT_EQ(hit ? hit->code : 0, c.code);
    }
}

TEST(ClassifyInput, EveryEventType) {
    const HotKeyTable table = designer_table();
    const AreaRecord button{0, 0, 0, 7, 7, 0, 0x85};
    const AreaRecord* list[] = {&button};
    // One object is reused for all the calls, so each accepted event has to overwrite the type
    // left by the one before.
    WaitInput input;

    // No event still gives the wait something to handle: a tick, with the blink flag passed
    // through from the fourth argument.
    ASSERT_TRUE(classify_input(InputEvent{InputEvent::Type::none}, &table, list, true, input));
    EXPECT_EQ(input.type, WaitInput::Type::tick);
    EXPECT_TRUE(input.blink);

    ASSERT_TRUE(
        classify_input(InputEvent{InputEvent::Type::key, tab_key}, &table, list, false, input));
    EXPECT_EQ(input.type, WaitInput::Type::hot_key);
    // Up stands in the table only behind the terminator, so it arrives as a plain key.
    ASSERT_TRUE(
        classify_input(InputEvent{InputEvent::Type::key, up_key}, &table, list, false, input));
    EXPECT_EQ(input.type, WaitInput::Type::key);

    // The area runs from (0, 0) to (7, 7) with its edges included: (7, 7) is the last pixel that
    // hits, and (8, 7) below is a press outside.
    ASSERT_TRUE(
        classify_input(InputEvent{InputEvent::Type::press, {}, 7, 7}, &table, list, false, input));
    EXPECT_EQ(input.type, WaitInput::Type::area);
    EXPECT_EQ(input.area_kind, 0);
    EXPECT_EQ(input.area_code, 0x85);
    ASSERT_TRUE(
        classify_input(InputEvent{InputEvent::Type::press, {}, 8, 7}, &table, list, false, input));
    EXPECT_EQ(input.type, WaitInput::Type::press);
    // Without the list handed over no press chooses an area.
    ASSERT_TRUE(
        classify_input(InputEvent{InputEvent::Type::press, {}, 1, 1}, &table, {}, false, input));
    EXPECT_EQ(input.type, WaitInput::Type::press);

    // The point (3, 4) lies inside the button, yet the input stays a motion: only a press is
    // turned into an area.
    ASSERT_TRUE(
        classify_input(InputEvent{InputEvent::Type::motion, {}, 3, 4}, &table, list, false, input));
    EXPECT_EQ(input.type, WaitInput::Type::motion);
    EXPECT_EQ(input.pointer.x_px, 3);
    EXPECT_EQ(input.pointer.y_px, 4);
    // False means that the event gives the wait nothing to act on, so the caller has to go on
    // waiting and must not use `input`.
    EXPECT_FALSE(classify_input(InputEvent{InputEvent::Type::release, {}, 1, 1}, &table, list,
                                false, input));
}

TEST(ReadKeyOutcome, WholeTable) {
    // The pointer's present place, passed in because a key carries none; the key rows expect it
    // back, while pointer inputs report their own point.
    const PixelPoint now{5, 6};
    struct Case {
        WaitInput input;
        bool ends;
        int kind;
        int character;
        int code;
        PixelPoint pointer;
    };
    // A tick gives no outcome, so the wait goes on. The press and motion rows carry area kind 1
    // from the helper's default and still expect kind 2, which shows that the input's type
    // decides. Listed and unlisted keys both come out as kind 0, with character and scan code.
    const Case cases[] = {
        {tick_input(true), false, 0, 0, 0, {}},
        {tick_input(false), false, 0, 0, 0, {}},
        {key_input(KeyPair{'a', 0x1E}), true, 0, 'a', 0x1E, now},
        {hot_key_input(escape_key), true, 0, 0x1B, scan::escape, now},
        {pointer_input(WaitInput::Type::area, 100, 200, 1, 0x9D), true, 1, 0, 0x9D, {100, 200}},
        {pointer_input(WaitInput::Type::press, 1, 2), true, 2, 0, 0, {1, 2}},
        {pointer_input(WaitInput::Type::motion, 3, 4), true, 2, 0, 0, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input type " << int(c.input.type));
        const auto outcome = read_key_outcome(c.input, now);
        ASSERT_EQ(outcome.has_value(), c.ends);
        // For a tick the missing outcome was the expected result, and there is nothing to read
        // from it.
        if (!outcome) continue;
        EXPECT_EQ(static_cast<int>(outcome->kind), c.kind);
        EXPECT_EQ(outcome->character, c.character);
        EXPECT_EQ(outcome->code, c.code);
        EXPECT_EQ(outcome->pointer.x_px, c.pointer.x_px);
        EXPECT_EQ(outcome->pointer.y_px, c.pointer.y_px);
    }
}

// ------------------------------------------------------------ line entry

TEST(LineEntry, EditKeys) {
    struct Case {
        const char* name;
        std::string start;
        int capacity;
        std::vector<WaitInput> inputs;
        std::string text;
        int cursor;
    };
    // A new entry has its cursor behind the text and inserts. Overwriting replaces characters and
    // appends at the end, within the capacity: "AB" with capacity 3 takes C and refuses D. A full
    // entry refuses an insert and leaves the cursor where it was, but can still be overwritten.
    // Backspace in the middle of "ABC", with the cursor at 2, removes B and leaves the cursor at
    // 1.
    const std::vector<Case> cases = {
        {"types at the end", "AB", 8, {char_input('C')}, "ABC", 3},
        {"left then insert", "AB", 8, {key_input(left_key), char_input('X')}, "AXB", 2},
        {"left stops at 0",
         "AB",
         8,
         {key_input(left_key), key_input(left_key), key_input(left_key)},
         "AB",
         0},
        {"right stops at the end", "AB", 8, {key_input(right_key)}, "AB", 2},
        {"home inserts in front", "AB", 8, {key_input(home_key), char_input('Z')}, "ZAB", 1},
        {"end after home", "AB", 8, {key_input(home_key), key_input(end_key)}, "AB", 2},
        {"backspace", "ABC", 8, {key_input(backspace_key)}, "AB", 2},
        {"backspace in the middle",
         "ABC",
         8,
         {key_input(left_key), key_input(backspace_key)},
         "AC",
         1},
        {"backspace at 0", "ABC", 8, {key_input(home_key), key_input(backspace_key)}, "ABC", 0},
        {"delete at the cursor", "ABC", 8, {key_input(home_key), key_input(delete_key)}, "BC", 0},
        {"delete at the end", "ABC", 8, {key_input(delete_key)}, "ABC", 3},
        {"overwrite",
         "ABC",
         8,
         {key_input(home_key), key_input(insert_key), char_input('x'), char_input('y')},
         "xyC",
         2},
        {"overwrite past the end appends",
         "AB",
         3,
         {key_input(insert_key), char_input('C'), char_input('D')},
         "ABC",
         3},
        {"insert again after overwrite",
         "AB",
         8,
         {key_input(insert_key), key_input(insert_key), key_input(home_key), char_input('x')},
         "xAB",
         1},
        {"full entry refuses insert", "ABCD", 4, {key_input(home_key), char_input('x')}, "ABCD", 0},
        {"full entry still overwrites",
         "ABCD",
         4,
         {key_input(home_key), key_input(insert_key), char_input('x')},
         "xBCD",
         1},
        {"capacity 0 takes nothing", "", 0, {char_input('a')}, "", 0},
        {"long text is cut", "ABCDEFGHIJ", 8, {}, "ABCDEFGH", 8},
        {"space and high characters",
         "",
         8,
         {key_input({0x20, 0x39}), key_input({0xFE, 0}), key_input({0x82, 0})},
         " \xFE\x82",
         3},
        {"control and FFh characters are no text",
         "",
         8,
         {key_input({0x01, 0x1E}), key_input({0xFF, 0})},
         "",
         0},
        {"unknown extended keys do nothing",
         "AB",
         8,
         {key_input(up_key), key_input(page_down_key)},
         "AB",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineEntry entry(c.start, c.capacity);
        // Editing keys must never end the wait, including those with no effect, such as Left at 0
        // or typing into a full entry.
        for (const WaitInput& input : c.inputs) EXPECT_FALSE(entry.apply(input).ended);
        EXPECT_EQ(entry.text(), c.text);
        EXPECT_EQ(entry.cursor(), c.cursor);
    }
}

// A long run of mixed inputs looks for combinations that the table above does not list. The limits
// are checked after each input, so a failure stops at the input that caused it.
TEST(LineEntry, NeverPastCapacityNorCursorOutOfText) {
    const WaitInput moves[] = {
        key_input(left_key),   key_input(right_key),     key_input(home_key),
        key_input(end_key),    key_input(backspace_key), key_input(delete_key),
        key_input(insert_key), char_input('q'),          char_input('w')};
    for (int capacity : {0, 1, 2, 8, 20}) {
        LineEntry entry("", capacity);
        // The seed depends on the capacity alone, so a failing run can be repeated exactly.
        std::uint32_t seed = 12345u + static_cast<std::uint32_t>(capacity);
        for (int i = 0; i < 2000; ++i) {
            // Unsigned arithmetic wraps at 32 bits by definition, so overflow is harmless here.
            // The pick uses the upper half of the seed because the low bits of such a generator
            // repeat in short cycles.
            seed = seed * 1103515245u + 12345u;
            // Typing is weighted up so that the entry is often full.
            const std::uint32_t pick = (seed >> 16) % 14;
            // Picks 0 to 8 index the nine moves and 9 to 13 type 'z'. With the two letters among
            // the moves, 7 of the 14 picks type. The 9 and the 14 have to change along with the
            // number of moves, or the index leaves the array.
            entry.apply(pick >= 9 ? char_input('z') : moves[pick]);
            ASSERT_LE(static_cast<int>(entry.text().size()), capacity);
            ASSERT_GE(entry.cursor(), 0);
            ASSERT_LE(entry.cursor(), static_cast<int>(entry.text().size()));
        }
    }
}

TEST(LineEntry, EndingInputsAndHotKeysWin) {
    struct Case {
        const char* name;
        WaitInput input;
        int code;
    };
    // The code is the scan code for a key and the area's code for an area. Enter, Tab and Escape
    // end the entry without being listed; the other keys here end it because they are listed, and
    // then lose their editing meaning: Home leaves the cursor at 2 and Backspace removes nothing.
    const Case cases[] = {
        {"Enter", key_input(enter_key), scan::enter},
        {"Tab", key_input(tab_key), scan::tab},
        {"Escape", key_input(escape_key), scan::escape},
        {"listed Home ends instead of moving", hot_key_input(home_key), scan::home},
        {"listed Up", hot_key_input(up_key), scan::up},
        {"listed printable key ends instead of typing", hot_key_input(KeyPair{'a', 0x1E}), 0x1E},
        {"listed Backspace does not edit", hot_key_input(backspace_key), scan::backspace},
        {"entry field area", pointer_input(WaitInput::Type::area, 5, 5, 1, 0xFF), 0xFF},
        {"button area", pointer_input(WaitInput::Type::area, 5, 5, 0, 0x81), 0x81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineEntry entry("AB", 8);
        const Step step = entry.apply(c.input);
        EXPECT_TRUE(step.ended);
        EXPECT_EQ(step.code, c.code);
        EXPECT_EQ(entry.text(), "AB");
        EXPECT_EQ(entry.cursor(), 2);
        EXPECT_FALSE(entry.cursor_shown());  // the ended entry shows no cursor
        // An ended entry is inert: a later character neither ends it again nor changes the text,
        // so the caller can read the result afterwards.
        EXPECT_FALSE(entry.apply(char_input('x')).ended);
        EXPECT_EQ(entry.text(), "AB");
    }
}

// Only a hit on an area ends an entry; a press or motion outside the areas is let pass.
TEST(LineEntry, PointerElsewhereNeitherEndsNorEdits) {
    LineEntry entry("AB", 8);
    EXPECT_FALSE(entry.apply(pointer_input(WaitInput::Type::press, 1, 1)).ended);
    EXPECT_FALSE(entry.apply(pointer_input(WaitInput::Type::motion, 1, 1)).ended);
    EXPECT_EQ(entry.text(), "AB");
}

TEST(LineEntry, CursorBlinksOnlyOnBlinkTicksAndKeysShowIt) {
    LineEntry entry("AB", 8);
    // The cursor is visible from the start, before any tick. The steps below depend on each other,
    // since each starts from the state the last one left.
    EXPECT_TRUE(entry.cursor_shown());
    // A tick without the blink flag leaves the cursor alone and asks for no redraw.
    EXPECT_FALSE(entry.apply(tick_input(false)).changed);
    EXPECT_TRUE(entry.cursor_shown());
    EXPECT_TRUE(entry.apply(tick_input(true)).changed);
    EXPECT_FALSE(entry.cursor_shown());
    // Even a key that changes nothing else shows the cursor again.
    EXPECT_TRUE(entry.apply(key_input(right_key)).changed);
    EXPECT_TRUE(entry.cursor_shown());
    // The cursor is already shown and already at the end, so the same key now reports no change:
    // `changed` tells whether there is something to redraw, not whether a key came.
    EXPECT_FALSE(entry.apply(key_input(right_key)).changed);
    // Hides the cursor again, so that the next blink tick is seen to bring it back without a key.
    entry.apply(tick_input(true));
    EXPECT_TRUE(entry.apply(tick_input(true)).changed);
    EXPECT_TRUE(entry.cursor_shown());
}

// -------------------------------------------------------------- button bar

TEST(BarGeometry, PlacesAndCount) {
    // The first two values are the row and column of the first button, then the buttons in a row
    // and their number. The last value is the column step, and the buttons come out two columns
    // narrower: 22 gives 20. Rows step by the fifth value plus one, so 2 gives rows 4, 7, 10 and
    // 13.
    const ButtonBar menu{4, 6, 1, 4, 2, 22};
    const int menu_rows[] = {4, 7, 10, 13};
    for (int i = 0; i < 4; ++i) {
        const BarButtonPlace place = bar_button_place(menu, i);
        EXPECT_EQ(place.row, menu_rows[i]);
        EXPECT_EQ(place.col, 6);
        EXPECT_EQ(place.width_cols, 20);
    }
    const ButtonBar bottom{58, 40, 4, 4, 2, 10};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bar_button_place(bottom, i).row, 58);
        EXPECT_EQ(bar_button_place(bottom, i).col, 40 + 10 * i);
        EXPECT_EQ(bar_button_place(bottom, i).width_cols, 8);
    }
    const ButtonBar grid{2, 10, 3, 5, 1, 12};  // two rows: 3 buttons, then 2
    // Button 4 is in the second row, second place: 4 / 3 = 1 and 4 % 3 = 1. That gives row 2 + 1 *
    // 2 = 4 and column 10 + 1 * 12 = 22.
    EXPECT_EQ(bar_button_place(grid, 4).row, 4);
    EXPECT_EQ(bar_button_place(grid, 4).col, 22);

    EXPECT_EQ(bar_button_count(ButtonBar{4, 6, 1, 0, 2, 23}), 1);  // count 0 counts as per_row
    EXPECT_EQ(bar_button_count(ButtonBar{58, 40, 3, 0, 2, 10}), 3);
    EXPECT_EQ(bar_button_count(bottom), 4);
}

// A pointer cell is larger than the button drawn in it and takes in the gap after it, so that no
// place inside the bar falls between buttons. Button 0 is drawn on columns 40 to 47 but also
// answers at 49; column 50 starts button 1. Three rows, 58 to 60, belong to the bar.
TEST(BarGeometry, PointerCellsTileTheBar) {
    const ButtonBar bottom{58, 40, 4, 4, 2, 10};
    struct Case {
        int row, col;
        int button;  // -1: none
    };
    const Case cases[] = {
        {58, 40, 0},  {58, 49, 0},  {58, 50, 1},  {60, 79, 3},
        {61, 40, -1}, {57, 45, -1}, {58, 39, -1}, {58, 80, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        const auto at = bar_button_at(bottom, c.row, c.col);
        EXPECT_EQ(at ? *at : -1, c.button);
    }
    const ButtonBar grid{2, 10, 3, 5, 1, 12};
    EXPECT_EQ(bar_button_at(grid, 4, 22).value_or(-1), 4);
    // Row 4, column 34 works out as index 5, a place in the grid's shape but past its count of 5.
    EXPECT_FALSE(bar_button_at(grid, 4, 34).has_value());  // the missing sixth place
}

TEST(BarNavigation, WholeTables) {
    struct Shape {
        const char* name;
        int count;
        int per_row;
        // For each index: left, right, up, down.
        std::vector<std::array<int, 4>> moves;
    };
    // Left and right step through all buttons in reading order and wrap, also across rows. Up and
    // down stay in the column and wrap there. In the grid, button 2 has nothing below it, so both
    // return it to itself, while 0 and 3 lead to each other. A single row therefore ignores up and
    // down, and in a single column they equal left and right.
    const std::vector<Shape> shapes = {
        {"one button", 1, 1, {{0, 0, 0, 0}}},
        {"one row of four", 4, 4, {{3, 1, 0, 0}, {0, 2, 1, 1}, {1, 3, 2, 2}, {2, 0, 3, 3}}},
        {"menu column of four", 4, 1, {{3, 1, 3, 1}, {0, 2, 0, 2}, {1, 3, 1, 3}, {2, 0, 2, 0}}},
        {"grid of five, three a row",
         5,
         3,
         {{4, 1, 3, 3}, {0, 2, 4, 4}, {1, 3, 2, 2}, {2, 4, 0, 0}, {3, 0, 1, 1}}},
    };
    // The order has to match the columns of the tables above, as `m` indexes both.
    const BarMove order[] = {BarMove::left, BarMove::right, BarMove::up, BarMove::down};
    for (const Shape& shape : shapes) {
        for (int i = 0; i < shape.count; ++i)
            for (int m = 0; m < 4; ++m) {
                SCOPED_TRACE(testing::Message() << shape.name << " index " << i << " move " << m);
                EXPECT_EQ(bar_move(i, shape.count, shape.per_row, order[m]),
                          shape.moves[static_cast<std::size_t>(i)][static_cast<std::size_t>(m)]);
            }
    }
}

// The focus is counted from 1. A number outside 1 to 4 falls back to the first button and is not
// moved to the nearest one: 5 gives 1, not 4.
TEST(BarSelection, StartFocus) {
    const ButtonBar bar{58, 40, 4, 4, 2, 10};
    for (const auto& [asked, got] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {3, 3}, {4, 4}, {5, 1}, {-2, 1}}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(BarSelection(bar, asked).focused(), got);
    }
}

TEST(BarSelection, EndingsAndEvents) {
    const ButtonBar bar{58, 40, 4, 4, 2, 10};
    // Pixels inside the third button: column 62 is (62 - 40) / 10 = 2 counted from 0, so button 3,
    // and y = 467 is in row 58.
    const int third_x = (60 + 2) * 8, bar_y = 58 * 8 + 3;
    struct Case {
        const char* name;
        std::vector<WaitInput> inputs;
        Event event;
    };
    // Each selection starts on button 2, which is why endings that do not touch the focus report
    // index 2. From there Left goes to 1 and then wraps to 4. A listed Enter reports key_or_area,
    // not focused_button, so the caller can tell a key from its table from a choice of the focused
    // button.
    const std::vector<Case> cases = {
        {"Enter chooses the focused button",
         {key_input(right_key), key_input(enter_key)},
         {EventKind::focused_button, scan::enter, 3}},
        {"Left wraps to the last",
         {key_input(left_key), key_input(left_key), key_input(enter_key)},
         {EventKind::focused_button, scan::enter, 4}},
        {"hot key", {hot_key_input(escape_key)}, {EventKind::key_or_area, scan::escape, 2}},
        {"a listed Enter is a hot key",
         {hot_key_input(enter_key)},
         {EventKind::key_or_area, scan::enter, 2}},
        {"button area focuses its button",
         {pointer_input(WaitInput::Type::area, third_x, bar_y, 0, 0x83)},
         {EventKind::button_area, 0x83, 3}},
        {"plain area",
         {pointer_input(WaitInput::Type::area, 8, 8, 1, 0xFF)},
         {EventKind::key_or_area, 0xFF, 2}},
        {"press outside every area",
         {pointer_input(WaitInput::Type::press, 8, 8)},
         {EventKind::outside, 0, 2}},
        {"motion moves the focus",
         {pointer_input(WaitInput::Type::motion, third_x + 8, bar_y + 8), key_input(enter_key)},
         {EventKind::focused_button, scan::enter, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarSelection selection(bar, 2);
        Step step;
        for (const WaitInput& input : c.inputs) {
            // Only the last input of a case may end the selection; an earlier ending would make
            // the remaining inputs meaningless.
            ASSERT_FALSE(selection.ended());
            step = selection.apply(input);
        }
        ASSERT_TRUE(step.ended);
        EXPECT_TRUE(step.changed);  // the highlight goes
        EXPECT_FALSE(selection.highlighted().has_value());
        EXPECT_EQ(selection.event().kind, c.event.kind);
        EXPECT_EQ(selection.event().code, c.event.code);
        EXPECT_EQ(selection.event().index, c.event.index);
        // The event and the selection must agree on the button after the end too, since both count
        // from 1.
        EXPECT_EQ(selection.focused(), c.event.index);
    }
}

TEST(BarSelection, AHotKeyEndingTheWaitIsReportedAsTheKeyboardSentIt) {
    BarSelection selection(ButtonBar{58, 40, 4, 4, 2, 10}, 1);
    // The code holds only the scan code, 27h, which says where the key is and not which character
    // it gave. For entries listed by character the caller needs the whole pair, so the event
    // carries it as well.
    const Step step = selection.apply(hot_key_input(KeyPair{'m', 0x27}));
    ASSERT_TRUE(step.ended);
    EXPECT_EQ(selection.event().kind, EventKind::key_or_area);
    EXPECT_EQ(selection.event().code, 0x27);
    EXPECT_EQ(selection.event().key, (KeyPair{'m', 0x27}));
    // Anything else ends with no key.
    BarSelection chosen(ButtonBar{58, 40, 4, 4, 2, 10}, 1);
    ASSERT_TRUE(chosen.apply(key_input(enter_key)).ended);
    EXPECT_EQ(chosen.event().key, (KeyPair{}));
}

TEST(BarSelection, IgnoredInputsKeepTheHighlight) {
    BarSelection selection(ButtonBar{58, 40, 4, 4, 2, 10}, 2);
    // Up is ignored here because the bar is a single row, and the motion because (0, 0) lies
    // outside the bar. An unlisted Tab does nothing, unlike in a line entry or a list, where it
    // ends the wait.
    for (const WaitInput& input :
         {tick_input(true), key_input(up_key), key_input(KeyPair{'a', 0x1E}),
          key_input(tab_key),  // Tab is the table's business
          pointer_input(WaitInput::Type::motion, 0, 0)}) {
        const Step step = selection.apply(input);
        EXPECT_FALSE(step.ended);
        EXPECT_FALSE(step.changed);
    }
    // highlighted() counts from 0 and focused() from 1, so button 2 shows as 1.
    EXPECT_EQ(selection.highlighted().value_or(-1), 1);
}

// -------------------------------------------------------------------- list

TEST(ListNames, ReadInPlaceWithinTheBlock) {
    struct Case {
        std::string block;
        std::vector<std::string> names;
    };
    // The lengths are given because a string built from the bare literal would stop at the first
    // zero byte. A zero ends a name and does not separate two: the one at the end adds no empty
    // name, while two at the start give two empty ones. A last name without a zero ends with the
    // block, and nothing may be read beyond it.
    const std::vector<Case> cases = {
        {std::string("DEMO\0CITY\0", 10), {"DEMO", "CITY"}},
        {std::string("DEMO\0CITY", 9), {"DEMO", "CITY"}},
        {std::string("\0\0A\0", 4), {"", "", "A"}},
        {"", {}},
        {std::string("X", 1), {"X"}},
    };
    for (const Case& c : cases) {
        const auto names = list_names(std::span<const char>(c.block.data(), c.block.size()));
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(names.size(), c.names.size());
        for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], c.names[i]);
    }
}

TEST(ListWidget, MovementAndScrollClamping) {
    // Rows 2 to 8 with both ends included: 8 - 2 + 1 = 7.
    const ListPlace place{2, 10, 8, 30};  // seven rows
    struct Case {
        const char* name;
        int count;
        std::vector<KeyPair> keys;
        int current;
        int top;
    };
    // With 500 entries and 7 rows the largest top is 493. Down scrolls only when it has to: the
    // seventh press reaches entry 7 and moves the top to 1. A page moves entry and top by 7
    // together: from entry 1, page down gives 8 and top 7; from the end, page up gives 492 and top
    // 486. Near the ends both are clamped. An empty list keeps -1 as its current entry.
    const std::vector<Case> cases = {
        {"empty list stays empty", 0, {down_key, end_key, page_down_key, up_key}, -1, 0},
        {"single entry", 1, {down_key, page_down_key, end_key, up_key}, 0, 0},
        {"down within the window", 500, {down_key, down_key}, 2, 0},
        {"down past the window scrolls one",
         500,
         {down_key, down_key, down_key, down_key, down_key, down_key, down_key},
         7,
         1},
        {"up at the first entry stays", 500, {up_key, up_key}, 0, 0},
        {"end", 500, {end_key}, 499, 493},
        {"down at the end stays", 500, {end_key, down_key}, 499, 493},
        {"home after end", 500, {end_key, home_key}, 0, 0},
        {"page down moves a window", 500, {down_key, page_down_key}, 8, 7},
        {"page down near the end clamps", 500, {end_key, up_key, up_key, page_down_key}, 499, 493},
        {"page up clamps at 0", 500, {down_key, down_key, page_up_key}, 0, 0},
        {"page up from the end", 500, {end_key, page_up_key}, 492, 486},
        {"short list: page down to its last", 5, {page_down_key}, 4, 0},
        {"short list: end", 5, {end_key}, 4, 0},
        {"up scrolls back", 500, {end_key, page_up_key, home_key, down_key}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListWidget list(c.count, place);
        EXPECT_EQ(list.visible_rows(), 7);
        for (KeyPair key : c.keys) {
            EXPECT_FALSE(list.apply(key_input(key)).ended);
            // Checked after each key, not only at the end, so that a window that is wrong for one
            // step in between is caught as well. An empty list has no current entry to keep in
            // view.
            ASSERT_GE(list.top(), 0);
            ASSERT_LE(list.top(), list.max_top());
            if (c.count > 0) {
                ASSERT_GE(list.current(), list.top());
                ASSERT_LT(list.current(), list.top() + list.visible_rows());
            }
        }
        EXPECT_EQ(list.current(), c.current);
        EXPECT_EQ(list.top(), c.top);
    }
}

// Enter, Tab and Escape end a list without being listed, and a listed key or an area ends it with
// its own code. An empty list must end too, or the user could not leave it; its current entry is
// still -1, which the caller has to check before using it as an index, even after Enter.
TEST(ListWidget, Endings) {
    const ListPlace place{2, 10, 8, 30};
    struct Case {
        const char* name;
        int count;
        WaitInput input;
        int code;
    };
    const Case cases[] = {
        {"Enter", 3, key_input(enter_key), scan::enter},
        {"Escape", 3, key_input(escape_key), scan::escape},
        {"Tab", 3, key_input(tab_key), scan::tab},
        {"listed Home ends instead of moving", 3, hot_key_input(home_key), scan::home},
        {"area", 3, pointer_input(WaitInput::Type::area, 0, 0, 0, 0x85), 0x85},
        {"empty list ends too", 0, key_input(escape_key), scan::escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListWidget list(c.count, place);
        const Step step = list.apply(c.input);
        EXPECT_TRUE(step.ended);
        EXPECT_EQ(step.code, c.code);
        EXPECT_EQ(list.current(), c.count > 0 ? 0 : -1);
    }
}

TEST(ListWidget, PressHighlightsSecondPressChooses) {
    const ListPlace place{2, 10, 8, 30};
    ListWidget list(4, place);
    // Aims three pixels into the 8 x 8 cell. With the list's first row at 2, row r is entry r - 2
    // while the list is not scrolled.
    const auto press_row = [&](int row, int col = 12) {
        return list.apply(pointer_input(WaitInput::Type::press, col * 8 + 3, row * 8 + 3));
    };
    EXPECT_FALSE(press_row(2).ended);  // the highlighted entry needs a second press too
    EXPECT_EQ(list.current(), 0);
    EXPECT_FALSE(press_row(4).ended);
    EXPECT_EQ(list.current(), 2);
    // Row 7 is within the place but would be entry 5 of a list of 4. A press that hits no entry
    // leaves the highlight alone.
    EXPECT_FALSE(press_row(7).ended);      // below the last entry
    EXPECT_FALSE(press_row(3, 31).ended);  // right of the rows
    EXPECT_EQ(list.current(), 2);
    // A key in between takes back the first press.
    EXPECT_FALSE(list.apply(key_input(down_key)).ended);
    // Down has already highlighted entry 3, the one in row 5. The press on it still counts as a
    // first one, because a highlight set by a key does not stand for a press.
    EXPECT_FALSE(press_row(5).ended);
    EXPECT_EQ(list.current(), 3);
    const Step chosen = press_row(5);
    EXPECT_TRUE(chosen.ended);
    // The second press reports Enter's code, so the caller handles both ways of choosing alike.
    EXPECT_EQ(chosen.code, scan::enter);
    EXPECT_EQ(list.current(), 3);
}

TEST(ListWidget, PressOnAScrolledList) {
    ListWidget list(500, ListPlace{2, 10, 8, 30});
    list.apply(key_input(end_key));
    // The first and last cells of the place, both inside it: after End the window shows entries
    // 493 to 499.
    EXPECT_EQ(list.entry_at(2, 10).value_or(-1), 493);
    EXPECT_EQ(list.entry_at(8, 30).value_or(-1), 499);
    // Pixel (96, 24) is column 12, row 3: the second visible row, so entry 493 + 1. The top stays,
    // since a pressed entry is already in view.
    list.apply(pointer_input(WaitInput::Type::press, 12 * 8, 3 * 8));
    EXPECT_EQ(list.current(), 494);
    EXPECT_EQ(list.top(), 493);
}

}  // namespace
}  // namespace vod
