// The player's screen of an external program, as a user sees it on each
// height: the window from row 0 to R - 4 over the whole width, the
// command on row 4 from column 4, cut to C - 8 characters.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "designer_rig.hpp"
#include "driver/font.hpp"
#include "driver/script/script_backend.hpp"
#include "player/program_screen.hpp"

namespace vod {
namespace {

using namespace testing_support;

// The screen run on `rows` rows with the real font, driven by `script`;
// answers what the script's checks said (empty when they all held).
std::string run_on(ScreenRows rows, const std::string& script_text, const std::string& command) {
    std::string error;
    auto script = parse_script(script_text, "test", error);
    if (!script) return "script: " + error;
    std::ostringstream diagnostics;
    ScriptBackend backend(std::move(*script), diagnostics);
    auto font = Font::load("", error);
    if (!font) return "font: " + error;
    Driver driver(backend, std::move(*font), rows);
    Designer designer(driver);
    if (!ready_screen_layer(designer.screen)) return "no area list";
    driver.set_colours(designer_colours);
    try {
        if (run_program_screen(designer, "Stand-in", command) != ProgramScreenAnswer::back)
            return "Escape did not answer back";
    } catch (const RunEnded& ended) {
        return "the run ended with status " + std::to_string(ended.status) + ":\n" +
               diagnostics.str();
    }
    return {};
}

TEST(ProgramScreen, WindowAndCommandOnEveryHeight) {
    // 100 characters, none two alike in a row, so that a cut one character
    // early or late shows.
    std::string command;
    for (int i = 0; i < 100; ++i) command += static_cast<char>('A' + i % 26);
    const int columns = 80;
    const std::string shown = command.substr(0, static_cast<std::size_t>(columns - 8));

    struct Case {
        ScreenRows rows;
        int R;
    };
    for (const Case& c : {Case{ScreenRows::rows25, 25}, Case{ScreenRows::rows43, 43},
                          Case{ScreenRows::rows60, 60}}) {
        SCOPED_TRACE(c.R);
        const int bottom = c.R - 4;
        std::ostringstream script;
        script << "expect-at 0 0 ╔\n"
               << "expect-at 0 79 ╗\n"
               << "expect-at 0 34 ═ Stand-in ═\n"
               << "expect-at 2 2 Execution Command:\n"
               // The command from column 4, and nothing of it past C - 8
               // characters: blanks up to the frame.
               << "expect-at 4 3  " << shown << "   ║\n"
               << "expect-at " << bottom - 1 << " 0 ║\n"
               << "expect-at " << bottom << " 0 ╚══\n"
               << "expect-at " << bottom << " 79 ╝\n"
               << "expect-at " << bottom + 1 << " 0       \n"
               << "key Esc\n";
        EXPECT_EQ(run_on(c.rows, script.str(), command), "");
    }
}

}  // namespace
}  // namespace vod
