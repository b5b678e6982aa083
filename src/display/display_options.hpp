#pragma once
// The display options of the command line. They start with "--" and are
// taken out before the designer looks at its own command line, so that
// "/spawned" and an ID are still counted alone. "--play ID" goes with them:
// the same display then shows the application being played. VOD_SCRIPT, VOD_DISPLAY and
// VOD_ROWS mean the same as --script, --display and --rows; an option wins.

#include <optional>
#include <string>
#include <vector>

#include "driver/driver.hpp"

namespace vod {

enum class DisplayKind { sdl, headless };

struct DisplayOptions {
    std::string script;  // empty: no script
    DisplayKind display = DisplayKind::sdl;
    ScreenRows rows = ScreenRows::rows60;
    int scale = 0;  // 0: the largest that fits
    bool help = false;
    bool version = false;
    // --play ID: the application ID is played instead of designed.
    bool play = false;
    std::string play_id;
    // --open PATH: the application whose file PATH is, opened in its folder.
    std::string open_path;
    // --open= with no file: started from the desktop's menu, to work in the
    // folder chosen last or the documents folder (os/start_folder.hpp).
    bool from_desktop = false;
    std::vector<std::string> designer_args;  // argv[0] and the rest
};

// Reads the options from argv and the environment (`getenv` is passed in so
// that tests can give their own). On a wrong option returns nothing and puts
// the message, without the program's name, in `error`.
// The generator takes the display options only, the designer --play and
// --open as well.
using EnvironmentLookup = const char* (*)(const char*);
enum class DisplayProgram { designer, generator };
std::optional<DisplayOptions> parse_display_options(
    const std::vector<std::string>& argv, EnvironmentLookup getenv_fn, std::string& error,
    DisplayProgram program = DisplayProgram::designer);

// The environment settings that give a designer started again by another
// program the same display.
std::vector<std::pair<std::string, std::string>> display_environment(const DisplayOptions& o);

extern const char* const display_usage;

}  // namespace vod
