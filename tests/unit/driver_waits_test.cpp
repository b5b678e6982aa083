// The driver's waits end to end: a scripted backend feeds input, the screen
// is read back from the framebuffer as text, and the codes, events and
// presents are those the screens rely on.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver/screen_text.hpp"
#include "driver/style.hpp"
#include "fake_backend.hpp"
#include "test_keys.hpp"

namespace vod {
namespace {

using testing_support::FakeBackend;
using testing_support::InputUsedUp;

using namespace test_keys;

// Every character its own two-colour glyph (space blank), none the inverse
// of another, so the screen reads back without doubt.
Font test_font() {
    // The first byte of a glyph is its character code, so no two of them are equal. The second is
    // 0x18 in each, where an inverted glyph would have 0xE7, so a highlighted cell cannot be taken
    // for another character.
    Font font;
    for (int c = 0; c < 256; ++c)
        if (c != ' ')
            font.set_glyph(static_cast<std::uint8_t>(c),
                           Glyph{static_cast<std::uint8_t>(c), 0x18, 0, 0, 0, 0, 0, 0x81});
    return font;
}

// Scans all 64 pixels of the cell, so a colour is found whatever character stands there;
// paper_colour reads a single pixel and relies on the shape of the test glyphs.
std::set<std::uint8_t> cell_colours(const Framebuffer& fb, int row, int col) {
    std::set<std::uint8_t> colours;
    for (int y = row * 8; y < row * 8 + 8; ++y)
        for (int x = col * 8; x < col * 8 + 8; ++x) colours.insert(fb.pixel(x, y));
    return colours;
}

// Line 3 of every test glyph is blank, so its first pixel shows the paper.
std::uint8_t paper_colour(const Framebuffer& fb, int row, int col) {
    return fb.pixel(col * 8, row * 8 + 3);
}

// Turns the whole screen into text, then cuts one stretch out of a row. The row index is not
// checked. A length past the end of the row is shortened by substr, but a column past it throws.
std::string screen_at(const Driver& driver, int row, int col, int length) {
    return read_screen_text(driver.screen_view())[static_cast<std::size_t>(row)].substr(
        static_cast<std::size_t>(col), static_cast<std::size_t>(length));
}

// Pixel centre of a cell.
int centre_px(int cell) {
    // Cell 62 gives 62 * 8 + 4 = 500, between the third area's edges at 480 and 560. Cells are 8
    // pixels square, so the same sum serves rows and columns.
    return cell * 8 + 4;
}

// The aliases further down give each group of tests its own suite name for this one class. A new
// object is built for each test, so queue, counters and screen start afresh. The backend is
// declared before the driver because members are initialised in that order and the driver is built
// on it.
struct Fixture : ::testing::Test {
    FakeBackend backend;
    Driver driver{backend, test_font()};
    // The braces zero the table, and a zeroed pair lists no key. The driver is given its address,
    // so a test can change a slot after the constructor has run and the next wait sees it.
    HotKeyTable hot_keys{};
    // A bottom bar of four buttons at row 58 from column 40, their areas
    // registered as the screen layer does, and an entry field's plain area.
    AreaRecord areas[5] = {
        {0, 40 * 8, 58 * 8, 50 * 8, 60 * 8, 0, 0x82},
        {0, 50 * 8, 58 * 8, 60 * 8, 60 * 8, 0, 0x83},
        {0, 60 * 8, 58 * 8, 70 * 8, 60 * 8, 0, 0x81},
        {0, 70 * 8, 58 * 8, 80 * 8, 60 * 8, 0, 0x84},
        {1, 23 * 8 - 1, 30 * 8 - 2, 32 * 8 + 1, 31 * 8 + 1, 0, 0xFF},
    };
    // These are addresses inside this same object, so a copied Fixture would still point at the
    // original's areas. The area codes do not follow the button order: the third button has 0x81,
    // the first 0x82.
    const AreaRecord* area_list[5] = {&areas[0], &areas[1], &areas[2], &areas[3], &areas[4]};
    // Describes the same four buttons as the captions drawn in the constructor and the first four
    // areas. Keep the three in step: the tests press by pixel, look for the highlight by cell and
    // expect button numbers counted from 1.
    const ButtonBar bar{58, 40, 4, 4, 2, 10};

    Fixture() {
        hot_keys[0] = tab_key;
        hot_keys[1] = escape_key;
        driver.set_hot_key_table(&hot_keys);
        driver.set_pointing_areas(area_list, true);
        const char* captions[] = {" Derive ", " Search ", "Continue", "  Quit  "};
        // The buttons start at columns 40, 50, 60 and 70. Each caption is already padded to the
        // eight characters passed as its width.
        for (int i = 0; i < 4; ++i) driver.draw_button(58, 40 + 10 * i, captions[i], 8);
    }
};

using LineEntryWait = Fixture;

TEST_F(LineEntryWait, TypedTextReadsBackFromTheScreen) {
    std::string text = "AB";
    // The entry starts with the cursor behind "AB". C makes it "ABC", two Lefts put the cursor
    // before B, X is inserted there to give "AXBC", and End moves the cursor without changing the
    // text.
    backend.type("C").key(left_key, 2).type("X").key(end_key).key(enter_key);
    bool cursor_seen = false;
    // One input taken means that C has been handled and the next key has not. The text then fills
    // columns 23 to 25, so the cursor is expected at 23 + 3 = 26.
    backend.on_present = [&](const ScreenView& view, int taken) {
        // After "C" the cursor stands behind it, in its own colours.
        if (taken == 1)
            cursor_seen = paper_colour(*view.framebuffer, 30, 26) == style::cursor_background;
    };
    const EntryResult result = driver.line_entry(30, 23, 31, text);
    EXPECT_EQ(text, "AXBC");
    EXPECT_EQ(result.length, 4);
    EXPECT_EQ(result.code, scan::enter);
    EXPECT_TRUE(cursor_seen);
    EXPECT_EQ(screen_at(driver, 30, 23, 10), "AXBC      ");
    // Ended: no cursor left in the field.
    for (int col = 23; col <= 31; ++col)
        EXPECT_EQ(paper_colour(driver.framebuffer(), 30, col), style::entry_background) << col;
}

// Closing the window in a wait: the Escape key where the screen has work
// to lose and no close came as one since the last input, else the end of
// the run with status 0.
TEST_F(LineEntryWait, ClosingTheWindowAsksOnlyWithWorkToLose) {
    // The typed text goes in before the close, so one table covers both what the screen declares
    // through its CloseAnswer and what the user has edited since.
    struct Case {
        const char* name;
        CloseAnswer answer;
        const char* typed;  // before the close
        bool asks;
    };
    const Case cases[] = {
        {"nothing to lose", CloseAnswer::ends_run, "", false},
        {"nothing to lose, typed", CloseAnswer::ends_run, "X", false},
        {"changes pending", CloseAnswer::asks_as_escape, "", true},
        {"empty form, nothing typed", CloseAnswer::asks_when_entry_edited, "", false},
        {"empty form, typed", CloseAnswer::asks_when_entry_edited, "X", true},
    };
    // Each case gets its own backend and driver, because a driver remembers an earlier close and a
    // second one in a row would end the run whatever the answer set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBackend fresh;
        Driver d{fresh, test_font()};
        d.set_hot_key_table(&hot_keys);
        d.set_close_answer(c.answer);
        fresh.type(c.typed).close();
        std::string text = "AB";
        // When the close is turned into Escape, the wait returns normally and the typed text is
        // still handed back: "AB" and "X" give "ABX".
        if (c.asks) {
            const EntryResult result = d.line_entry(30, 23, 31, text);
            EXPECT_EQ(result.code, scan::escape);
            EXPECT_EQ(text, std::string("AB") + c.typed);
        } else {
            // The exception is caught by hand so that its status can be checked. If the wait
            // returns instead, ADD_FAILURE reports it; another exception, such as InputUsedUp, is
            // not caught here and fails the test too.
            try {
                (void)d.line_entry(30, 23, 31, text);
                ADD_FAILURE() << "the close did not end the run";
            } catch (const RunEnded& ended) {
                EXPECT_EQ(ended.status, 0);
            }
        }
    }
}

TEST_F(LineEntryWait, ASecondCloseEndsTheRunUnlessInputCameBetween) {
    driver.set_close_answer(CloseAnswer::asks_as_escape);
    std::string text;
    // The first close asks; input after it makes the next close ask again.
    backend.close().type("Y").close();
    // The first wait ends on the first close and leaves the rest of the queue alone. The second
    // wait takes Y, which makes the following close count as a first one again, so it also ends
    // with Escape.
    EXPECT_EQ(driver.line_entry(30, 23, 31, text).code, scan::escape);
    EXPECT_EQ(driver.line_entry(30, 23, 31, text).code, scan::escape);
    EXPECT_EQ(text, "Y");
    // Closed again at once, in the question's wait: the run ends.
    backend.close();
    try {
        (void)driver.line_entry(30, 23, 31, text);
        ADD_FAILURE() << "the second close did not end the run";
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.status, 0);
    }
}

TEST_F(LineEntryWait, FullFieldTakesNoMore) {
    std::string text = "ABCDEFGH";
    // Z is typed at the end and Y in the middle, one place back. Both are refused, so an insertion
    // does not push the last character out. The field spans nine cells, yet eight characters fill
    // it and column 31 stays blank.
    backend.type("Z").key(left_key).type("Y").key(tab_key);
    const EntryResult result = driver.line_entry(30, 23, 31, text);
    EXPECT_EQ(text, "ABCDEFGH");
    EXPECT_EQ(result.code, scan::tab);
    EXPECT_EQ(screen_at(driver, 30, 23, 9), "ABCDEFGH ");
}

TEST_F(LineEntryWait, HotKeysAreReadInPlace) {
    std::string text = "AB";
    // Up is no key of the entry; listed after the table was handed over,
    // it ends the entry all the same.
    hot_keys[2] = up_key;
    backend.key(up_key);
    EXPECT_EQ(driver.line_entry(30, 23, 31, text).code, scan::up);
    // With the slot zeroed, the same Up key no longer ends the entry. Home then puts the cursor in
    // front and Z makes "AB" into "ZAB", before Escape, still listed in slot 1, ends the wait.
    hot_keys[2] = KeyPair{};
    backend.key(up_key).key(home_key).type("Z").key(escape_key);
    EXPECT_EQ(driver.line_entry(30, 23, 31, text).code, scan::escape);
    EXPECT_EQ(text, "ZAB");
}

// Every wait ends on a chosen area with the area's code, and presents the
// screen before it takes its first input.
TEST_F(Fixture, AreaClickEndsEveryWait) {
    // The waits report their result in different ways, so each is wrapped to give a plain code.
    // The bar waits return a button number, and their code has to be fetched with read_event
    // afterwards.
    struct Wait {
        const char* name;
        std::function<int()> run;  // the code the wait ended with
    };
    std::string text = "ID";
    // The length is passed because the text holds zero bytes: without it the string would stop
    // after "ONE". Each name ends with its own zero.
    const std::string names("ONE\0TWO\0", 8);
    const std::vector<Wait> waits = {
        {"wait on button bar",
         [&] {
             driver.wait_on_button_bar(bar);
             return driver.read_event().code;
         }},
        {"run bar selection",
         [&] {
             driver.run_bar_selection(bar, 4);
             return driver.read_event().code;
         }},
        {"line entry", [&] { return driver.line_entry(30, 23, 31, text).code; }},
        {"run list",
         [&] {
             driver.list_items(names, driver.list_storage_query());
             driver.list_count(2);
             driver.list_geometry(2, 41, 8, 58, 16);
             return driver.run_list().code;
         }},
        {"read key", [&] { return int{driver.read_key().code}; }},
    };
    for (const Wait& wait : waits) {
        SCOPED_TRACE(wait.name);
        // One point lies well inside a button. The other two test the edges: (183, 238) is the
        // exact left and top of the plain area, and (639, 479) is one less than the right and
        // bottom of 640 and 480 given for the last button.
        for (const auto& [x, y, code] :
             std::vector<std::tuple<int, int, int>>{{centre_px(62), centre_px(58), 0x81},
                                                    {23 * 8 - 1, 30 * 8 - 2, 0xFF},
                                                    {80 * 8 - 1, 60 * 8 - 1, 0x84}}) {
            // Here -1 means that nothing has been presented yet; later presents leave the first
            // recorded value alone.
            int first_present_after = -1;
            backend.on_present = [&](const ScreenView&, int taken) {
                if (first_present_after < 0) first_present_after = taken;
            };
            // The backend's count runs on through all the waits of this test, so the first present
            // is compared with the count before the press, not with zero.
            const int taken_before = backend.inputs_taken;
            backend.press(x, y);
            EXPECT_EQ(wait.run(), code);
            EXPECT_EQ(first_present_after, taken_before);
            // The second run must pass over the release and stop at Escape. If the release ended
            // it, Escape would stay queued and used_up would be false.
            backend.release(x, y).key(escape_key);  // a release alone ends nothing
            wait.run();
            EXPECT_TRUE(backend.used_up());
        }
    }
}

using BarWait = Fixture;

TEST_F(BarWait, ReadEventKinds) {
    struct Case {
        const char* name;
        std::function<void()> input;
        int focused;
        Event event;
    };
    // Button numbers count from 1 and wrap: from button 2, two Lefts go to 1 and then 4. A press
    // on a button's area moves the focus there, while the plain area and a press outside leave it
    // at 3. Motion over button 2 moves the focus from 4, so Enter reports 2.
    const std::vector<Case> cases = {
        {"Enter",
         [&] { backend.key(right_key).key(enter_key); },
         2,
         {EventKind::focused_button, scan::enter, 3}},
        {"Left wraps",
         [&] { backend.key(left_key, 2).key(enter_key); },
         2,
         {EventKind::focused_button, scan::enter, 4}},
        {"listed key",
         [&] { backend.key(escape_key); },
         2,
         {EventKind::key_or_area, scan::escape, 2}},
        {"unlisted keys do nothing",
         [&] { backend.key(up_key).type("a").key(tab_key); },
         1,
         {EventKind::key_or_area, scan::tab, 1}},
        {"button area",
         [&] { backend.press(centre_px(75), centre_px(59)); },
         1,
         {EventKind::button_area, 0x84, 4}},
        {"plain area",
         [&] { backend.press(centre_px(25), centre_px(30)); },
         3,
         {EventKind::key_or_area, 0xFF, 3}},
        {"press outside",
         [&] { backend.press(centre_px(2), centre_px(2)); },
         3,
         {EventKind::outside, 0, 3}},
        {"motion then Enter",
         [&] { backend.move(centre_px(52), centre_px(58)).key(enter_key); },
         4,
         {EventKind::focused_button, scan::enter, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.input();
        // The return value is the button that has the focus at the end, also when a key or an area
        // ended the wait. What ended it is learned from read_event, called after the wait.
        const int index = driver.run_bar_selection(bar, c.focused);
        const Event event = driver.read_event();
        EXPECT_EQ(index, c.event.index);
        EXPECT_EQ(event.kind, c.event.kind);
        EXPECT_EQ(event.code, c.event.code);
        EXPECT_EQ(event.index, c.event.index);
        EXPECT_TRUE(backend.used_up());
    }
}

TEST_F(BarWait, DroppedAreasChooseNothing) {
    // The list is the same, but false switches the areas off. The press at pixel (500, 468) still
    // falls on the third button of the bar, so the focus moves although no area code is reported.
    driver.set_pointing_areas(area_list, false);
    backend.press(centre_px(62), centre_px(58));
    EXPECT_EQ(driver.wait_on_button_bar(bar), 3);  // the press still focuses its button
    EXPECT_EQ(driver.read_event().kind, EventKind::outside);
}

TEST_F(BarWait, HighlightFollowsTheFocusAndGoesAtTheEnd) {
    // The pixels are copied so that the state before the wait can be compared with the framebuffer
    // after it has drawn and removed its highlight.
    const std::vector<std::uint8_t> before(driver.framebuffer().bits().begin(),
                                           driver.framebuffer().bits().end());
    std::vector<int> focused_at_present;
    backend.on_present = [&](const ScreenView& view, int) {
        // Zero stands for no button highlighted, which is what the last present must show. One
        // cell inside each button is examined, and finding a second highlighted one fails the
        // test.
        int focused = 0;
        for (int i = 0; i < 4; ++i) {
            const auto colours = cell_colours(*view.framebuffer, 58, 40 + 10 * i + 1);
            if (colours.count(style::focus_background)) {
                EXPECT_EQ(focused, 0) << "two buttons highlighted";
                focused = i + 1;
            }
        }
        focused_at_present.push_back(focused);
    };
    backend.key(right_key).key(up_key).key(right_key).key(enter_key);
    EXPECT_EQ(driver.run_bar_selection(bar, 2), 4);
    // Before the wait, after each move (Up moves nothing on one row), at the end.
    EXPECT_EQ(focused_at_present, (std::vector<int>{2, 3, 4, 0}));
    const std::vector<std::uint8_t> after(driver.framebuffer().bits().begin(),
                                          driver.framebuffer().bits().end());
    EXPECT_TRUE(before == after);
    // The highlighted caption still reads as text.
    backend.on_present = [&](const ScreenView& view, int taken) {
        if (taken == 0) {
            EXPECT_EQ(read_screen_text(view)[58].substr(60, 8), "Continue");
        }
    };
    backend.key(enter_key);
    driver.run_bar_selection(bar, 3);
}

TEST_F(BarWait, VerticalMenuOfFourButtons) {
    // One button to a row here, against four in the fixture's bar, so Up and Down move the focus.
    // The buttons stand three rows apart, at rows 4, 7, 10 and 13.
    const ButtonBar menu{4, 6, 1, 4, 2, 22};
    const char* captions[] = {" Viewable Item File ", "   Item Hierarchy   ",
                              "Generate Application", "     Utilities      "};
    for (int i = 0; i < 4; ++i) driver.draw_button(4 + 3 * i, 6, captions[i], 20);
    std::vector<int> highlighted_rows;
    backend.on_present = [&](const ScreenView& view, int) {
        for (int row : {4, 7, 10, 13})
            if (cell_colours(*view.framebuffer, row, 10).count(style::focus_background))
                highlighted_rows.push_back(row);
    };
    // From button 1, Up wraps to button 4 at row 13. Three Downs wrap back to row 4 and go on to
    // rows 7 and 10, which is button 3. The closing present has no highlight and so adds no row.
    backend.key(up_key).key(down_key, 3).key(enter_key);
    EXPECT_EQ(driver.run_bar_selection(menu, 1), 3);
    EXPECT_EQ(highlighted_rows, (std::vector<int>{4, 13, 4, 7, 10}));
    backend.key(enter_key);
    // A starting focus of 0 is taken as the first button, so Enter at once gives 1.
    EXPECT_EQ(driver.run_bar_selection(menu, 0), 1);
}

using ReadKeyWait = Fixture;

TEST_F(ReadKeyWait, KindsAndPointer) {
    // A key event carries no position, so the result for the key must take its pointer from the
    // backend. The motion and the presses move that pointer themselves.
    backend.pointer = PixelPoint{11, 22};
    backend.key('q', 0x10)
        .move(300, 200)
        .press(centre_px(2), centre_px(2))
        .press(centre_px(44), centre_px(59));
    const KeyResult key = driver.read_key();
    EXPECT_EQ(key.kind, KeyResultKind::key);
    EXPECT_EQ(key.character, 'q');
    EXPECT_EQ(key.code, 0x10);
    EXPECT_EQ(key.pointer.x_px, 11);
    const KeyResult motion = driver.read_key();
    EXPECT_EQ(motion.kind, KeyResultKind::other);
    EXPECT_EQ(motion.pointer.x_px, 300);
    EXPECT_EQ(motion.pointer.y_px, 200);
    // Each read_key uses up one of the queued events. This one is the press at cell (2, 2), which
    // lies in no area; the next falls in the first button's area and gives 0x82.
    EXPECT_EQ(driver.read_key().kind, KeyResultKind::other);
    const KeyResult area = driver.read_key();
    EXPECT_EQ(area.kind, KeyResultKind::area);
    EXPECT_EQ(area.code, 0x82);
    EXPECT_EQ(area.pointer.x_px, centre_px(44));
}

TEST_F(ReadKeyWait, CallbackAtEveryTickThenPresented) {
    backend.tick_before_input = true;
    backend.pointer = PixelPoint{5, 6};
    std::vector<PixelPoint> called_with;
    int presents_seen_by_callback = 0;
    // The callback notes how many presents came before it and then draws, so the test can tell
    // whether its drawing reaches the screen in the present that follows.
    const WaitCallback crosshair = [&](PixelPoint p) {
        called_with.push_back(p);
        presents_seen_by_callback = backend.presents;
        driver.draw_cross_centre(PixelPoint{100, 100});
    };
    std::vector<std::uint8_t> presented_centre;
    backend.on_present = [&](const ScreenView& view, int) {
        presented_centre.push_back(view.framebuffer->pixel(100, 100));
    };

    // Both reads run the same way: present, tick, callback, present, input. The motion ends the
    // first read, so the second callback is given (50, 60) and runs after three presents.
    backend.move(50, 60).key('a', 0x1E);
    EXPECT_EQ(driver.read_key(crosshair).kind, KeyResultKind::other);
    EXPECT_EQ(driver.read_key(crosshair).kind, KeyResultKind::key);
    ASSERT_EQ(called_with.size(), 2u);
    EXPECT_EQ(called_with[0].x_px, 5);
    EXPECT_EQ(called_with[1].x_px, 50);  // where the motion left the pointer
    EXPECT_EQ(called_with[1].y_px, 60);
    // Each read key: one present before it waits and one after its callback,
    // which shows what the callback drew.
    EXPECT_EQ(backend.presents, 4);
    ASSERT_EQ(presented_centre.size(), 4u);
    // Drawing the cross again changes its centre pixel back. The first callback's cross therefore
    // stays through the present that opens the second read, and goes with the fourth.
    EXPECT_NE(presented_centre[0], presented_centre[1]);
    EXPECT_EQ(presented_centre[1], presented_centre[2]);
    EXPECT_NE(presented_centre[2], presented_centre[3]);
    EXPECT_EQ(presents_seen_by_callback, 3);

    // Without a callback the ticks only pass.
    backend.key('b', 0x30);
    EXPECT_EQ(driver.read_key().character, 'b');
    // The read without a callback adds its opening present but none after the tick, so the total
    // goes from 4 to 5.
    EXPECT_EQ(backend.presents, 5);
    EXPECT_EQ(backend.ticks_given, 3);
}

TEST_F(ReadKeyWait, UsedUpInputFailsInsteadOfHanging) {
    // The queue is empty from the start. The driver has to let the backend's exception through, or
    // a wait that does not end would hang the tests.
    EXPECT_THROW((void)driver.read_key(), InputUsedUp);
}

TEST_F(Fixture, PointerOnAndOffReachTheBackend) {
    driver.pointer_on();
    driver.pointer_off();
    // Comparing the whole list also shows that building the driver and drawing the buttons made no
    // pointer call of their own.
    EXPECT_EQ(backend.pointer_calls, (std::vector<bool>{true, false}));
}

using ListWait = Fixture;

std::string numbered_names(int count) {
    std::string block;
    for (int i = 1; i <= count; ++i) {
        block += "ENTRY";
        // Adding 1000 and dropping the first digit pads the number to three places: 7 becomes
        // "1007" and then "007". This holds up to 999; 1000 would come out as "000".
        block += std::to_string(1000 + i).substr(1);
        block += '\0';
    }
    return block;
}

TEST_F(ListWait, HundredsOfEntriesScrollWithTheBar) {
    const std::string names = numbered_names(500);
    driver.create_vertical_bar(2, 59, 9, 0);
    const ListStorage storage = driver.list_storage_query();
    driver.list_items(names, storage);
    driver.list_options(names, storage);
    driver.list_count(500);
    driver.list_geometry(2, 41, 8, 58, 7);  // names cut to 7 characters
    ScrollBarState bar_at_start{};
    // The bar is read while no input has been taken, since End moves it. Rows 2 to 8 show seven
    // names, so its range is 500 - 7 = 493.
    backend.on_present = [&](const ScreenView&, int taken) {
        if (taken == 0) driver.store_bar_state(bar_at_start);
    };
    // End goes to entry 500 with 494 at the top, and two Ups reach 498 without scrolling, so the
    // bar stays at 493. Cut to seven characters, the top row reads "ENTRY49" and the bottom one
    // "ENTRY50".
    backend.key(end_key).key(up_key, 2).key(enter_key);
    const ListResult result = driver.run_list();
    EXPECT_EQ(result.entry, 498);
    EXPECT_EQ(result.code, scan::enter);
    EXPECT_EQ(bar_at_start.range, 493);
    EXPECT_EQ(bar_at_start.position, 0);
    ScrollBarState bar{};
    driver.store_bar_state(bar);
    EXPECT_EQ(bar.position, 493);
    EXPECT_EQ(screen_at(driver, 2, 41, 18), "ENTRY49           ");
    EXPECT_EQ(screen_at(driver, 8, 41, 8), "ENTRY50 ");
}

TEST_F(ListWait, CountNeverPassesTheNames) {
    // The block ends in the middle of the third name; the fourth is beyond it.
    const std::string store("AAA\0BBB\0CCC\0DDD\0", 16);
    // Ten characters cover "AAA" and "BBB" with their zeros and the first two letters of "CCC".
    // The count of 10 is thus held to three names, the last shown as "CC", and the row below stays
    // blank.
    const std::span<const char> names(store.data(), 10);
    driver.list_items(names, driver.list_storage_query());
    driver.list_count(10);
    driver.list_geometry(2, 41, 8, 58, 16);
    backend.key(end_key).key(escape_key);
    const ListResult result = driver.run_list();
    EXPECT_EQ(result.entry, 3);
    EXPECT_EQ(result.code, scan::escape);
    EXPECT_EQ(screen_at(driver, 4, 41, 4), "CC  ");
    EXPECT_EQ(screen_at(driver, 5, 41, 4), "    ");
}

TEST_F(ListWait, EmptyListReturnsEntryZero) {
    driver.list_items({}, driver.list_storage_query());
    driver.list_count(0);
    driver.list_geometry(2, 41, 8, 58, 16);
    // Entries count from 1, so 0 says that there is none. Down has nothing to move to, and the
    // listed Tab still ends the wait.
    backend.key(down_key).key(tab_key);
    const ListResult result = driver.run_list();
    EXPECT_EQ(result.entry, 0);
    EXPECT_EQ(result.code, scan::tab);
}

TEST_F(ListWait, SecondPressOnARowChoosesIt) {
    const std::string names = numbered_names(20);
    driver.list_items(names, driver.list_storage_query());
    driver.list_count(20);
    driver.list_geometry(2, 41, 8, 58, 16);
    // Screen row 4 is the third row of the list, so after the page down it shows entry 8 + 2 = 10.
    // The first press moves to that entry; the second, at another column of the same row, chooses
    // it as Enter would.
    backend.key(0, scan::page_down)
        .click(centre_px(45), centre_px(4))
        .click(centre_px(50), centre_px(4));
    const ListResult result = driver.run_list();
    EXPECT_EQ(result.entry, 10);  // the page moved the rows to 8..14
    EXPECT_EQ(result.code, scan::enter);
    // The release of the choosing click is left for the next wait to ignore.
    backend.key(escape_key);
    // Unlike a motion, which read_key reports as other, the leftover release is passed over, so
    // Escape is the first result.
    EXPECT_EQ(driver.read_key().code, scan::escape);
}

}  // namespace
}  // namespace vod
