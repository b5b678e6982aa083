// Script parsing and the runner shared by both backends.
//
// The parser checks every line before the run starts (so that a typing
// mistake in the last line does not surface after minutes of scripted work)
// and reports all bad lines at once. The runner walks the commands lazily:
// whenever the designer waits, the checks up to the next input command are
// made on the screen last presented, and that input command is turned into
// events. Texts are compared as Unicode code points, because the screen reads
// back as UTF-8 while rows and columns count cells.

#include "driver/script.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "driver/screen_text.hpp"
#include "driver/snapshot.hpp"
#include "os/environment.hpp"
#include "os/process.hpp"
#include "os/whole_file.hpp"

namespace vod {

namespace {

// The side of a text cell in pixels, used to turn a row and column into the pixel position of a
// click.
constexpr int cell_px = 8;

// A key name as a script spells it, with the pair it stands for.
struct NamedKey {
    std::string_view name;
    KeyPair key;
};

// Searched by key_by_name for an exact match, upper and lower case included. A key that gives no
// character has 0x00 as the first half of its pair, so its scan code alone tells it apart.
constexpr NamedKey named_keys[] = {
    {"Esc", {0x1B, scan::escape}},     {"Tab", {0x09, scan::tab}},
    {"Enter", {0x0D, scan::enter}},    {"Backspace", {0x08, scan::backspace}},
    {"Delete", {0x00, scan::del}},     {"Insert", {0x00, scan::insert}},
    {"Space", {0x20, scan::space}},    {"Up", {0x00, scan::up}},
    {"Down", {0x00, scan::down}},      {"Left", {0x00, scan::left}},
    {"Right", {0x00, scan::right}},    {"Home", {0x00, scan::home}},
    {"End", {0x00, scan::end}},        {"PgUp", {0x00, scan::page_up}},
    {"PgDn", {0x00, scan::page_down}}, {"Ctrl+Left", {0x00, scan::ctrl_left}},
    {"Ctrl+C", {0x03, 0x2E}},          {"Ctrl+Right", {0x00, scan::ctrl_right}},
    {"Alt", {0x00, scan::alt}},
};

// Reads "0x" and one or two hexadecimal digits. The length check keeps the value at 255 or less,
// so the cast at the end loses nothing: "0x1B" gives 27, while "0x", "1B" and "0x100" give
// nothing.
std::optional<std::uint8_t> parse_hex_byte(std::string_view s) {
    if (s.size() < 3 || s.size() > 4 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) {
        return std::nullopt;
    }
    unsigned value = 0;
    const char* first = s.data() + 2;
    const char* last = s.data() + s.size();
    auto [end, ec] = std::from_chars(first, last, value, 16);
    // A word that starts with good digits but goes on with something else, such as "0x1G", is
    // refused as a whole.
    if (ec != std::errc{} || end != last) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// Reads a decimal number of 0 or more that fills the whole word. "12" gives 12; an empty word,
// "12a", "+5", "-3" and a number too large for int give nothing.
std::optional<int> parse_number(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Runs of blanks count as one separator, and blanks at either end yield no empty word. The words
// are views into `s`, so they last no longer than the text behind it.
std::vector<std::string_view> split_blanks(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_blank(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !is_blank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// Takes one blank-separated word off the front of `s`, and the one blank that
// ends it, so that what is left keeps its own leading blanks.
std::string_view take_word(std::string_view& s) {
    std::size_t start = 0;
    while (start < s.size() && is_blank(s[start])) ++start;
    std::size_t end = start;
    while (end < s.size() && !is_blank(s[end])) ++end;
    std::string_view word = s.substr(start, end - start);
    // One blank goes with the word, the others stay: from "3 5  OK" two calls take "3" and "5" and
    // leave " OK", with its leading blank. The min covers a word that ends the text, where there
    // is no blank to drop.
    s.remove_prefix(std::min(s.size(), end + 1));
    return word;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Parses the arguments of one command into `c`; returns what is wrong, or
// an empty string.
std::string parse_arguments(std::string_view word, std::string_view rest, bool has_rest,
                            ScriptCommand& c) {
    // Both numbers are parsed before either is stored, so a bad second number leaves `a` and `b`
    // as they were.
    auto numbers = [&](int& a, int& b, const char* usage) -> std::string {
        auto words = split_blanks(rest);
        if (words.size() != 2) return std::string("usage: ") + usage;
        auto first = parse_number(words[0]);
        if (!first) return "bad number " + quoted(words[0]);
        auto second = parse_number(words[1]);
        if (!second) return "bad number " + quoted(words[1]);
        a = *first;
        b = *second;
        return {};
    };
    // The text is taken as written, blanks at either end included, since a check may depend on
    // them. A command followed by a single blank and nothing more has an empty text and gets the
    // usage message.
    auto text_argument = [&](const char* usage) -> std::string {
        if (!has_rest || rest.empty()) return std::string("usage: ") + usage;
        c.text = std::string(rest);
        return {};
    };

    if (word == "type") {
        c.kind = CommandKind::type;
        if (!has_rest || rest.empty()) return "usage: type TEXT";
        // Converted here so that next_input can make one key event from each byte.
        c.text = utf8_to_cp437(std::string(rest));
        return {};
    }
    if (word == "key") {
        c.kind = CommandKind::key;
        auto words = split_blanks(rest);
        if (words.empty() || words.size() > 2) return "usage: key NAME [N]";
        auto key = key_by_name(words[0]);
        if (!key) return "unknown key name " + quoted(words[0]);
        c.key = *key;
        if (words.size() == 2) {
            auto count = parse_number(words[1]);
            // Zero is refused as well: next_input promises at least one event for an input
            // command, and a count of 0 would give it none.
            if (!count || *count < 1) return "bad number " + quoted(words[1]);
            c.count = *count;
        }
        return {};
    }
    if (word == "click") {
        c.kind = CommandKind::click;
        return numbers(c.x_px, c.y_px, "click X Y");
    }
    if (word == "click-cell") {
        c.kind = CommandKind::click_cell;
        return numbers(c.row, c.col, "click-cell ROW COL");
    }
    if (word == "click-text") {
        c.kind = CommandKind::click_text;
        return text_argument("click-text TEXT");
    }
    if (word == "expect") {
        c.kind = CommandKind::expect;
        return text_argument("expect TEXT");
    }
    if (word == "expect-not") {
        c.kind = CommandKind::expect_not;
        return text_argument("expect-not TEXT");
    }
    if (word == "expect-at") {
        c.kind = CommandKind::expect_at;
        // The order matters: each call shortens `rest`, so after the row and the column what
        // remains is the text with its own blanks intact.
        std::string_view row_word = take_word(rest);
        std::string_view col_word = take_word(rest);
        if (row_word.empty() || col_word.empty() || rest.empty()) {
            return "usage: expect-at ROW COL TEXT";
        }
        auto row = parse_number(row_word);
        if (!row) return "bad number " + quoted(row_word);
        auto col = parse_number(col_word);
        if (!col) return "bad number " + quoted(col_word);
        c.row = *row;
        c.col = *col;
        c.text = std::string(rest);
        return {};
    }
    if (word == "expect-title") {
        c.kind = CommandKind::expect_title;
        return text_argument("expect-title TEXT");
    }
    if (word == "screen") {
        c.kind = CommandKind::screen;
        return text_argument("screen FILE");
    }
    if (word == "hold") {
        c.kind = CommandKind::hold;
        return text_argument("hold FILE");
    }
    if (word == "crash") {
        c.kind = CommandKind::crash;
        // Blanks after the word are accepted; an argument is not.
        if (has_rest && !split_blanks(rest).empty()) return "usage: crash";
        return {};
    }
    if (word == "snapshot") {
        c.kind = CommandKind::snapshot;
        return text_argument("snapshot FILE");
    }
    return "unknown command " + quoted(word);
}

// Turns UTF-8 into one element a code point, so that an index into the result is a column on the
// screen. For example the bytes C3 A9 give 0x03 from the first and 0x29 from the second, which
// join to 0xE9.
std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto byte = static_cast<unsigned char>(s[i]);
        int extra = byte < 0x80 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
        // A byte that cannot start a character, or a sequence cut off by the end of the text,
        // becomes one replacement character. Decoding moves on by a single byte, so the loop
        // always ends and never reads past `s`.
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask strips the length marker from the first byte: it keeps 5 bits of a two-byte
        // sequence, 4 of a three-byte one and 3 of a four-byte one. Each following byte then adds
        // 6 bits.
        char32_t cp = extra == 0 ? byte : (byte & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// A position in cells, both counted from 0.
struct CellPlace {
    int row = 0;
    int col = 0;
};

// Finds the topmost row holding `text`, and the leftmost match within it. Rows are searched one at
// a time, so a text that wraps onto the next row is not found. With no rows at all the result is
// nothing.
std::optional<CellPlace> find_text(const std::vector<std::string>& rows, std::string_view text) {
    std::u32string wanted = decode_utf8(text);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Columns must count cells, not bytes: in a row that starts with a three-byte line
        // character followed by "OK", the text is at byte 3 but in column 1.
        std::u32string row = decode_utf8(rows[r]);
        auto at = row.find(wanted);
        if (at != std::u32string::npos) {
            return CellPlace{static_cast<int>(r), static_cast<int>(at)};
        }
    }
    return std::nullopt;
}

bool shows_at(const std::vector<std::string>& rows, int row, int col, std::string_view text) {
    if (row < 0 || row >= static_cast<int>(rows.size())) return false;
    std::u32string cells = decode_utf8(rows[row]);
    std::u32string wanted = decode_utf8(text);
    // The column is checked first because compare throws when it starts beyond the end of the
    // string. A text that would run past the last column is compared with the shorter remainder
    // and so does not match.
    return static_cast<std::size_t>(col) <= cells.size() &&
           cells.compare(col, wanted.size(), wanted) == 0;
}

InputEvent key_event(KeyPair key) {
    InputEvent e;
    e.type = InputEvent::Type::key;
    e.key = key;
    return e;
}

// A click is a press followed by a release at the same pixel; the order of the two is the order in
// which they are delivered.
void add_click(std::vector<InputEvent>& events, int x_px, int y_px) {
    for (auto type : {InputEvent::Type::press, InputEvent::Type::release}) {
        InputEvent e;
        e.type = type;
        e.x_px = x_px;
        e.y_px = y_px;
        events.push_back(e);
    }
}

}  // namespace

// Tries the spelled names first, then the function keys F1 to F10, then a raw pair of character
// and scan code.
std::optional<KeyPair> key_by_name(std::string_view name) {
    for (const auto& k : named_keys) {
        if (k.name == name) return k.key;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        auto n = parse_number(name.substr(1));
        // The scan codes of F1 to F10 follow one another, so F10 is f1 + 9. The test for '0'
        // refuses "F01", which would otherwise pass as F1.
        if (n && *n >= 1 && *n <= 10 && name[1] != '0') {
            return KeyPair{0x00, static_cast<std::uint8_t>(scan::f1 + *n - 1)};
        }
    }
    // A raw pair names the character first, then the scan code: "0x0D:0x1C" gives character 0x0D
    // with scan code 0x1C. If either half is malformed, the whole name is unknown.
    auto colon = name.find(':');
    if (colon != std::string_view::npos) {
        auto character = parse_hex_byte(name.substr(0, colon));
        auto scan_code = parse_hex_byte(name.substr(colon + 1));
        if (character && scan_code) return KeyPair{*character, *scan_code};
    }
    return std::nullopt;
}

// The scan codes of neighbouring keys in a row are consecutive, so the code is that of the row's
// first key plus the position found. 'e' and 'E' are both at position 2 of the second row: 0x10 +
// 2 = 0x12.
std::uint8_t us_scan_code(std::uint8_t character) {
    struct Row {
        std::string_view plain;
        std::string_view shifted;
        std::uint8_t first_scan;
    };
    // The strings of a row must stay aligned, since the same position in `plain` and `shifted`
    // means the same key. The fourth row starts with the backslash, whose code 0x2B comes just
    // before that of 'z', 0x2C.
    static constexpr std::array<Row, 4> rows{{
        {"1234567890-=", "!@#$%^&*()_+", 0x02},
        {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
        {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
        {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
    }};
    for (const auto& row : rows) {
        for (auto* keys : {&row.plain, &row.shifted}) {
            auto at = keys->find(static_cast<char>(character));
            if (at != std::string_view::npos) {
                return static_cast<std::uint8_t>(row.first_scan + at);
            }
        }
    }
    // Keys that lie outside the four consecutive runs.
    switch (character) {
        case ' ':
            return scan::space;
        case 0x09:
            return scan::tab;
        case 0x0D:
            return scan::enter;
        case 0x1B:
            return scan::escape;
        case 0x08:
            return scan::backspace;
        default:
            return 0;
    }
}

std::optional<Script> parse_script(std::string_view text, const std::string& source_name,
                                   std::string& error) {
    Script script;
    std::string problems;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        std::size_t end = text.find('\n');
        // On a last line without a newline `end` is npos; substr then takes all that is left, and
        // the next step empties `text`, which ends the loop.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A line ending written on another system is not part of the text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The blank test comes first and is also true for an empty line, so front is not called on
        // one. Skipped lines still count, which keeps the line numbers in messages equal to those
        // in the file.
        if (std::all_of(line.begin(), line.end(), is_blank) || line.front() == '#') continue;

        // The word ends at the first space and that one space is dropped, so further spaces belong
        // to the argument: "type" followed by two spaces and "a" types a space and an "a". A line
        // that begins with a space has an empty word and is reported as an unknown command.
        std::size_t blank = line.find(' ');
        std::string_view word = line.substr(0, blank);
        bool has_rest = blank != std::string_view::npos;
        std::string_view rest = has_rest ? line.substr(blank + 1) : std::string_view{};

        ScriptCommand command;
        command.line = line_number;
        // The command owns copies of its texts, so the script does not depend on `text` after
        // parsing.
        command.source = std::string(line);
        std::string wrong = parse_arguments(word, rest, has_rest, command);
        if (!wrong.empty()) {
            problems += source_name + ":" + std::to_string(line_number) + ": " + wrong + "\n";
        } else {
            script.commands.push_back(std::move(command));
        }
    }
    if (!problems.empty()) {
        // Drops the newline after the last problem; those between problems stay.
        problems.pop_back();
        error = problems;
        return std::nullopt;
    }
    return script;
}

std::optional<Script> load_script(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    // Opening can succeed and reading still fail, which shows as a bad stream. An empty file is no
    // error here and gives a script without commands.
    if (in.bad()) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    auto script = parse_script(contents.str(), path, error);
    if (!script) return std::nullopt;
    script->path = path;
    // The path must be spelled exactly as in the setting for the position to count, because
    // script_start_from compares the two as plain strings.
    script->start = script_start_from(get_environment(script_position_setting), path);
    return script;
}

std::string script_position_value(std::size_t next_command, const std::string& path) {
    return std::to_string(next_command) + " " + path;
}

std::size_t script_start_from(const std::optional<std::string>& value, const std::string& path) {
    if (!value) return 0;
    // The first blank ends the number, so a path may hold blanks itself: "12 my script.txt" means
    // command 12 of "my script.txt".
    const std::size_t blank = value->find(' ');
    if (blank == std::string::npos || value->substr(blank + 1) != path) return 0;
    std::size_t start = 0;
    const char* first = value->data();
    const char* last = value->data() + blank;
    auto [end, ec] = std::from_chars(first, last, start);
    // A position that is not entirely a number counts as absent and the script starts from the
    // beginning. The value is not checked against the script's length here; the ScriptRunner
    // constructor limits it.
    if (ec != std::errc{} || end != last || first == last) return 0;
    return start;
}

void ShownScreen::assign(const ScreenView& view) {
    // Without a framebuffer the copy counts as empty again, and view gives an empty view even
    // though older pixels may still be stored.
    assigned_ = view.framebuffer != nullptr;
    if (view.framebuffer) framebuffer_ = *view.framebuffer;
    if (view.palette) palette_ = *view.palette;
    // The font is kept as a pointer and not copied, so it must outlive this object or the next
    // assign.
    font_ = view.font;
    rows_ = view.rows;
    cols_ = view.cols;
    title_ = std::string(view.title);
}

// Compares size, palette and pixels; the title, the font and the numbers of rows and columns play
// no part. False before the first assign, and for a view that lacks a framebuffer or a palette.
bool ShownScreen::same_as(const ScreenView& view) const {
    if (!assigned_ || !view.framebuffer || !view.palette) return false;
    const Framebuffer& other = *view.framebuffer;
    return other.width_px() == framebuffer_.width_px() &&
           other.height_px() == framebuffer_.height_px() && *view.palette == palette_ &&
           std::equal(other.bits().begin(), other.bits().end(), framebuffer_.bits().begin(),
                      framebuffer_.bits().end());
}

ScreenView ShownScreen::view() const {
    if (!assigned_) return ScreenView{};
    // The view points into this object's own members, so it must not outlive the object.
    return ScreenView{&framebuffer_, &palette_, font_, rows_, cols_, title_, {}, {}};
}

std::vector<std::string> screen_rows(const ScreenView& view) {
    // The empty result for a screen that cannot be read is what makes fail report that nothing has
    // been shown yet.
    if (!view.framebuffer || !view.font || view.rows <= 0 || view.cols <= 0) return {};
    return read_screen_text(view);
}

ScriptRunner::ScriptRunner(Script script, std::ostream& diagnostics)
    : script_(std::move(script)), diagnostics_(&diagnostics) {
    // A start beyond the end becomes the end: the script then counts as finished, and the first
    // wait for input ends the run with RunEnded{3}.
    next_ = std::min(script_.start, script_.commands.size());
}

void ScriptRunner::publish_position() const {
    // A script parsed from text has no file that another program could read, so there is no
    // position to pass on.
    if (script_.path.empty()) return;
    set_environment(script_position_setting, script_position_value(next_, script_.path));
}

// Looks at the very next command and nothing further. A pending check, another key or a count
// above 1 leaves the script where it is, to be handled by next_input.
bool ScriptRunner::take_key(KeyPair key) {
    if (next_ >= script_.commands.size()) return false;
    const ScriptCommand& c = script_.commands[next_];
    if (c.kind != CommandKind::key || c.count != 1 || !(c.key == key)) return false;
    ++next_;
    publish_position();
    return true;
}

std::vector<InputEvent> ScriptRunner::next_input(const ScreenView& shown) {
    while (next_ < script_.commands.size()) {
        // The step forward comes before the command is carried out, so the position published for
        // an input command is the one after it. With a key as command 1 and a check as command 2,
        // "2 FILE" is published, and a program that takes over runs the check.
        const ScriptCommand& c = script_.commands[next_++];
        std::vector<InputEvent> events;
        // A program that takes over from this one now goes on after `c`.
        if (c.kind == CommandKind::type || c.kind == CommandKind::key ||
            c.kind == CommandKind::click || c.kind == CommandKind::click_cell ||
            c.kind == CommandKind::click_text)
            publish_position();
        switch (c.kind) {
            case CommandKind::type:
                for (char ch : c.text) {
                    auto character = static_cast<std::uint8_t>(ch);
                    // The whole text is returned in one call, one event a character. A character
                    // without a key on the US layout still gets an event, with scan code 0.
                    events.push_back(key_event(KeyPair{character, us_scan_code(character)}));
                }
                return events;
            case CommandKind::key:
                events.assign(static_cast<std::size_t>(c.count), key_event(c.key));
                return events;
            case CommandKind::click:
                add_click(events, c.x_px, c.y_px);
                return events;
            case CommandKind::click_cell:
                // Aims at the middle of the cell, so row 2, column 10 gives x = 84 and y = 20.
                add_click(events, c.col * cell_px + cell_px / 2, c.row * cell_px + cell_px / 2);
                return events;
            case CommandKind::click_text: {
                // The text is looked up on the screen passed in, after the checks before this
                // command have passed on that same screen.
                auto rows = screen_rows(shown);
                auto place = find_text(rows, c.text);
                if (!place) fail(c, "the screen does not show the text", rows);
                int cells = static_cast<int>(decode_utf8(c.text).size());
                // Half the width of the text is added to its left edge: five cells found at column
                // 10 give x = 80 + 20 = 100, the middle of the text. The width is counted in code
                // points, since a character may take several bytes.
                add_click(events, place->col * cell_px + cells * cell_px / 2,
                          place->row * cell_px + cell_px / 2);
                return events;
            }
            default:
                // A check yields no events, so the loop goes on to the next command; a failed one
                // leaves by exception from here.
                check(c, shown);
                break;
        }
    }
    *diagnostics_ << "script ended while waiting for input\n";
    // Reached when no input command is left, after any checks at the end of the script have been
    // made.
    throw RunEnded{3};
}

// Returns when the check holds and leaves through fail when it does not. Commands that write a
// file report a failure to write and let the run go on.
void ScriptRunner::check(const ScriptCommand& c, const ScreenView& shown) {
    switch (c.kind) {
        case CommandKind::expect: {
            auto rows = screen_rows(shown);
            if (!find_text(rows, c.text)) fail(c, "the screen does not show the text", rows);
            break;
        }
        case CommandKind::expect_at: {
            auto rows = screen_rows(shown);
            if (!shows_at(rows, c.row, c.col, c.text)) {
                fail(c, "the screen does not show the text at that cell", rows);
            }
            break;
        }
        case CommandKind::expect_not: {
            auto rows = screen_rows(shown);
            // Passes when no rows can be read, since nothing is found in an empty screen.
            if (find_text(rows, c.text)) fail(c, "the screen shows the text", rows);
            break;
        }
        case CommandKind::expect_title: {
            // The title must equal the text in full, unlike the screen checks, which accept the
            // text as part of a row.
            if (shown.title != c.text) {
                fail(c, "the window's title is \"" + std::string(shown.title) + "\"",
                     screen_rows(shown));
            }
            break;
        }
        case CommandKind::screen: {
            // Written as every file is: a new one exclusively, never
            // through a dangling link.
            std::string text;
            // Rows keep their trailing blanks and each ends with a newline, so the columns in the
            // file match those on the screen.
            for (const auto& row : screen_rows(shown)) text += row + '\n';
            const std::span<const std::uint8_t> bytes(
                reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            if (write_whole_file(c.text, bytes) != WriteStatus::written) {
                *diagnostics_ << "script line " << c.line << ": cannot write " << c.text << "\n";
            }
            break;
        }
        case CommandKind::crash:
            kill_this_process();
        case CommandKind::hold: {
            // Bounded, so that a test that went wrong leaves no designer
            // waiting for ever.
            constexpr int polls = 180 * 50;
            // With an error code exists does not throw; a path that cannot be examined counts as
            // not there yet, and the wait goes on.
            std::error_code ec;
            // The file is looked for before the first sleep, so one that is already there costs no
            // time. The limit is 180 * 50 = 9000 sleeps of 20 ms, which is 180 s; sleeping can
            // take longer than asked, so the real wait may be somewhat longer.
            for (int i = 0; !std::filesystem::exists(c.text, ec); ++i) {
                if (i == polls)
                    fail(c, c.text + " did not appear within 180 s", screen_rows(shown));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            break;
        }
        case CommandKind::snapshot: {
            std::string error;
            if (!write_png(c.text, shown, error)) {
                *diagnostics_ << "script line " << c.line << ": " << error << "\n";
            }
            break;
        }
        default:
            break;
    }
}

// Reports the failed command as written, the reason and the rows the check was given, then ends
// the run; it never returns, so callers may rely on the check having held after it.
void ScriptRunner::fail(const ScriptCommand& c, const std::string& why,
                        const std::vector<std::string>& rows) {
    std::ostream& out = *diagnostics_;
    out << "script line " << c.line << " failed: " << c.source << "\n"
        << why << "; the screen shows:\n";
    if (rows.empty()) out << "(nothing has been shown yet)\n";
    for (const auto& row : rows) {
        // Trailing spaces are cut from the report. A row of spaces alone gives npos and is printed
        // as an empty line, so the rows can still be counted.
        std::size_t end = row.find_last_not_of(' ');
        out << (end == std::string::npos ? std::string() : row.substr(0, end + 1)) << "\n";
    }
    // Flushed before the throw, so that the explanation is out before the run is unwound.
    out.flush();
    throw RunEnded{1};
}

}  // namespace vod
