/*
 * Checks scripted input from its text to its effects: parsing and its error messages, the events
 * and checks of a run, the handover between programs, and the files written. parse_ok turns text
 * into a Script, which ScriptedRun hands to a ScriptBackend with a stream for diagnostics. A test
 * presents a TestScreen and then calls wait_input, which gives a tick and then the next scripted
 * event; checks standing before that event look at the screen presented last. A run ends by a
 * RunEnded exception, with status 1 after a failed check and 3 when the input is used up.
 */
#include "driver/script.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/script/script_backend.hpp"
#include "driver/snapshot.hpp"
#include "test_fonts.hpp"

namespace vod {
namespace {

using Type = InputEvent::Type;
using testing_support::distinct_glyph_font;
using testing_support::draw_text;

// A 25-row screen with text drawn into it by hand.
struct TestScreen {
    Framebuffer framebuffer{640, 200};
    Palette palette = default_palette();
    Font font = distinct_glyph_font();

    void write(int row, int col, const std::string& cp437, std::uint8_t ink = 15,
               std::uint8_t paper = 1) {
        draw_text(framebuffer, font, row, col, cp437, ink, paper);
    }
    // The view points at the members, so drawing into the screen also changes what an earlier view
    // shows. The tests use this to tell whether the backend keeps a copy.
    ScreenView view() const {
        return ScreenView{&framebuffer, &palette, &font, 25, 80, {}, {}, {}};
    }
};

// A failure is recorded but does not stop the caller, which gets an empty Script. Tests that index
// the commands therefore assert their number first.
Script parse_ok(const std::string& text) {
    std::string error;
    auto script = parse_script(text, "t.vs", error);
    EXPECT_TRUE(script) << error;
    return script.value_or(Script{});
}

std::string parse_error(const std::string& text) {
    std::string error;
    auto script = parse_script(text, "t.vs", error);
    EXPECT_FALSE(script) << text;
    return error;
}

// --- parsing ----------------------------------------------------------------

TEST(ScriptParse, EveryCommand) {
    Script s = parse_ok(
        "# a comment\n"
        "\n"
        "type Hello World\n"
        "type  two blanks\n"
        "type Z\xC3\xBCrich\n"
        "key Tab\n"
        "key Down 3\n"
        "click 10 20\n"
        "click-cell 3 4\n"
        "click-text  Escape \n"
        "expect Main Menu\n"
        "expect-at 2 5  Escape \n"
        "expect-not Error\n"
        "screen out.txt\n"
        "snapshot shot.png\n"
        "crash\n");
    ASSERT_EQ(s.commands.size(), 14U);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].kind, CommandKind::type);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].text, "Hello World");
    // Just one blank separates the command from its text; the second belongs to the text.
    EXPECT_EQ(c[1].text, " two blanks");
    EXPECT_EQ(c[2].text, "Z\x81rich");  // code page 437
    EXPECT_EQ(c[3].kind, CommandKind::key);
    // A pair is the character code and then the scan code; keys without a character have 0 first.
    EXPECT_EQ(c[3].key, (KeyPair{0x09, 0x0F}));
    EXPECT_EQ(c[3].count, 1);
    EXPECT_EQ(c[4].key, (KeyPair{0x00, 0x50}));
    EXPECT_EQ(c[4].count, 3);
    EXPECT_EQ(c[5].kind, CommandKind::click);
    EXPECT_EQ(c[5].x_px, 10);
    EXPECT_EQ(c[5].y_px, 20);
    EXPECT_EQ(c[6].kind, CommandKind::click_cell);
    EXPECT_EQ(c[6].row, 3);
    EXPECT_EQ(c[6].col, 4);
    EXPECT_EQ(c[7].kind, CommandKind::click_text);
    EXPECT_EQ(c[7].text, " Escape ");
    EXPECT_EQ(c[8].kind, CommandKind::expect);
    EXPECT_EQ(c[8].text, "Main Menu");
    EXPECT_EQ(c[9].kind, CommandKind::expect_at);
    EXPECT_EQ(c[9].row, 2);
    EXPECT_EQ(c[9].col, 5);
    EXPECT_EQ(c[9].text, " Escape ");
    EXPECT_EQ(c[10].kind, CommandKind::expect_not);
    EXPECT_EQ(c[11].kind, CommandKind::screen);
    EXPECT_EQ(c[11].text, "out.txt");
    EXPECT_EQ(c[12].kind, CommandKind::snapshot);
    EXPECT_EQ(c[12].text, "shot.png");
    EXPECT_EQ(c[12].line, 15);
    EXPECT_EQ(c[13].kind, CommandKind::crash);
}

TEST(ScriptParse, WindowsLineEndsAreNotText) {
    Script s = parse_ok("type ab\r\nexpect ab\r\n");
    ASSERT_EQ(s.commands.size(), 2U);
    EXPECT_EQ(s.commands[0].text, "ab");
    EXPECT_EQ(s.commands[1].text, "ab");
}

TEST(ScriptParse, KeyNames) {
    // The last three entries give the two bytes in hexadecimal instead of a name, with one or two
    // digits in either case. That reaches pairs such as 0x00:0x85, which has no name in this
    // table.
    const std::pair<const char*, KeyPair> cases[] = {
        {"Esc", {0x1B, 0x01}},       {"Tab", {0x09, 0x0F}},        {"Enter", {0x0D, 0x1C}},
        {"Backspace", {0x08, 0x0E}}, {"Delete", {0x00, 0x53}},     {"Insert", {0x00, 0x52}},
        {"Space", {0x20, 0x39}},     {"Up", {0x00, 0x48}},         {"Down", {0x00, 0x50}},
        {"Left", {0x00, 0x4B}},      {"Right", {0x00, 0x4D}},      {"Home", {0x00, 0x47}},
        {"End", {0x00, 0x4F}},       {"PgUp", {0x00, 0x49}},       {"PgDn", {0x00, 0x51}},
        {"Ctrl+Left", {0x00, 0x73}}, {"Ctrl+Right", {0x00, 0x74}}, {"Alt", {0x00, 0x38}},
        {"F1", {0x00, 0x3B}},        {"F2", {0x00, 0x3C}},         {"F3", {0x00, 0x3D}},
        {"F4", {0x00, 0x3E}},        {"F5", {0x00, 0x3F}},         {"F6", {0x00, 0x40}},
        {"F7", {0x00, 0x41}},        {"F8", {0x00, 0x42}},         {"F9", {0x00, 0x43}},
        {"F10", {0x00, 0x44}},       {"0x1B:0x01", {0x1B, 0x01}},  {"0x00:0x85", {0x00, 0x85}},
        {"0xff:0xA", {0xFF, 0x0A}},
    };
    for (const auto& [name, pair] : cases) {
        SCOPED_TRACE(name);
        auto key = key_by_name(name);
        ASSERT_TRUE(key);
        EXPECT_EQ(*key, pair);
        Script s = parse_ok(std::string("key ") + name + "\n");
        ASSERT_EQ(s.commands.size(), 1U);
        EXPECT_EQ(s.commands[0].key, pair);
    }
    // Names are matched whole and with their case, function keys end at F10, and a byte pair needs
    // both prefixes, values up to 0xFF and nothing after the last digit.
    for (const char* bad : {"", "esc", "F0", "F11", "F01", "Ctrl+Up", "0x1B", "0x1B:", "1B:01",
                            "0x100:0x01", "0x1G:0x01", "0x1B:0x01x"}) {
        EXPECT_FALSE(key_by_name(bad)) << bad;
    }
}

TEST(ScriptParse, ErrorsNameTheLine) {
    // Each line is tried as the second of three, so the number also shows that a comment line is
    // counted. A blank before the command leaves an empty command word, a repeat count must be at
    // least 1, and 99999999999 is refused instead of being wrapped to a smaller number.
    const std::pair<const char*, const char*> cases[] = {
        {"tpye abc", "t.vs:2: unknown command \"tpye\""},
        {" type abc", "t.vs:2: unknown command \"\""},
        {"key Foo", "t.vs:2: unknown key name \"Foo\""},
        {"key Tab 0", "t.vs:2: bad number \"0\""},
        {"key Tab x", "t.vs:2: bad number \"x\""},
        {"key Tab 2 3", "t.vs:2: usage: key NAME [N]"},
        {"key", "t.vs:2: usage: key NAME [N]"},
        {"click 1 x", "t.vs:2: bad number \"x\""},
        {"click -1 2", "t.vs:2: bad number \"-1\""},
        {"click 1", "t.vs:2: usage: click X Y"},
        {"click-cell 99999999999 1", "t.vs:2: bad number \"99999999999\""},
        {"expect-at 1 x text", "t.vs:2: bad number \"x\""},
        {"expect-at 1 2", "t.vs:2: usage: expect-at ROW COL TEXT"},
        {"type", "t.vs:2: usage: type TEXT"},
        {"type ", "t.vs:2: usage: type TEXT"},
        {"expect", "t.vs:2: usage: expect TEXT"},
        {"expect-not", "t.vs:2: usage: expect-not TEXT"},
        {"click-text", "t.vs:2: usage: click-text TEXT"},
        {"screen", "t.vs:2: usage: screen FILE"},
        {"snapshot", "t.vs:2: usage: snapshot FILE"},
        {"crash now", "t.vs:2: usage: crash"},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_EQ(parse_error(std::string("# first\n") + line + "\ntype ok\n"), message) << line;
    }
}

TEST(ScriptParse, ExpectTitle) {
    Script s = parse_ok("expect-title Hotspot: 10,20 \xE2\x80\x93 30,40, 21 x 21\n");
    ASSERT_EQ(s.commands.size(), 1U);
    EXPECT_EQ(s.commands[0].kind, CommandKind::expect_title);
    // UTF-8 as written, like the other checks.
    EXPECT_EQ(s.commands[0].text, "Hotspot: 10,20 \xE2\x80\x93 30,40, 21 x 21");
    EXPECT_EQ(parse_error("expect-title\n"), "t.vs:1: usage: expect-title TEXT");
    EXPECT_EQ(parse_error("expect-title \n"), "t.vs:1: usage: expect-title TEXT");
}

TEST(ScriptParse, EveryBadLineIsReported) {
    EXPECT_EQ(parse_error("key Tab\nfoo\n\nkey Bar\n"),
              "t.vs:2: unknown command \"foo\"\nt.vs:4: unknown key name \"Bar\"");
}

TEST(ScriptParse, UnreadableFile) {
    std::string error;
    EXPECT_FALSE(load_script(testing::TempDir() + "/no-such-script.vs", error));
    EXPECT_NE(error.find("no-such-script.vs"), std::string::npos);
}

TEST(ScriptParse, UsScanCodes) {
    // A character and its shifted partner share a key and so a code: '1' and '!' both give 0x02.
    // Characters the US keyboard does not have, such as code 0x82, give 0.
    const std::pair<char, std::uint8_t> cases[] = {
        {'a', 0x1E}, {'A', 0x1E},  {'q', 0x10},  {'P', 0x19},    {'z', 0x2C},    {'M', 0x32},
        {'l', 0x26}, {'1', 0x02},  {'!', 0x02},  {'0', 0x0B},    {')', 0x0B},    {'-', 0x0C},
        {'+', 0x0D}, {'[', 0x1A},  {'}', 0x1B},  {';', 0x27},    {'"', 0x28},    {'`', 0x29},
        {'~', 0x29}, {'\\', 0x2B}, {'|', 0x2B},  {',', 0x33},    {'>', 0x34},    {'/', 0x35},
        {'?', 0x35}, {' ', 0x39},  {'\t', 0x0F}, {'\x82', 0x00}, {'\xC9', 0x00},
    };
    for (const auto& [character, scan_code] : cases) {
        EXPECT_EQ(us_scan_code(static_cast<std::uint8_t>(character)), scan_code)
            << "character " << int{static_cast<std::uint8_t>(character)};
    }
}

// --- running -----------------------------------------------------------------

struct ScriptedRun {
    // Declared before the backend because members are destroyed in reverse order: the backend is
    // given this stream and has to go first.
    std::ostringstream diagnostics;
    std::unique_ptr<ScriptBackend> backend;

    explicit ScriptedRun(const std::string& text) {
        backend = std::make_unique<ScriptBackend>(parse_ok(text), diagnostics);
    }
    // Waits until the next event that is not a tick, checking that exactly
    // one tick comes before it.
    InputEvent next() {
        InputEvent tick = backend->wait_input(500);
        EXPECT_EQ(tick.type, Type::none);
        return backend->wait_input(500);
    }
    // The status the run ends with at the next wait.
    int end_status() {
        try {
            // Events still in the script are thrown away until the run ends. The limit of 100
            // waits stops a run that does not end, and the -1 returned then is no status that a
            // test expects.
            for (int i = 0; i < 100; ++i) backend->wait_input(500);
        } catch (const RunEnded& ended) {
            return ended.status;
        }
        return -1;
    }
};

TEST(ScriptRun, OneTickBeforeEachScriptedEvent) {
    ScriptedRun run("type aB\nkey Left 2\n");
    TestScreen screen;
    run.backend->present(screen.view());
    // Text gives one key for each character and a count one key for each repeat, so the two lines
    // give four events.
    const KeyPair expected[] = {{'a', 0x1E}, {'B', 0x30}, {0x00, 0x4B}, {0x00, 0x4B}};
    for (KeyPair key : expected) {
        InputEvent e = run.next();
        EXPECT_EQ(e.type, Type::key);
        EXPECT_EQ(e.key, key);
    }
    EXPECT_EQ(run.end_status(), 3);
    EXPECT_EQ(run.diagnostics.str(), "script ended while waiting for input\n");
}

TEST(ScriptRun, ChecksLookAtTheScreenOfTheNextWait) {
    ScriptedRun run("key Enter\nexpect Saved\nexpect-not Editing\nkey Esc\n");
    TestScreen screen;
    screen.write(3, 10, "Editing");
    run.backend->present(screen.view());
    // The two checks after Enter have not run yet: "Editing" is still on the screen and would fail
    // both of them.
    EXPECT_EQ(run.next().key, (KeyPair{0x0D, 0x1C}));
    // The designer reacts to Enter and waits again on the new screen; drawing
    // after a present does not change what the checks see.
    screen.write(3, 10, "Saved  ");
    run.backend->present(screen.view());
    screen.write(3, 10, "Editing");
    EXPECT_EQ(run.next().key, (KeyPair{0x1B, 0x01}));
    EXPECT_EQ(run.end_status(), 3);
}

TEST(ScriptRun, FailedChecksEndTheRunWithStatus1) {
    TestScreen screen;
    screen.write(2, 5, " Escape ");
    screen.write(24, 70, "\xC9\xCD end");  // box corner and line
    // The text begins with a blank at column 5, so its E is at column 6, and both column 7 and a
    // text without that blank miss. Row 30 lies outside the 25 rows and fails like a mismatch. A
    // click on text that is not shown has no target and fails too.
    const char* failing[] = {
        "expect Continue",       "expect-at 2 7 Escape", "expect-at 2 5 Escape ",
        "expect-at 30 0 Escape", "expect-not Escape",    "expect-at 24 74 end",
        "click-text Continue",
    };
    for (const char* check : failing) {
        SCOPED_TRACE(check);
        ScriptedRun run(std::string("# checks\n") + check + "\nkey Esc\n");
        run.backend->present(screen.view());
        EXPECT_EQ(run.end_status(), 1);
        const std::string out = run.diagnostics.str();
        // Searching backwards from position 0 can match only at the start, so the report must open
        // with the line and the command as written.
        EXPECT_EQ(out.rfind(std::string("script line 2 failed: ") + check + "\n", 0), 0U) << out;
        // The report shows the screen without the blanks at the end of a row: five empty cells and
        // the first blank of " Escape " stand before the word, and the line ends right after it.
        EXPECT_NE(out.find("\n      Escape\n"), std::string::npos) << out;
        EXPECT_NE(out.find("\xE2\x95\x94\xE2\x95\x90 end\n"), std::string::npos) << out;
    }
    // Columns count cells, not bytes of UTF-8: the two box characters take six bytes, yet "end" is
    // found at column 73, after cells 70 and 71 and a blank.
    const char* passing[] = {
        "expect Escape",        "expect-at 2 5  Escape ",
        "expect-at 2 6 Escape", "expect-at 24 70 \xE2\x95\x94\xE2\x95\x90 end",
        "expect-at 24 73 end",  "expect-not Continue",
    };
    for (const char* check : passing) {
        SCOPED_TRACE(check);
        ScriptedRun run(std::string(check) + "\nkey Esc\n");
        run.backend->present(screen.view());
        EXPECT_EQ(run.next().key, (KeyPair{0x1B, 0x01}));
    }
}

TEST(ScriptRun, ExpectTitleComparesTheWholeTitleShownWithTheScreen) {
    TestScreen screen;
    ScreenView view = screen.view();
    view.title = "Hotspot: 5,6";
    struct Case {
        const char* check;
        int status;  // 0: the run goes on
    };
    const Case cases[] = {
        {"expect-title Hotspot: 5,6", 0},
        {"expect-title Hotspot: 5,", 1},    // a part is not the title
        {"expect-title Hotspot: 5,6 ", 1},  // nor is more
        {"expect-title vod", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        ScriptedRun run(std::string(c.check) + "\nkey Esc\n");
        run.backend->present(view);
        if (c.status == 0) {
            EXPECT_EQ(run.next().key, (KeyPair{0x1B, 0x01}));
        } else {
            EXPECT_EQ(run.end_status(), 1);
            EXPECT_NE(run.diagnostics.str().find("the window's title is \"Hotspot: 5,6\""),
                      std::string::npos)
                << run.diagnostics.str();
        }
    }
}

TEST(ScriptRun, TheTitleCheckedIsTheOnePresented) {
    TestScreen screen;
    ScreenView view = screen.view();
    std::string title = "first";
    view.title = title;
    ScriptedRun run("expect-title first\nkey Esc\n");
    run.backend->present(view);
    title = "changed after the present";  // the backend keeps its own copy
    EXPECT_EQ(run.next().key, (KeyPair{0x1B, 0x01}));
    run.backend->set_title("second");
    EXPECT_EQ(run.backend->title(), "second");
}

TEST(ScriptPosition, TheSettingNamesACommandOfOneFile) {
    struct Case {
        std::optional<std::string> value;
        std::size_t start;
    };
    // The value is a command number, a blank and the script's name. Whatever does not fit, from a
    // missing number to a name that merely begins the same, starts at 0, so a setting left by
    // another script is ignored.
    const Case cases[] = {
        {std::nullopt, 0},       {"7 walk/run.txt", 7},
        {"0 walk/run.txt", 0},   {"7 walk/other.txt", 0},  // another script
        {"7 walk/run.txt2", 0},  {"7", 0},                 // no file
        {" walk/run.txt", 0},                              // no number
        {"x7 walk/run.txt", 0},  {"-1 walk/run.txt", 0},
        {"12 walk/run.txt", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or("(absent)"));
        EXPECT_EQ(script_start_from(c.value, "walk/run.txt"), c.start);
    }
    // Only the first blank separates, so a name with blanks in it comes back whole.
    EXPECT_EQ(script_position_value(7, "walk/a b.txt"), "7 walk/a b.txt");
    EXPECT_EQ(script_start_from(script_position_value(7, "walk/a b.txt"), "walk/a b.txt"), 7U);
}

// One script drives a chain of programs: the one that takes over goes on
// where the other stopped.
TEST(ScriptPosition, AProgramThatTakesOverGoesOnAfterTheLastInputTaken) {
    const std::string path = testing::TempDir() + "/chain.vs";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(path) << "key Tab\nexpect-not nothing\nkey Enter\nkey Esc\n";
    ::unsetenv(script_position_setting);
    std::string error;
    auto first = load_script(path, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->start, 0U);
    std::ostringstream diagnostics;
    ScriptBackend backend(std::move(*first), diagnostics);
    TestScreen screen;
    backend.present(screen.view());
    EXPECT_EQ(backend.wait_input(0).type, Type::none);
    EXPECT_EQ(backend.wait_input(0).key, (KeyPair{0x09, 0x0F}));
    // The number counts the commands done, checks included, and so is the index of the next one: 1
    // after Tab, and 3 after Enter because the check between them has run. It is already set when
    // the input is handed out, without another wait.
    EXPECT_EQ(std::string(std::getenv(script_position_setting)), "1 " + path);
    EXPECT_EQ(backend.wait_input(0).type, Type::none);
    EXPECT_EQ(backend.wait_input(0).key, (KeyPair{0x0D, 0x1C}));
    EXPECT_EQ(std::string(std::getenv(script_position_setting)), "3 " + path);

    // The next program reads the same file and starts at its last command.
    auto next = load_script(path, error);
    ASSERT_TRUE(next) << error;
    EXPECT_EQ(next->start, 3U);
    ScriptBackend taken_over(std::move(*next), diagnostics);
    taken_over.present(screen.view());
    EXPECT_EQ(taken_over.wait_input(0).type, Type::none);
    EXPECT_EQ(taken_over.wait_input(0).key, (KeyPair{0x1B, 0x01}));
    ::unsetenv(script_position_setting);
    // A script given as text is never where another program goes on.
    ScriptedRun from_text("key Tab\n");
    // The setting was removed just before, so finding it absent after an input shows that this run
    // did not write it.
    from_text.backend->present(screen.view());
    from_text.next();
    EXPECT_EQ(std::getenv(script_position_setting), nullptr);
}

TEST(ScriptRun, ChecksBeforeAnyScreenFail) {
    ScriptedRun run("expect Menu\nkey Esc\n");
    // With nothing presented a check fails rather than being passed over, and a note takes the
    // place of the screen in the report.
    EXPECT_EQ(run.end_status(), 1);
    EXPECT_NE(run.diagnostics.str().find("(nothing has been shown yet)"), std::string::npos);
}

TEST(ScriptRun, ChecksAfterTheLastInputStillRun) {
    TestScreen screen;
    ScriptedRun run("key Esc\nexpect Gone\n");
    run.backend->present(screen.view());
    run.next();
    // The check runs before the run ends for want of input, so the status is 1 and not 3.
    EXPECT_EQ(run.end_status(), 1);
}

TEST(ScriptRun, Clicks) {
    TestScreen screen;
    screen.write(7, 10, "Continue");
    // Lower but further left than the first copy: the search goes row by row from the top, so row
    // 7 wins.
    screen.write(9, 0, "Continue");
    struct Case {
        const char* command;
        int x_px;
        int y_px;
    };
    // Cells are 8 by 8 pixels and a click goes to the middle: row 3, column 4 gives x = 4 * 8 + 4
    // = 36 and y = 3 * 8 + 4 = 28. "ue" starts at column 16 and is two cells wide, so its middle
    // is 16 * 8 + 8 = 136.
    const Case cases[] = {
        {"click 100 50", 100, 50},
        {"click-cell 3 4", 36, 28},
        {"click-cell 0 0", 4, 4},
        // The middle of the first run of cells that shows the text.
        {"click-text Continue", 10 * 8 + 32, 7 * 8 + 4},
        {"click-text ue", 16 * 8 + 8, 7 * 8 + 4},
        {"click-text e", 17 * 8 + 4, 7 * 8 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ScriptedRun run(c.command);
        run.backend->present(screen.view());
        InputEvent press = run.next();
        EXPECT_EQ(press.type, Type::press);
        EXPECT_EQ(press.x_px, c.x_px);
        EXPECT_EQ(press.y_px, c.y_px);
        EXPECT_EQ(run.backend->pointer_position().x_px, c.x_px);
        EXPECT_EQ(run.backend->pointer_position().y_px, c.y_px);
        InputEvent release = run.next();
        EXPECT_EQ(release.type, Type::release);
        EXPECT_EQ(release.x_px, c.x_px);
        EXPECT_EQ(release.y_px, c.y_px);
        EXPECT_EQ(run.end_status(), 3);
    }
}

TEST(ScriptRun, PointerStateIsRecorded) {
    ScriptedRun run("key Esc\n");
    EXPECT_FALSE(run.backend->pointer_shown());
    run.backend->show_pointer(true);
    EXPECT_TRUE(run.backend->pointer_shown());
    run.backend->show_pointer(false);
    EXPECT_FALSE(run.backend->pointer_shown());
}

TEST(ScriptRun, ScreenFileHoldsEveryRow) {
    const std::string path = testing::TempDir() + "/script_test_screen.txt";
    TestScreen screen;
    screen.write(0, 0, "Top");
    screen.write(24, 77, "\xB3ok");
    ScriptedRun run("screen " + path + "\nkey Esc\n");
    run.backend->present(screen.view());
    // The file is written on the way to the Esc, so it can be read only after this.
    run.next();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 25U);
    // Unlike in the report of a failed check, the blanks at the end of a row stay.
    EXPECT_EQ(lines[0], "Top" + std::string(77, ' '));
    EXPECT_EQ(lines[12], std::string(80, ' '));
    EXPECT_EQ(lines[24], std::string(77, ' ') + "\xE2\x94\x82ok");
    std::filesystem::remove(path);
}

TEST(ScriptRun, UnwritableFilesAreReportedAndTheRunGoesOn) {
    TestScreen screen;
    // A file that cannot be written is a note in the diagnostics and not a failed check, so the
    // Esc still follows.
    ScriptedRun run("screen /nonexistent-dir/s.txt\nsnapshot /nonexistent-dir/s.png\nkey Esc\n");
    run.backend->present(screen.view());
    EXPECT_EQ(run.next().key, (KeyPair{0x1B, 0x01}));
    const std::string out = run.diagnostics.str();
    EXPECT_NE(out.find("script line 1: cannot write /nonexistent-dir/s.txt"), std::string::npos)
        << out;
    EXPECT_NE(out.find("script line 2: "), std::string::npos) << out;
}

TEST(ScriptRun, FactoryReportsMistakesWithTheFileName) {
    const std::string path = testing::TempDir() + "/script_test_bad.vs";
    std::ofstream(path) << "key Tab\nkey Tabb\n";
    std::string error;
    EXPECT_EQ(make_script_backend(path, error), nullptr);
    EXPECT_EQ(error, path + ":2: unknown key name \"Tabb\"");
    std::ofstream(path) << "key Tab\n";
    error.clear();
    EXPECT_NE(make_script_backend(path, error), nullptr);
    EXPECT_EQ(error, "");
    std::filesystem::remove(path);
}

TEST(ShownScreen, KeepsItsOwnCopy) {
    TestScreen screen;
    ShownScreen shown;
    EXPECT_EQ(shown.view().framebuffer, nullptr);
    EXPECT_FALSE(shown.same_as(screen.view()));
    shown.assign(screen.view());
    EXPECT_TRUE(shown.same_as(screen.view()));
    screen.framebuffer.set_pixel(639, 199, 3);
    EXPECT_FALSE(shown.same_as(screen.view()));
    EXPECT_EQ(shown.view().framebuffer->pixel(639, 199), 0);
    // Copying again makes the two equal, so that the palette alone is the difference afterwards.
    shown.assign(screen.view());
    screen.palette[3] = 0x3F;
    EXPECT_FALSE(shown.same_as(screen.view()));
}

// --- snapshots -----------------------------------------------------------------

TEST(Snapshot, PngHoldsTheColoursShown) {
    const std::string path = testing::TempDir() + "/script_test_snapshot.png";
    // 350 lines are not a multiple of 8: the 43 rows use 344, and the picture must hold the other
    // 6 too.
    Framebuffer fb(640, 350);
    for (int y = 0; y < fb.height_px(); ++y) {
        for (int x = 0; x < fb.width_px(); ++x) {
            fb.set_pixel(x, y, static_cast<std::uint8_t>((x / 3 + y * 7) & 15));
        }
    }
    Palette palette = default_palette();
    palette[2] = 0x3C;  // registers changed from their defaults show as set
    palette[9] = 0x00;
    Font font;
    ScreenView view{&fb, &palette, &font, 43, 80, {}, {}, {}};
    std::string error;
    ASSERT_TRUE(write_png(path, view, error)) << error;

    png_image image{};
    // libpng's simplified reading needs the version set first. Beginning the read fills in the
    // size and format, so the wanted format is set after it and before the buffer is measured.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    image.format = PNG_FORMAT_RGB;
    ASSERT_EQ(image.width, 640U);
    ASSERT_EQ(image.height, 350U);
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;

    // Mismatches are counted so that a wrong picture gives one failure and not up to 224000.
    int wrong = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            Rgb want = ega_to_rgb(palette[fb.pixel(x, y)]);
            const std::uint8_t* got = &rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
            if (got[0] != want.red || got[1] != want.green || got[2] != want.blue) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    std::filesystem::remove(path);
}

TEST(Snapshot, FailuresAreReported) {
    std::string error;
    EXPECT_FALSE(write_png(testing::TempDir() + "/never.png", ScreenView{}, error));
    EXPECT_FALSE(error.empty());
    Framebuffer fb(640, 200);
    Palette palette = default_palette();
    // Cleared so that the text checked below can come only from the second call.
    error.clear();
    EXPECT_FALSE(write_png("/nonexistent-dir/x.png",
                           ScreenView{&fb, &palette, nullptr, 25, 80, {}, {}, {}}, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace vod
