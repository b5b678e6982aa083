/*
 * Checks how parse_display_options splits a command line into display settings and the words left
 * for the designer, and how display_environment turns such settings back into variables. The tests
 * run tables of argument lists through the parser, which gives an optional: empty when the line is
 * refused, otherwise compared field by field. The map fake_env stands in for the process
 * environment and is read through lookup. It is shared and outlives each test, so every test
 * assigns or clears it before its first parse.
 */
#include "display/display_options.hpp"

#include <gtest/gtest.h>

#include <map>

namespace vod {
namespace {

std::map<std::string, std::string> fake_env;
// An unset name gives null, which keeps it distinct from a variable set to an empty string. The
// pointer belongs to the map entry and is good only until fake_env is next changed.
const char* lookup(const char* name) {
    auto it = fake_env.find(name);
    return it == fake_env.end() ? nullptr : it->second.c_str();
}

// When ok is false only argv and env matter: the loop goes on to the next row before it compares
// the remaining fields, so their values in refused rows are fillers.
struct Case {
    std::vector<std::string> argv;
    std::map<std::string, std::string> env;
    bool ok;
    std::vector<std::string> designer_args;
    std::string script;
    DisplayKind display;
    ScreenRows rows;
};

// The display follows from the script unless it is named: "--script s.vod" alone gives headless,
// as does VOD_SCRIPT, while "--script a --display sdl" stays sdl. Headless without a script is
// refused.
TEST(DisplayOptions, TakesOutDisplayOptionsAndKeepsTheDesignersOwn) {
    const std::vector<Case> cases = {
        {{"vod"}, {}, true, {"vod"}, "", DisplayKind::sdl, ScreenRows::rows60},
        {{"vod", "--script", "s.vod", "/spawned", "ABC"},
         {},
         true,
         {"vod", "/spawned", "ABC"},
         "s.vod",
         DisplayKind::headless,
         ScreenRows::rows60},
        {{"vod", "/SPAWNED", "--rows", "25", "ABC"},
         {{"VOD_SCRIPT", "x"}},
         true,
         {"vod", "/SPAWNED", "ABC"},
         "x",
         DisplayKind::headless,
         ScreenRows::rows25},
        {{"vod", "--script", "a", "--display", "sdl"},
         {},
         true,
         {"vod"},
         "a",
         DisplayKind::sdl,
         ScreenRows::rows60},
        // An option wins over the environment.
        {{"vod", "--rows", "43"},
         {{"VOD_ROWS", "25"}, {"VOD_DISPLAY", "sdl"}},
         true,
         {"vod"},
         "",
         DisplayKind::sdl,
         ScreenRows::rows43},
        {{"vod", "--rows", "50"}, {}, false, {}, "", DisplayKind::sdl, ScreenRows::rows60},
        {{"vod", "--script"}, {}, false, {}, "", DisplayKind::sdl, ScreenRows::rows60},
        {{"vod", "--bogus"}, {}, false, {}, "", DisplayKind::sdl, ScreenRows::rows60},
        {{"vod", "--display", "headless"}, {}, false, {}, "", DisplayKind::sdl, ScreenRows::rows60},
        {{"vod", "--scale", "0"}, {}, false, {}, "", DisplayKind::sdl, ScreenRows::rows60},
        // Words that are no options are the designer's, whatever they hold, in order.
        {{"vod", "a b", "", "/spawned", "-"},
         {},
         true,
         {"vod", "a b", "", "/spawned", "-"},
         "",
         DisplayKind::sdl,
         ScreenRows::rows60},
        // --opt=value, a unique beginning of a name, and "--" ending the options.
        {{"vod", "--rows=25", "/spawned", "--scr=s", "ABC"},
         {},
         true,
         {"vod", "/spawned", "ABC"},
         "s",
         DisplayKind::headless,
         ScreenRows::rows25},
        {{"vod", "--", "--rows", "25"},
         {},
         true,
         {"vod", "--rows", "25"},
         "",
         DisplayKind::sdl,
         ScreenRows::rows60},
        {{"vod", "-x"}, {}, false, {}, "", DisplayKind::sdl, ScreenRows::rows60},
        {{"vod", "--rows="}, {}, false, {}, "", DisplayKind::sdl, ScreenRows::rows60},
        {{"vod", "--help=yes"}, {}, false, {}, "", DisplayKind::sdl, ScreenRows::rows60},
    };
    for (const Case& c : cases) {
        // The whole map is replaced, so nothing carries over between rows. A VOD_SCRIPT of "x"
        // left from the third row would otherwise reach later rows that expect an empty script.
        fake_env = c.env;
        std::string error;
        const auto o = parse_display_options(c.argv, &lookup, error);
        // A mismatch ends the test here, before o could be read while empty; the rows after it are
        // then not run.
        ASSERT_EQ(o.has_value(), c.ok) << c.argv.size() << " " << error;
        if (!o) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(o->designer_args, c.designer_args);
        EXPECT_EQ(o->script, c.script);
        EXPECT_EQ(o->display, c.display);
        EXPECT_EQ(o->rows, c.rows);
    }
}

// Ids of four and eight characters pass with their case kept; a missing, empty or nine-character
// id is refused, and so is one holding a space, a slash or a backslash.
TEST(DisplayOptions, PlayTakesAnApplicationId) {
    fake_env.clear();
    struct PlayCase {
        std::vector<std::string> argv;
        bool ok;
        std::string id;
        std::vector<std::string> designer_args;
    };
    const PlayCase cases[] = {
        {{"vod", "--play", "DEMO"}, true, "DEMO", {"vod"}},
        {{"vod", "--rows", "25", "--play", "abcdefgh", "--script", "s"}, true, "abcdefgh", {"vod"}},
        {{"vod", "--play", "DEMO", "extra"}, true, "DEMO", {"vod", "extra"}},
        {{"vod", "--play"}, false, "", {}},
        {{"vod", "--play", ""}, false, "", {}},
        {{"vod", "--play", "NINECHARS"}, false, "", {}},
        {{"vod", "--play", "A B"}, false, "", {}},
        {{"vod", "--play", "../X"}, false, "", {}},
        {{"vod", "--play", "A\\B"}, false, "", {}},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.argv.back());
        std::string error;
        const auto o = parse_display_options(c.argv, &lookup, error);
        ASSERT_EQ(o.has_value(), c.ok) << error;
        if (!o) {
            // The message has to name the option, so a row refused for some unrelated reason does
            // not pass.
            EXPECT_NE(error.find("--play"), std::string::npos) << error;
            continue;
        }
        EXPECT_TRUE(o->play);
        EXPECT_EQ(o->play_id, c.id);
        EXPECT_EQ(o->designer_args, c.designer_args);
    }
    std::string error;
    EXPECT_FALSE(parse_display_options({"vod"}, &lookup, error)->play);
}

// --open=FILE and --open FILE name a file; "--open=" with nothing after it
// is the desktop's menu starting the designer without one, while an empty
// word after --open names no file and is refused.
TEST(DisplayOptions, OpenTakesAFileOrNoneFromTheDesktop) {
    fake_env.clear();
    struct OpenCase {
        std::vector<std::string> argv;
        bool ok;
        std::string path;
        bool from_desktop;
    };
    // Both "--open=" and "--open" with an empty word carry an empty value, so the parser has to
    // tell the two spellings apart. An accepted empty path is ambiguous too: from_desktop
    // separates "--open=" from a line without the option. Joined with --play, --open= is refused.
    const OpenCase cases[] = {
        {{"vod", "--open", "DEMO.kvv"}, true, "DEMO.kvv", false},
        {{"vod", "--open=apps/DEMO.kvh"}, true, "apps/DEMO.kvh", false},
        {{"vod", "--open="}, true, "", true},
        {{"vod", "--open", ""}, false, "", false},
        {{"vod", "--play", "DEMO", "--open="}, false, "", false},
        {{"vod"}, true, "", false},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.argv.back());
        std::string error;
        const auto o = parse_display_options(c.argv, &lookup, error);
        ASSERT_EQ(o.has_value(), c.ok) << error;
        if (!o) continue;
        EXPECT_EQ(o->open_path, c.path);
        EXPECT_EQ(o->from_desktop, c.from_desktop);
    }
}

TEST(DisplayOptions, EnvironmentForAStartedAgainDesigner) {
    fake_env.clear();
    std::string error;
    const auto o = parse_display_options({"vod", "--script", "s", "--rows", "25"}, &lookup, error);
    ASSERT_TRUE(o);
    const auto env = display_environment(*o);
    // The headless entry was never typed: it is the display derived from the script, written out
    // explicitly. Vectors compare in sequence, so the order of the pairs counts as well.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"VOD_SCRIPT", "s"}, {"VOD_DISPLAY", "headless"}, {"VOD_ROWS", "25"}};
    EXPECT_EQ(env, expected);
}

}  // namespace
}  // namespace vod
