#include "display/display_options.hpp"

#include "os/application_id.hpp"

#include <charconv>

namespace vod {
namespace {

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
    "usage: vod [display options] [/spawned ID]\n"
    "       vod [display options] --play ID\n"
    "  --play ID              play the application ID of the current folder\n"
    "  --script FILE          drive the designer by the script FILE (headless unless --display "
    "sdl)\n"
    "  --display sdl|headless where the screen goes (default: a window; headless with a script)\n"
    "  --rows 25|43|60        text rows of the screen (default 60)\n"
    "  --scale N              window pixels per screen pixel (default: the largest that fits)\n"
    "  --help, --version\n"
    "VOD_SCRIPT, VOD_DISPLAY and VOD_ROWS in the environment mean the same; an option wins.\n";

std::optional<DisplayOptions> parse_display_options(const std::vector<std::string>& argv,
                                                    EnvironmentLookup getenv_fn,
                                                    std::string& error) {
    DisplayOptions o;
    std::optional<std::string> script, display, rows;
    auto env = [&](const char* name) -> std::optional<std::string> {
        const char* v = getenv_fn != nullptr ? getenv_fn(name) : nullptr;
        if (v == nullptr || *v == '\0') return std::nullopt;
        return std::string(v);
    };
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (i == 0 || a.rfind("--", 0) != 0) {
            o.designer_args.push_back(a);
            continue;
        }
        auto value = [&](std::optional<std::string>& into) {
            if (i + 1 >= argv.size()) {
                error = "vod: " + a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (a == "--script") {
            if (!value(script)) return std::nullopt;
        } else if (a == "--display") {
            if (!value(display)) return std::nullopt;
        } else if (a == "--rows") {
            if (!value(rows)) return std::nullopt;
        } else if (a == "--scale") {
            std::optional<std::string> scale;
            if (!value(scale)) return std::nullopt;
            int n = 0;
            auto [p, ec] = std::from_chars(scale->data(), scale->data() + scale->size(), n);
            if (ec != std::errc() || p != scale->data() + scale->size() || n < 1 || n > 16) {
                error = "vod: --scale takes a number from 1 to 16";
                return std::nullopt;
            }
            o.scale = n;
        } else if (a == "--play") {
            std::optional<std::string> id;
            if (!value(id)) return std::nullopt;
            if (const IdRefusal refusal = application_id_refusal(*id); refusal != IdRefusal::none) {
                error = "vod: --play takes an application ID: " + *id + " " +
                        id_refusal_reason(refusal);
                return std::nullopt;
            }
            o.play = true;
            o.play_id = *id;
        } else if (a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            error = "vod: unknown option " + a + "\n" + display_usage;
            return std::nullopt;
        }
    }
    if (!script) script = env("VOD_SCRIPT");
    if (!display) display = env("VOD_DISPLAY");
    if (!rows) rows = env("VOD_ROWS");
    if (script) o.script = *script;
    o.display = o.script.empty() ? DisplayKind::sdl : DisplayKind::headless;
    if (display && !parse_display(*display, o.display)) {
        error = "vod: the display is sdl or headless, not " + *display;
        return std::nullopt;
    }
    if (rows && !parse_rows(*rows, o.rows)) {
        error = "vod: the rows are 25, 43 or 60, not " + *rows;
        return std::nullopt;
    }
    if (o.display == DisplayKind::headless && o.script.empty() && !o.help && !o.version) {
        error = "vod: a headless display needs a script (--script FILE)";
        return std::nullopt;
    }
    return o;
}

std::vector<std::pair<std::string, std::string>> display_environment(const DisplayOptions& o) {
    std::vector<std::pair<std::string, std::string>> env;
    if (!o.script.empty()) env.emplace_back("VOD_SCRIPT", o.script);
    env.emplace_back("VOD_DISPLAY", o.display == DisplayKind::sdl ? "sdl" : "headless");
    env.emplace_back("VOD_ROWS", std::to_string(static_cast<int>(o.rows)));
    return env;
}

}  // namespace vod
