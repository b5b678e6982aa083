#pragma once
// Scripts that drive the designer without a user: one command a line (blank
// lines and lines starting with '#' are skipped). Input commands (type, key,
// click, click-cell, click-text) become input events; the others check or
// record the screen. A script is parsed whole before the run starts, so a
// mistake in it ends the run before anything is shown.
//
// ScriptRunner is shared by the headless backend and the SDL window: each
// time the designer waits for input, the backend asks it for the next input;
// it first runs the checks up to that input against the screen last
// presented (the one the user would be looking at). A failed check ends the
// run with RunEnded{1}; a script used up while input is awaited ends it with
// RunEnded{3}. Both are explained on the diagnostics stream. A `crash` ends
// the designer there and then with SIGKILL, as a kill -9 would, so that a
// test can look at the files a designer leaves when it dies while waiting.
// A `hold FILE` keeps the designer at that wait until FILE exists (at most
// 180 s, then it fails), so that a test can run another program while this
// one waits (holding its files).

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/backend.hpp"
#include "driver/font.hpp"
#include "driver/framebuffer.hpp"
#include "driver/keys.hpp"
#include "driver/palette.hpp"

namespace vod {

enum class CommandKind : std::uint8_t {
    type,
    key,
    click,
    click_cell,
    click_text,
    expect,
    expect_at,
    expect_not,
    expect_title,
    screen,
    snapshot,
    crash,
    hold,
};

struct ScriptCommand {
    CommandKind kind = CommandKind::type;
    int line = 0;        // from 1
    std::string source;  // the line as written, for messages
    // type: code page 437 characters; click-text, the expects and
    // expect-title: UTF-8 as written; screen, snapshot and hold: the file
    // name.
    std::string text;
    KeyPair key{};  // key
    int count = 1;  // key: how many presses
    int row = 0;    // click-cell, expect-at
    int col = 0;
    int x_px = 0;  // click
    int y_px = 0;
};

struct Script {
    std::vector<ScriptCommand> commands;
    // The file the script was read from (empty for a script parsed from
    // text), and the command the run starts at.
    std::string path;
    std::size_t start = 0;
};

// One script can drive a chain of programs that replace one another (the
// designer, the generator, the designer started again): while a run takes
// input from a script read from a file, the environment setting
// VOD_SCRIPT_AT holds "N FILE", N being the first command not yet run, and
// a program that reads FILE as its script with that setting present starts
// at command N.
inline constexpr const char* script_position_setting = "VOD_SCRIPT_AT";
std::string script_position_value(std::size_t next_command, const std::string& path);
// The command a script read from `path` starts at for the setting's value
// (absent: 0); a setting that names another file means 0 as well.
std::size_t script_start_from(const std::optional<std::string>& value, const std::string& path);

// The (character, scan code) pair of a key name of the script (Esc, Tab,
// F1, Ctrl+Left, a raw pair 0xCC:0xSS, ...); nothing for an unknown name.
std::optional<KeyPair> key_by_name(std::string_view name);

// The scan code of the key that gives a code page 437 character on a US
// keyboard (with or without Shift), or 0 when no key gives it.
std::uint8_t us_scan_code(std::uint8_t character);

// Parses a whole script. On errors returns nothing and puts one line per bad
// script line, "SOURCE:LINE: what is wrong", into `error`.
std::optional<Script> parse_script(std::string_view text, const std::string& source_name,
                                   std::string& error);

// Reads and parses a script file, starting at the command VOD_SCRIPT_AT
// names for it.
std::optional<Script> load_script(const std::string& path, std::string& error);

// A copy of the screen as it was presented, so that checks look at what was
// shown even while the driver draws the next picture.
class ShownScreen {
public:
    void assign(const ScreenView& view);
    // True when `view` shows the same pixels in the same colours.
    bool same_as(const ScreenView& view) const;
    // Valid until the next assign; an empty view before the first one.
    ScreenView view() const;

private:
    Framebuffer framebuffer_;
    std::string title_;
    Palette palette_{};
    const Font* font_ = nullptr;
    int rows_ = 0;
    int cols_ = 0;
    bool assigned_ = false;
};

// The screen's text, one UTF-8 string a row; nothing before any screen.
std::vector<std::string> screen_rows(const ScreenView& view);

class ScriptRunner {
public:
    ScriptRunner(Script script, std::ostream& diagnostics);

    // Runs the commands up to the next input command against `shown` and
    // returns the events that command stands for (never none). Throws
    // RunEnded{1} when a check fails, RunEnded{3} when no input is left.
    std::vector<InputEvent> next_input(const ScreenView& shown);

    // Takes the next command, without running any check, when it is `key`
    // pressed once; tells whether it did.
    bool take_key(KeyPair key);

    // The first command not yet run.
    std::size_t position() const { return next_; }

    // True when every command has been run.
    bool finished() const { return next_ >= script_.commands.size(); }

private:
    void check(const ScriptCommand& command, const ScreenView& shown);
    void publish_position() const;
    [[noreturn]] void fail(const ScriptCommand& command, const std::string& why,
                           const std::vector<std::string>& rows);

    Script script_;
    std::ostream* diagnostics_ = nullptr;
    std::size_t next_ = 0;
};

}  // namespace vod
