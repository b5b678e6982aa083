/*
 * Turns the words of a command line and three environment variables into one DisplayOptions, and
 * writes such options back as environment settings. The parser splits the words by the table of
 * the program that asks, then walks the options found. Script, display and rows are first held as
 * optional text, so that the environment can fill only those not given; their defaults and checks
 * come after that. The first failure puts a message in the caller's error string and yields no
 * options.
 */
#include "display/display_options.hpp"

#include <charconv>
#include <span>

#include "os/application_id.hpp"
#include "os/command_line.hpp"

namespace vod {
namespace {

// Only these three exact texts match, so "025" or "43 " is refused. On false, rows keeps the value
// it had.
bool parse_rows(const std::string& text, ScreenRows& rows) {
    if (text == "25")
        rows = ScreenRows::rows25;
    else if (text == "43")
        rows = ScreenRows::rows43;
    else if (text == "60")
        rows = ScreenRows::rows60;
    else
        return false;
    return true;
}

bool parse_display(const std::string& text, DisplayKind& kind) {
    if (text == "sdl")
        kind = DisplayKind::sdl;
    else if (text == "headless")
        kind = DisplayKind::headless;
    else
        return false;
    return true;
}

}  // namespace

const char* const display_usage =
    "Usage: vod [OPTION]... [/spawned ID]\n"
    "       vod [OPTION]... --play ID\n"
    "       vod [OPTION]... --open FILE\n"
    "The designer of Kalvio applications, on the application files of the current\n"
    "folder. \"/spawned ID\" (as the generator starts it) goes straight to the main\n"
    "menu of ID; any other word is ignored with a message.\n"
    "\n"
    "  --play ID               play the application ID of the current folder\n"
    "  --open FILE             open the application of FILE (its .kvv or .kvh) in\n"
    "                          its folder, as if its ID had been chosen; --open=\n"
    "                          without a file (as the desktop's menu starts it)\n"
    "                          works in the folder opened last, or in the\n"
    "                          documents folder\n"
    "  --script FILE           drive the designer by the script FILE (headless\n"
    "                          unless --display sdl)\n"
    "  --display sdl|headless  where the screen goes (default: a window; headless\n"
    "                          with a script)\n"
    "  --rows 25|43|60         text rows of the screen (default 60)\n"
    "  --scale N               window pixels per screen pixel (default: the largest\n"
    "                          that fits)\n"
    "  -h, --help              show this help and exit\n"
    "      --version           show the version and exit\n"
    "\n"
    "VOD_SCRIPT, VOD_DISPLAY and VOD_ROWS in the environment mean the same as\n"
    "--script, --display and --rows; an option wins.\n"
    "Exit status: 0 at a normal end, 1 when the display cannot be opened or there\n"
    "is nothing to play, 2 on a usage error.\n";

namespace {

// These ids share one switch with help_option_id and version_option_id, so they must differ from
// both; a clash would be a duplicate case label.
enum OptionId { script_id, display_id, rows_id, scale_id, play_id, open_id };

constexpr CommandOption designer_option_table[] = {
    {"script", 0, true, script_id},
    {"display", 0, true, display_id},
    {"rows", 0, true, rows_id},
    {"scale", 0, true, scale_id},
    {"play", 0, true, play_id},
    {"open", 0, true, open_id},
    help_option,
    version_option,
};
// The generator shows its report in the designer's display and plays nothing.
constexpr CommandOption generator_option_table[] = {
    {"script", 0, true, script_id},
    {"display", 0, true, display_id},
    {"rows", 0, true, rows_id},
    {"scale", 0, true, scale_id},
    help_option,
    version_option,
};

}  // namespace

// On success error is left untouched, so callers must test the returned optional and not the
// string. When an option is repeated the last one wins: "--rows 25 --rows 43" gives 43.
std::optional<DisplayOptions> parse_display_options(const std::vector<std::string>& argv,
                                                    EnvironmentLookup getenv_fn, std::string& error,
                                                    DisplayProgram program) {
    DisplayOptions o;
    std::optional<std::string> script, display, rows;
    // A null lookup function, an unset variable and an empty one all count as not given.
    auto env = [&](const char* name) -> std::optional<std::string> {
        const char* v = getenv_fn != nullptr ? getenv_fn(name) : nullptr;
        if (v == nullptr || *v == '\0') return std::nullopt;
        return std::string(v);
    };
    if (!argv.empty()) o.designer_args.push_back(argv[0]);
    // subspan(1) on an empty span is undefined, so an argv without even a program name gets an
    // empty span instead.
    const std::span<const std::string> words =
        argv.empty() ? std::span<const std::string>() : std::span(argv).subspan(1);
    // The generator's table has no play or open entry, so those two cases are never reached for
    // it.
    const ParsedCommandLine parsed = program == DisplayProgram::designer
                                         ? parse_command_line(words, designer_option_table)
                                         : parse_command_line(words, generator_option_table);
    if (!parsed.ok()) {
        error = parsed.error;
        return std::nullopt;
    }
    // The operands follow argv[0] in designer_args, with the display options already taken out.
    o.designer_args.insert(o.designer_args.end(), parsed.operands.begin(), parsed.operands.end());
    for (const GivenOption& given : parsed.options) {
        const std::string& v = given.value;
        switch (given.id) {
            case script_id:
                script = v;
                break;
            case display_id:
                display = v;
                break;
            case rows_id:
                rows = v;
                break;
            case scale_id: {
                int n = 0;
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                // The whole text must be a number: "8x" stops before the end, and an empty or
                // overflowing value sets ec. 0 is refused too, since in DisplayOptions it means
                // that no scale was chosen.
                if (ec != std::errc() || p != v.data() + v.size() || n < 1 || n > 16) {
                    error = "--scale takes a number from 1 to 16";
                    return std::nullopt;
                }
                o.scale = n;
                break;
            }
            case play_id:
                if (const IdRefusal refusal = application_id_refusal(v);
                    refusal != IdRefusal::none) {
                    error =
                        "--play takes an application ID: " + v + " " + id_refusal_reason(refusal);
                    return std::nullopt;
                }
                o.play = true;
                o.play_id = v;
                break;
            case open_id:
                // "--open=" with nothing after it: the desktop's menu entry
                // started the designer without a file. An empty word after
                // --open names no file at all.
                if (v.empty() && !given.attached) {
                    error = "--open takes a file: an application's .kvv or .kvh file";
                    return std::nullopt;
                }
                o.open_path = v;
                // Both fields are set each time, so a later --open replaces an earlier one
                // entirely, whichever form either had.
                o.from_desktop = v.empty();
                break;
            case help_option_id:
                o.help = true;
                break;
            case version_option_id:
                o.version = true;
                break;
            default:
                break;
        }
    }
    // Tested after the loop, so the order of the two options does not matter. from_desktop is
    // needed because "--open=" leaves open_path empty.
    if (o.play && (!o.open_path.empty() || o.from_desktop)) {
        error = "--play and --open cannot be given together";
        return std::nullopt;
    }
    // The test is for presence, not content: a script option given with an empty value still keeps
    // VOD_SCRIPT from being used.
    if (!script) script = env("VOD_SCRIPT");
    if (!display) display = env("VOD_DISPLAY");
    if (!rows) rows = env("VOD_ROWS");
    if (script) o.script = *script;
    // The default depends on the script, so it must follow the environment lookup and precede
    // parse_display, which overwrites it only when a display was named. VOD_SCRIPT alone gives
    // headless; with "--display sdl" added, the script runs in a window.
    o.display = o.script.empty() ? DisplayKind::sdl : DisplayKind::headless;
    if (display && !parse_display(*display, o.display)) {
        error = "the display is sdl or headless, not " + *display;
        return std::nullopt;
    }
    if (rows && !parse_rows(*rows, o.rows)) {
        error = "the rows are 25, 43 or 60, not " + *rows;
        return std::nullopt;
    }
    // Help and version are let through, as neither needs a display.
    if (o.display == DisplayKind::headless && o.script.empty() && !o.help && !o.version) {
        error = "a headless display needs a script (--script FILE)";
        return std::nullopt;
    }
    return o;
}

std::vector<std::pair<std::string, std::string>> display_environment(const DisplayOptions& o) {
    std::vector<std::pair<std::string, std::string>> env;
    if (!o.script.empty()) env.emplace_back("VOD_SCRIPT", o.script);
    env.emplace_back("VOD_DISPLAY", o.display == DisplayKind::sdl ? "sdl" : "headless");
    // The enumerators' values are the row counts themselves, so rows43 becomes "43", which
    // parse_rows accepts again.
    env.emplace_back("VOD_ROWS", std::to_string(static_cast<int>(o.rows)));
    return env;
}

}  // namespace vod
