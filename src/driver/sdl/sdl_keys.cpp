/*
 * Turns SDL key presses and typed text into BIOS (character, scan code) pairs, and pairs back into
 * key strokes. Both directions rest on map_key_down, which keeps no state and sorts a press into a
 * pair, text to come, a modifier or nothing. KeyTranslator adds the memory between events:
 * key_down notes the scan code of a text key, text joins the characters to it, and key_up clears
 * it, so events must be passed on in the order SDL sends them. stroke_for finds a key by running
 * candidates through map_key_down, so a change to the mapping changes scripted keys with it.
 */
#include "driver/sdl/sdl_keys.hpp"

#include <array>
#include <string_view>

#include "driver/font.hpp"

namespace vod {

namespace {

// One key position. Scan codes repeat (Home and keypad 7 are both 47h), so a row is looked up by
// scancode, not by scan.
struct PositionScan {
    SDL_Scancode scancode;
    std::uint8_t scan;
    SDL_Keycode us_keycode;  // what the key gives on a US layout
};

// Keys other than the letters and the digit row, which are contiguous in
// SDL_Scancode and handled arithmetically.
constexpr PositionScan position_scans[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, SDLK_ESCAPE},
    {SDL_SCANCODE_MINUS, 0x0C, SDLK_MINUS},
    {SDL_SCANCODE_EQUALS, 0x0D, SDLK_EQUALS},
    {SDL_SCANCODE_BACKSPACE, 0x0E, SDLK_BACKSPACE},
    {SDL_SCANCODE_TAB, 0x0F, SDLK_TAB},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, SDLK_LEFTBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, SDLK_RIGHTBRACKET},
    {SDL_SCANCODE_RETURN, 0x1C, SDLK_RETURN},
    {SDL_SCANCODE_LCTRL, 0x1D, SDLK_LCTRL},
    {SDL_SCANCODE_RCTRL, 0x1D, SDLK_RCTRL},
    {SDL_SCANCODE_SEMICOLON, 0x27, SDLK_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, 0x28, SDLK_QUOTE},
    {SDL_SCANCODE_GRAVE, 0x29, SDLK_BACKQUOTE},
    {SDL_SCANCODE_LSHIFT, 0x2A, SDLK_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, 0x2B, SDLK_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, 0x2B, SDLK_BACKSLASH},
    {SDL_SCANCODE_COMMA, 0x33, SDLK_COMMA},
    {SDL_SCANCODE_PERIOD, 0x34, SDLK_PERIOD},
    {SDL_SCANCODE_SLASH, 0x35, SDLK_SLASH},
    {SDL_SCANCODE_RSHIFT, 0x36, SDLK_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, SDLK_KP_MULTIPLY},
    {SDL_SCANCODE_LALT, 0x38, SDLK_LALT},
    {SDL_SCANCODE_RALT, 0x38, SDLK_RALT},
    {SDL_SCANCODE_SPACE, 0x39, SDLK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, SDLK_CAPSLOCK},
    {SDL_SCANCODE_F1, 0x3B, SDLK_F1},
    {SDL_SCANCODE_F2, 0x3C, SDLK_F2},
    {SDL_SCANCODE_F3, 0x3D, SDLK_F3},
    {SDL_SCANCODE_F4, 0x3E, SDLK_F4},
    {SDL_SCANCODE_F5, 0x3F, SDLK_F5},
    {SDL_SCANCODE_F6, 0x40, SDLK_F6},
    {SDL_SCANCODE_F7, 0x41, SDLK_F7},
    {SDL_SCANCODE_F8, 0x42, SDLK_F8},
    {SDL_SCANCODE_F9, 0x43, SDLK_F9},
    {SDL_SCANCODE_F10, 0x44, SDLK_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, SDLK_NUMLOCKCLEAR},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, SDLK_SCROLLLOCK},
    {SDL_SCANCODE_HOME, 0x47, SDLK_HOME},
    {SDL_SCANCODE_UP, 0x48, SDLK_UP},
    {SDL_SCANCODE_PAGEUP, 0x49, SDLK_PAGEUP},
    {SDL_SCANCODE_LEFT, 0x4B, SDLK_LEFT},
    {SDL_SCANCODE_RIGHT, 0x4D, SDLK_RIGHT},
    {SDL_SCANCODE_END, 0x4F, SDLK_END},
    {SDL_SCANCODE_DOWN, 0x50, SDLK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, 0x51, SDLK_PAGEDOWN},
    {SDL_SCANCODE_INSERT, 0x52, SDLK_INSERT},
    {SDL_SCANCODE_DELETE, 0x53, SDLK_DELETE},
    {SDL_SCANCODE_KP_7, 0x47, SDLK_KP_7},
    {SDL_SCANCODE_KP_8, 0x48, SDLK_KP_8},
    {SDL_SCANCODE_KP_9, 0x49, SDLK_KP_9},
    {SDL_SCANCODE_KP_MINUS, 0x4A, SDLK_KP_MINUS},
    {SDL_SCANCODE_KP_4, 0x4B, SDLK_KP_4},
    {SDL_SCANCODE_KP_5, 0x4C, SDLK_KP_5},
    {SDL_SCANCODE_KP_6, 0x4D, SDLK_KP_6},
    {SDL_SCANCODE_KP_PLUS, 0x4E, SDLK_KP_PLUS},
    {SDL_SCANCODE_KP_1, 0x4F, SDLK_KP_1},
    {SDL_SCANCODE_KP_2, 0x50, SDLK_KP_2},
    {SDL_SCANCODE_KP_3, 0x51, SDLK_KP_3},
    {SDL_SCANCODE_KP_0, 0x52, SDLK_KP_0},
    {SDL_SCANCODE_KP_PERIOD, 0x53, SDLK_KP_PERIOD},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, SDLK_BACKSLASH},
    {SDL_SCANCODE_KP_ENTER, 0x1C, SDLK_KP_ENTER},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, SDLK_KP_DIVIDE},
};

// Scan codes of A..Z, in SDL_Scancode order.
constexpr std::array<std::uint8_t, 26> letter_scans{
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

bool is_letter(SDL_Scancode s) {
    return s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z;
}
// SDL orders the digit row 1..9 and then 0, so 0 is the upper end of the range.
bool is_digit(SDL_Scancode s) {
    return s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0;
}

// The keypad keys that Num Lock switches between characters and navigation. The keypad digits,
// too, run 1..9 and then 0.
bool is_keypad_number(SDL_Scancode s) {
    return (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_0) || s == SDL_SCANCODE_KP_PERIOD;
}

// These type the same character whatever Num Lock says. Keypad Enter is left out because it
// reports a pair of its own.
bool is_keypad_operator(SDL_Scancode s) {
    return s == SDL_SCANCODE_KP_MULTIPLY || s == SDL_SCANCODE_KP_MINUS ||
           s == SDL_SCANCODE_KP_PLUS || s == SDL_SCANCODE_KP_DIVIDE;
}

// Keys that report no pair when pressed. KeyTranslator::key_up uses the same test, so that letting
// go of Shift does not forget the text key pressed last.
bool is_modifier(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
        case SDL_SCANCODE_CAPSLOCK:
        case SDL_SCANCODE_NUMLOCKCLEAR:
        case SDL_SCANCODE_SCROLLLOCK:
        case SDL_SCANCODE_MODE:
            return true;
        default:
            return false;
    }
}

// Keys of the typing block whose press types a character.
bool types_text(SDL_Scancode s) {
    if (is_letter(s) || is_digit(s)) return true;
    switch (s) {
        case SDL_SCANCODE_MINUS:
        case SDL_SCANCODE_EQUALS:
        case SDL_SCANCODE_LEFTBRACKET:
        case SDL_SCANCODE_RIGHTBRACKET:
        case SDL_SCANCODE_SEMICOLON:
        case SDL_SCANCODE_APOSTROPHE:
        case SDL_SCANCODE_GRAVE:
        case SDL_SCANCODE_BACKSLASH:
        case SDL_SCANCODE_NONUSHASH:
        case SDL_SCANCODE_NONUSBACKSLASH:
        case SDL_SCANCODE_COMMA:
        case SDL_SCANCODE_PERIOD:
        case SDL_SCANCODE_SLASH:
        case SDL_SCANCODE_SPACE:
            return true;
        default:
            return false;
    }
}

KeyDownMeaning pair_of(std::uint8_t character, std::uint8_t scan) {
    return {KeyDownMeaning::Kind::pair, KeyPair{character, scan}};
}

// The character 0 is a placeholder; KeyTranslator::text supplies the real one and uses just the
// scan code from here.
KeyDownMeaning text_with(std::uint8_t scan) {
    return {KeyDownMeaning::Kind::text_follows, KeyPair{0, scan}};
}

constexpr KeyDownMeaning ignored{};

// The keycode stroke_for gives a key, as if the layout were US. The digit 0 is tested first
// because SDLK_0 lies below SDLK_1 while its scancode lies above that of 9: the sum in the next
// line would give ':' for it.
SDL_Keycode us_keycode(SDL_Scancode s) {
    if (is_letter(s)) return SDLK_a + (s - SDL_SCANCODE_A);
    if (s == SDL_SCANCODE_0) return SDLK_0;
    if (is_digit(s)) return SDLK_1 + (s - SDL_SCANCODE_1);
    for (const auto& p : position_scans) {
        if (p.scancode == s) return p.us_keycode;
    }
    return SDLK_UNKNOWN;
}

// Characters below 20h are what Ctrl combinations report; typed text never
// stands for them.
bool printable(std::uint8_t character) {
    return character >= 0x20;
}

}  // namespace

// Scan code by position: letters through their table, the digit row by arithmetic (1 gives 02h, 0
// gives 02h + 9 = 0Bh), the rest by a search of position_scans.
std::uint8_t bios_scan(SDL_Scancode scancode) {
    if (is_letter(scancode)) return letter_scans[scancode - SDL_SCANCODE_A];
    if (is_digit(scancode)) return static_cast<std::uint8_t>(0x02 + (scancode - SDL_SCANCODE_1));
    for (const auto& p : position_scans) {
        if (p.scancode == scancode) return p.scan;
    }
    return 0;
}

// The tests run from the special to the general, and several later ones count on the earlier ones
// having returned. Shift is not looked at: it shows in the text SDL delivers.
KeyDownMeaning map_key_down(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t mod) {
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    // Right Alt is AltGr on most layouts: it picks characters, so only the
    // left one makes Alt combinations.
    const bool alt = (mod & KMOD_LALT) != 0;
    const bool num_lock = (mod & KMOD_NUM) != 0;
    const std::uint8_t scan_code = bios_scan(scancode);
    // Comes before the test for scan code 0, since the GUI and Mode keys have no scan code here
    // but still count as modifiers.
    if (is_modifier(scancode)) return {KeyDownMeaning::Kind::modifier, KeyPair{0, scan_code}};
    if (scan_code == 0) return ignored;

    // Ctrl changes the left and right arrows alone; the other navigation keys report their plain
    // code with it, and Alt makes no difference.
    auto navigation = [&](std::uint8_t nav_scan) {
        if (ctrl && nav_scan == scan::left) return pair_of(0, scan::ctrl_left);
        if (ctrl && nav_scan == scan::right) return pair_of(0, scan::ctrl_right);
        return pair_of(0, nav_scan);
    };

    if (is_keypad_number(scancode)) {
        // With Ctrl or Alt held, the keypad navigates even when Num Lock is on.
        if (num_lock && !ctrl && !alt) return text_with(scan_code);
        // The middle key has no direction to report.
        if (scancode == SDL_SCANCODE_KP_5) return ignored;
        return navigation(scan_code);
    }
    if (is_keypad_operator(scancode)) return ctrl || alt ? ignored : text_with(scan_code);
    if (types_text(scancode)) {
        if (!ctrl && !alt) return text_with(scan_code);
        // The layout's letter decides, not the position: where the key at the US Q position gives
        // "a", Ctrl with it reports (01h, 10h). Digits and punctuation have no Ctrl or Alt pair
        // here.
        if (keycode < SDLK_a || keycode > SDLK_z) return ignored;
        if (alt) return ctrl ? ignored : pair_of(0, scan_code);
        return pair_of(static_cast<std::uint8_t>(keycode - SDLK_a + 1), scan_code);
    }
    // These keys report the same pair whichever modifiers are held, and both Enter keys report the
    // same one.
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
            return pair_of(0x1B, scan::escape);
        case SDL_SCANCODE_TAB:
            return pair_of(0x09, scan::tab);
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return pair_of(0x0D, scan::enter);
        case SDL_SCANCODE_BACKSPACE:
            return pair_of(0x08, scan::backspace);
        default:
            break;
    }
    if (scan_code >= scan::f1 && scan_code <= scan::f1 + 9) return pair_of(0, scan_code);
    // The codes of the keypad digits, minus and plus lie in this range as well, but those keys
    // have returned above.
    if (scan_code >= scan::home && scan_code <= scan::del) return navigation(scan_code);
    return ignored;
}

// Converts one character at a time, so that one without an equivalent is dropped without losing
// its neighbours. `utf8` must not be null.
std::string text_to_cp437(const char* utf8) {
    std::string out;
    std::string_view text(utf8);
    std::size_t at = 0;
    while (at < text.size()) {
        // One character: its lead byte and the continuation bytes after it.
        std::size_t length = 1;
        // Continuation bytes have the form 10xxxxxx: for C3h A9h the second byte matches, so both
        // are converted as one character.
        auto continues = [&](std::size_t i) {
            return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        };
        while (at + length < text.size() && continues(at + length)) ++length;
        std::string one(text.substr(at, length));
        at += length;
        std::string code = utf8_to_cp437(one);
        // A "?" made from anything but "?" counts as having no equivalent, so a typed question
        // mark survives and a substitute does not.
        if (code.size() == 1 && (code != "?" || one == "?")) out += code;
    }
    return out;
}

// Returns a pair for keys that are complete in themselves. For a text key it returns nothing and
// leaves the scan code for the text event that follows.
std::optional<KeyPair> KeyTranslator::key_down(const SDL_Keysym& key) {
    KeyDownMeaning meaning = map_key_down(key.scancode, key.sym, key.mod);
    if (meaning.kind == KeyDownMeaning::Kind::modifier) {
        // Other modifiers leave alt_alone_ as it is, so Shift pressed during Alt does not spoil
        // the lone Alt.
        if (key.scancode == SDL_SCANCODE_LALT || key.scancode == SDL_SCANCODE_RALT) {
            alt_alone_ = true;
        }
        return std::nullopt;
    }
    // Any key that is not a modifier ends a lone Alt, even one that is ignored.
    alt_alone_ = false;
    if (meaning.kind == KeyDownMeaning::Kind::text_follows) {
        last_down_ = LastDown::text_key;
        text_scan_ = meaning.pair.scan;
        return std::nullopt;
    }
    // Ignored keys are noted as well, so that text() drops whatever they type.
    last_down_ = LastDown::other;
    if (meaning.kind == KeyDownMeaning::Kind::pair) return meaning.pair;
    return std::nullopt;
}

// The lone Alt can be told only at its release, when it is known that no other key came in
// between.
std::optional<KeyPair> KeyTranslator::key_up(const SDL_Keysym& key) {
    if (key.scancode == SDL_SCANCODE_LALT || key.scancode == SDL_SCANCODE_RALT) {
        bool alone = alt_alone_;
        alt_alone_ = false;
        if (alone) return KeyPair{0, scan::alt};
        return std::nullopt;
    }
    // Text that arrives after the release belongs to no key and gets scan code 0.
    if (!is_modifier(key.scancode)) last_down_ = LastDown::none;
    return std::nullopt;
}

// Each printable character becomes a pair with the scan code of the key noted last. The note is
// used up, so a second text event without a new press gets scan code 0.
std::vector<KeyPair> KeyTranslator::text(const char* utf8) {
    std::vector<KeyPair> pairs;
    LastDown from = last_down_;
    last_down_ = LastDown::none;
    // Text typed by a key already reported as a combination (Alt+A gives
    // "a" as well) is not typed twice.
    if (from == LastDown::other) return pairs;
    std::uint8_t scan_code = from == LastDown::text_key ? text_scan_ : 0;
    for (char c : text_to_cp437(utf8)) {
        auto character = static_cast<std::uint8_t>(c);
        if (printable(character)) pairs.push_back(KeyPair{character, scan_code});
    }
    return pairs;
}

// Gives the stroke that KeyTranslator turns back into the pair, or nothing when no key and no text
// can stand for it, as for (0, 0).
std::optional<KeyStroke> stroke_for(KeyPair pair) {
    // The search below cannot find this pair, because map_key_down calls Alt a modifier.
    if (pair == KeyPair{0, scan::alt}) {
        return KeyStroke{true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, {}};
    }
    // Try every key with the modifiers a BIOS pair can stand for, and keep
    // the first whose press the mapping reads back as the pair.
    constexpr std::uint16_t mods[] = {KMOD_NONE, KMOD_NUM, KMOD_LCTRL, KMOD_LALT};
    // Scancode order settles ties: (0, 47h) finds Home before keypad 7. The pair ('7', 47h) passes
    // Home by, since Home types no text, and ends at keypad 7 with Num Lock.
    for (int s = SDL_SCANCODE_A; s < SDL_NUM_SCANCODES; ++s) {
        auto scancode = static_cast<SDL_Scancode>(s);
        if (bios_scan(scancode) == 0) continue;
        for (std::uint16_t mod : mods) {
            KeyDownMeaning m = map_key_down(scancode, us_keycode(scancode), mod);
            KeyStroke stroke{true, scancode, us_keycode(scancode), mod, {}};
            if (m.kind == KeyDownMeaning::Kind::pair && m.pair == pair) return stroke;
            // Only the scan code is compared; the character is not checked against the key. ('A',
            // 1Eh) gives the A key without Shift and the text "A". For (0, 1Eh) the character is
            // not printable, so the search goes on to Alt+A.
            if (m.kind == KeyDownMeaning::Kind::text_follows && m.pair.scan == pair.scan &&
                printable(pair.character)) {
                stroke.text = cp437_to_utf8(std::string(1, static_cast<char>(pair.character)));
                return stroke;
            }
        }
    }
    // A character without a key is sent as text alone, which text() reports with scan code 0 when
    // no key is noted.
    if (pair.scan == 0 && printable(pair.character)) {
        KeyStroke stroke;
        stroke.text = cp437_to_utf8(std::string(1, static_cast<char>(pair.character)));
        return stroke;
    }
    return std::nullopt;
}

}  // namespace vod
