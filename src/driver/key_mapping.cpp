/*
 * Classifies key presses, pairs typed text with the key that typed it, and searches the same
 * mapping backwards to turn a pair into a keystroke. map_key_down keeps no state; KeyTranslator
 * acts on its answer and remembers between events which scan code the coming text belongs to. A
 * key's events must therefore arrive as key_down, text, key_up: the text event uses up what the
 * press left, and releasing a non-modifier key clears it. Since stroke_for tries map_key_down on
 * the known keys, a change to the mapping also changes which strokes it finds.
 */
#include "driver/key_mapping.hpp"

#include <array>
#include <string_view>

#include "driver/font.hpp"

namespace vod {

namespace {

// Two positions may share a scan code (both Ctrl keys have 1Dh, Home and keypad 7 have 47h), so a
// scan code alone does not identify a key. Positions without a row here, such as F11, get scan
// code 0.
struct PositionScan {
    KeyPosition position;
    std::uint8_t scan;
    char us_character;  // what the key types on a US layout, 0 for none
};

// Keys other than the letters and the digit row, which are contiguous in
// KeyPosition and handled arithmetically.
constexpr PositionScan position_scans[] = {
    {KeyPosition::escape, 0x01, '\x1B'},
    {KeyPosition::minus, 0x0C, '-'},
    {KeyPosition::equals, 0x0D, '='},
    {KeyPosition::backspace, 0x0E, '\b'},
    {KeyPosition::tab, 0x0F, '\t'},
    {KeyPosition::left_bracket, 0x1A, '['},
    {KeyPosition::right_bracket, 0x1B, ']'},
    {KeyPosition::enter, 0x1C, '\r'},
    {KeyPosition::left_ctrl, 0x1D, 0},
    {KeyPosition::right_ctrl, 0x1D, 0},
    {KeyPosition::semicolon, 0x27, ';'},
    {KeyPosition::apostrophe, 0x28, '\''},
    {KeyPosition::grave, 0x29, '`'},
    {KeyPosition::left_shift, 0x2A, 0},
    {KeyPosition::backslash, 0x2B, '\\'},
    {KeyPosition::non_us_hash, 0x2B, '\\'},
    {KeyPosition::comma, 0x33, ','},
    {KeyPosition::period, 0x34, '.'},
    {KeyPosition::slash, 0x35, '/'},
    {KeyPosition::right_shift, 0x36, 0},
    {KeyPosition::kp_multiply, 0x37, 0},
    {KeyPosition::left_alt, 0x38, 0},
    {KeyPosition::right_alt, 0x38, 0},
    {KeyPosition::space, 0x39, ' '},
    {KeyPosition::caps_lock, 0x3A, 0},
    {KeyPosition::f1, 0x3B, 0},
    {KeyPosition::f2, 0x3C, 0},
    {KeyPosition::f3, 0x3D, 0},
    {KeyPosition::f4, 0x3E, 0},
    {KeyPosition::f5, 0x3F, 0},
    {KeyPosition::f6, 0x40, 0},
    {KeyPosition::f7, 0x41, 0},
    {KeyPosition::f8, 0x42, 0},
    {KeyPosition::f9, 0x43, 0},
    {KeyPosition::f10, 0x44, 0},
    {KeyPosition::num_lock, 0x45, 0},
    {KeyPosition::scroll_lock, 0x46, 0},
    {KeyPosition::home, 0x47, 0},
    {KeyPosition::up, 0x48, 0},
    {KeyPosition::page_up, 0x49, 0},
    {KeyPosition::left, 0x4B, 0},
    {KeyPosition::right, 0x4D, 0},
    {KeyPosition::end, 0x4F, 0},
    {KeyPosition::down, 0x50, 0},
    {KeyPosition::page_down, 0x51, 0},
    {KeyPosition::insert, 0x52, 0},
    {KeyPosition::del, 0x53, '\x7F'},
    {KeyPosition::kp_7, 0x47, 0},
    {KeyPosition::kp_8, 0x48, 0},
    {KeyPosition::kp_9, 0x49, 0},
    {KeyPosition::kp_minus, 0x4A, 0},
    {KeyPosition::kp_4, 0x4B, 0},
    {KeyPosition::kp_5, 0x4C, 0},
    {KeyPosition::kp_6, 0x4D, 0},
    {KeyPosition::kp_plus, 0x4E, 0},
    {KeyPosition::kp_1, 0x4F, 0},
    {KeyPosition::kp_2, 0x50, 0},
    {KeyPosition::kp_3, 0x51, 0},
    {KeyPosition::kp_0, 0x52, 0},
    {KeyPosition::kp_period, 0x53, 0},
    {KeyPosition::non_us_backslash, 0x56, '\\'},
    {KeyPosition::kp_enter, 0x1C, 0},
    {KeyPosition::kp_divide, 0x35, 0},
};

// Scan codes of A..Z, in KeyPosition order.
constexpr std::array<std::uint8_t, 26> letter_scans{
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

bool is_letter(KeyPosition s) {
    return s >= KeyPosition::a && s <= KeyPosition::z;
}
// digit_0 closes the range (39, after digit_9 at 38), as on the keyboard's digit row.
bool is_digit(KeyPosition s) {
    return s >= KeyPosition::digit_1 && s <= KeyPosition::digit_0;
}

// Runs from kp_1 (89) to kp_0 (98). These keys carry the scan codes of the navigation keys, which
// lets map_key_down report them as navigation when Num Lock is off.
bool is_keypad_number(KeyPosition s) {
    return (s >= KeyPosition::kp_1 && s <= KeyPosition::kp_0) || s == KeyPosition::kp_period;
}

// Keypad Enter is left out because map_key_down reports it exactly as the main Enter.
bool is_keypad_operator(KeyPosition s) {
    return s == KeyPosition::kp_multiply || s == KeyPosition::kp_minus ||
           s == KeyPosition::kp_plus || s == KeyPosition::kp_divide;
}

// The GUI keys and mode have no scan code but count as modifiers, so pressing one leaves the
// translator's state alone.
bool is_modifier(KeyPosition s) {
    switch (s) {
        case KeyPosition::left_ctrl:
        case KeyPosition::right_ctrl:
        case KeyPosition::left_shift:
        case KeyPosition::right_shift:
        case KeyPosition::left_alt:
        case KeyPosition::right_alt:
        case KeyPosition::left_gui:
        case KeyPosition::right_gui:
        case KeyPosition::caps_lock:
        case KeyPosition::num_lock:
        case KeyPosition::scroll_lock:
        case KeyPosition::mode:
            return true;
        default:
            return false;
    }
}

// Keys of the typing block whose press types a character.
bool types_text(KeyPosition s) {
    if (is_letter(s) || is_digit(s)) return true;
    switch (s) {
        case KeyPosition::minus:
        case KeyPosition::equals:
        case KeyPosition::left_bracket:
        case KeyPosition::right_bracket:
        case KeyPosition::semicolon:
        case KeyPosition::apostrophe:
        case KeyPosition::grave:
        case KeyPosition::backslash:
        case KeyPosition::non_us_hash:
        case KeyPosition::non_us_backslash:
        case KeyPosition::comma:
        case KeyPosition::period:
        case KeyPosition::slash:
        case KeyPosition::space:
            return true;
        default:
            return false;
    }
}

KeyDownMeaning pair_of(std::uint8_t character, std::uint8_t scan) {
    return {KeyDownMeaning::Kind::pair, KeyPair{character, scan}};
}

// The character 0 is only a placeholder; KeyTranslator::text supplies the real one.
KeyDownMeaning text_with(std::uint8_t scan) {
    return {KeyDownMeaning::Kind::text_follows, KeyPair{0, scan}};
}

constexpr KeyDownMeaning ignored{};

// Negative when `s` comes before `from`, so callers check the range before using it as an index.
int offset(KeyPosition s, KeyPosition from) {
    return static_cast<int>(s) - static_cast<int>(from);
}

// The letter a key gives on a US layout, 0 for the others.
char us_letter(KeyPosition s) {
    return is_letter(s) ? static_cast<char>('a' + offset(s, KeyPosition::a)) : 0;
}

// Characters below 20h are what Ctrl combinations report; typed text never
// stands for them.
bool printable(std::uint8_t character) {
    return character >= 0x20;
}

}  // namespace

char us_character(KeyPosition position) {
    if (is_letter(position)) return us_letter(position);
    // Must come before the digit test: digit_0 is nine places after digit_1, and '1' + 9 would be
    // ':'.
    if (position == KeyPosition::digit_0) return '0';
    if (is_digit(position)) return static_cast<char>('1' + offset(position, KeyPosition::digit_1));
    for (const auto& p : position_scans) {
        if (p.position == position) return p.us_character;
    }
    return 0;
}

std::uint8_t bios_scan(KeyPosition position) {
    if (is_letter(position))
        return letter_scans[static_cast<std::size_t>(offset(position, KeyPosition::a))];
    // The row's scan codes run on from 02h: digit_1 gives 02h, and digit_0, nine places on, gives
    // 0Bh.
    if (is_digit(position))
        return static_cast<std::uint8_t>(0x02 + offset(position, KeyPosition::digit_1));
    for (const auto& p : position_scans) {
        if (p.position == position) return p.scan;
    }
    return 0;
}

KeyDownMeaning map_key_down(KeyPosition position, char letter, std::uint16_t mod) {
    const bool ctrl = (mod & key_mod::ctrl) != 0;
    // Right Alt is AltGr on most layouts: it picks characters, so only the
    // left one makes Alt combinations.
    const bool alt = (mod & key_mod::left_alt) != 0;
    const bool num_lock = (mod & key_mod::num_lock) != 0;
    const std::uint8_t scan_code = bios_scan(position);
    // Must precede the test for scan code 0, or the GUI keys would come out as ignored and end a
    // pending lone Alt.
    if (is_modifier(position)) return {KeyDownMeaning::Kind::modifier, KeyPair{0, scan_code}};
    if (scan_code == 0) return ignored;

    // Only Left and Right have a Ctrl code of their own: Ctrl+Left turns 4Bh into 73h, from the
    // keypad as well. Other navigation keys report their plain scan code even with Ctrl or Alt
    // held.
    auto navigation = [&](std::uint8_t nav_scan) {
        if (ctrl && nav_scan == scan::left) return pair_of(0, scan::ctrl_left);
        if (ctrl && nav_scan == scan::right) return pair_of(0, scan::ctrl_right);
        return pair_of(0, nav_scan);
    };

    if (is_keypad_number(position)) {
        // With Num Lock, keypad 7 waits for its text with scan 47h; without it, or with Ctrl or
        // left Alt held, it is Home (00h, 47h).
        if (num_lock && !ctrl && !alt) return text_with(scan_code);
        // Keypad 5 has no navigation meaning, and navigation() would otherwise report its 4Ch as a
        // key.
        if (position == KeyPosition::kp_5) return ignored;
        return navigation(scan_code);
    }
    if (is_keypad_operator(position)) return ctrl || alt ? ignored : text_with(scan_code);
    if (types_text(position)) {
        if (!ctrl && !alt) return text_with(scan_code);
        // The letter follows the layout while the scan code follows the position. Where the US Y
        // key types z, Ctrl with it gives (1Ah, 15h): 'z' - 'a' + 1 = 26, and 15h is the
        // position's code. Digits and punctuation have no combination here.
        if (letter < 'a' || letter > 'z') return ignored;
        if (alt) return ctrl ? ignored : pair_of(0, scan_code);
        return pair_of(static_cast<std::uint8_t>(letter - 'a' + 1), scan_code);
    }
    // These keys report the same pair whatever modifiers are held.
    switch (position) {
        case KeyPosition::escape:
            return pair_of(0x1B, scan::escape);
        case KeyPosition::tab:
            return pair_of(0x09, scan::tab);
        case KeyPosition::enter:
        case KeyPosition::kp_enter:
            return pair_of(0x0D, scan::enter);
        case KeyPosition::backspace:
            return pair_of(0x08, scan::backspace);
        default:
            break;
    }
    if (scan_code >= scan::f1 && scan_code <= scan::f1 + 9) return pair_of(0, scan_code);
    // The range 47h..53h also spans the keypad's 4Ah, 4Ch and 4Eh, but those keys have already
    // returned above.
    if (scan_code >= scan::home && scan_code <= scan::del) return navigation(scan_code);
    return ignored;
}

// `utf8` must point to a null-terminated string; an empty one gives an empty result.
std::string text_to_cp437(const char* utf8) {
    std::string out;
    std::string_view text(utf8);
    std::size_t at = 0;
    while (at < text.size()) {
        // One character: its lead byte and the continuation bytes after it.
        std::size_t length = 1;
        // Continuation bytes have the form 10xxxxxx: in C3h A9h the second byte masks to 80h, so
        // both bytes form one character.
        auto continues = [&](std::size_t i) {
            return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        };
        while (at + length < text.size() && continues(at + length)) ++length;
        std::string one(text.substr(at, length));
        at += length;
        std::string code = utf8_to_cp437(one);
        // Converting one character at a time tells a '?' that was typed from a '?' standing in for
        // a character without a code, which is dropped.
        if (code.size() == 1 && (code != "?" || one == "?")) out += code;
    }
    return out;
}

std::optional<KeyPair> KeyTranslator::key_down(const KeyPress& key) {
    KeyDownMeaning meaning = map_key_down(key.position, key.letter, key.mod);
    if (meaning.kind == KeyDownMeaning::Kind::modifier) {
        // Another modifier pressed while Alt is down does not clear the flag, so Alt, Shift, then
        // Alt released still counts as Alt alone.
        if (key.position == KeyPosition::left_alt || key.position == KeyPosition::right_alt) {
            alt_alone_ = true;
        }
        return std::nullopt;
    }
    // Any other key ends it, even one the mapping ignores.
    alt_alone_ = false;
    if (meaning.kind == KeyDownMeaning::Kind::text_follows) {
        last_down_ = LastDown::text_key;
        text_scan_ = meaning.pair.scan;
        return std::nullopt;
    }
    // Covers both reported and ignored keys, so that text() drops whatever text follows either of
    // them.
    last_down_ = LastDown::other;
    if (meaning.kind == KeyDownMeaning::Kind::pair) return meaning.pair;
    return std::nullopt;
}

std::optional<KeyPair> KeyTranslator::key_up(const KeyPress& key) {
    if (key.position == KeyPosition::left_alt || key.position == KeyPosition::right_alt) {
        // Read and cleared together, so one Alt press yields at most one Alt pair.
        bool alone = alt_alone_;
        alt_alone_ = false;
        if (alone) return KeyPair{0, scan::alt};
        return std::nullopt;
    }
    // Text arriving after the release no longer belongs to the key. Releasing a modifier keeps the
    // state, so letting go of Shift early does not cost the text its scan code.
    if (!is_modifier(key.position)) last_down_ = LastDown::none;
    return std::nullopt;
}

std::vector<KeyPair> KeyTranslator::text(const char* utf8) {
    std::vector<KeyPair> pairs;
    LastDown from = last_down_;
    // One press accounts for one text event; a further event without a new press is treated as
    // text without a key.
    last_down_ = LastDown::none;
    // Text typed by a key already reported as a combination (Alt+A gives
    // "a" as well) is not typed twice.
    if (from == LastDown::other) return pairs;
    // Text with no key press behind it gets scan code 0. If one event brings several characters,
    // they all share the same scan code.
    std::uint8_t scan_code = from == LastDown::text_key ? text_scan_ : 0;
    for (char c : text_to_cp437(utf8)) {
        auto character = static_cast<std::uint8_t>(c);
        if (printable(character)) pairs.push_back(KeyPair{character, scan_code});
    }
    return pairs;
}

std::optional<KeyStroke> stroke_for(KeyPair pair) {
    // The search below cannot find this pair, because the mapping classifies Alt as a modifier and
    // never as a pair.
    if (pair == KeyPair{0, scan::alt}) {
        return KeyStroke{true, {KeyPosition::left_alt, 0, key_mod::none}, {}};
    }
    // Try every key with the modifiers a BIOS pair can stand for, and keep
    // the first whose press the mapping reads back as the pair.
    constexpr std::uint16_t mods[] = {key_mod::none, key_mod::num_lock, key_mod::left_ctrl,
                                      key_mod::left_alt};
    // The range includes numbers without an enumerator; bios_scan gives 0 for them and they are
    // skipped. Ascending order settles ties: (0Dh, 1Ch) finds Enter (40) before keypad Enter (88).
    for (int s = static_cast<int>(KeyPosition::a); s <= static_cast<int>(KeyPosition::last); ++s) {
        auto position = static_cast<KeyPosition>(s);
        if (bios_scan(position) == 0) continue;
        // Shift is not among the modifiers, since the text itself carries the case: ('A', 1Eh)
        // becomes the A key with text "A". ('7', 47h) matches only once Num Lock is tried, on
        // keypad 7.
        for (std::uint16_t mod : mods) {
            KeyDownMeaning m = map_key_down(position, us_letter(position), mod);
            KeyStroke stroke{true, {position, us_letter(position), mod}, {}};
            if (m.kind == KeyDownMeaning::Kind::pair && m.pair == pair) return stroke;
            // A text key matches by scan code alone, so the character must be printable. That
            // keeps (01h, 1Eh) from matching the plain A key and lets the search go on to Ctrl+A.
            if (m.kind == KeyDownMeaning::Kind::text_follows && m.pair.scan == pair.scan &&
                printable(pair.character)) {
                stroke.text = cp437_to_utf8(std::string(1, static_cast<char>(pair.character)));
                return stroke;
            }
        }
    }
    // Text without a key, which KeyTranslator::text reads back with scan code 0 when no press
    // precedes it.
    if (pair.scan == 0 && printable(pair.character)) {
        KeyStroke stroke;
        stroke.text = cp437_to_utf8(std::string(1, static_cast<char>(pair.character)));
        return stroke;
    }
    return std::nullopt;
}

}  // namespace vod
