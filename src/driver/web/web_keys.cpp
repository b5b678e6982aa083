/*
 * Turns the page's key events into the key pairs the driver reads. press_of reduces an event to a
 * position, a letter and modifier bits; keys_ turns these into pairs, and key_down adds the pairs
 * of the typed text. keys_ carries over from one event to the next, so presses and releases have
 * to go through the same translator. The two tests at the end keep no state; the backend asks them
 * first and leaves the keys they match to the page or the browser.
 */
#include "driver/web/web_keys.hpp"

#include <cctype>

namespace vod {
namespace {

struct CodePosition {
    std::string_view code;
    KeyPosition position;
};

// The page's names of the keys other than the letters and digits, which
// are named arithmetically ("KeyA", "Digit1").
constexpr CodePosition code_positions[] = {
    {"Escape", KeyPosition::escape},
    {"Minus", KeyPosition::minus},
    {"Equal", KeyPosition::equals},
    {"Backspace", KeyPosition::backspace},
    {"Tab", KeyPosition::tab},
    {"BracketLeft", KeyPosition::left_bracket},
    {"BracketRight", KeyPosition::right_bracket},
    {"Enter", KeyPosition::enter},
    {"ControlLeft", KeyPosition::left_ctrl},
    {"ControlRight", KeyPosition::right_ctrl},
    {"Semicolon", KeyPosition::semicolon},
    {"Quote", KeyPosition::apostrophe},
    {"Backquote", KeyPosition::grave},
    {"ShiftLeft", KeyPosition::left_shift},
    {"Backslash", KeyPosition::backslash},
    {"IntlBackslash", KeyPosition::non_us_backslash},
    {"Comma", KeyPosition::comma},
    {"Period", KeyPosition::period},
    {"Slash", KeyPosition::slash},
    {"ShiftRight", KeyPosition::right_shift},
    {"NumpadMultiply", KeyPosition::kp_multiply},
    {"AltLeft", KeyPosition::left_alt},
    {"AltRight", KeyPosition::right_alt},
    {"Space", KeyPosition::space},
    {"CapsLock", KeyPosition::caps_lock},
    {"F1", KeyPosition::f1},
    {"F2", KeyPosition::f2},
    {"F3", KeyPosition::f3},
    {"F4", KeyPosition::f4},
    {"F5", KeyPosition::f5},
    {"F6", KeyPosition::f6},
    {"F7", KeyPosition::f7},
    {"F8", KeyPosition::f8},
    {"F9", KeyPosition::f9},
    {"F10", KeyPosition::f10},
    {"NumLock", KeyPosition::num_lock},
    {"ScrollLock", KeyPosition::scroll_lock},
    {"Home", KeyPosition::home},
    {"ArrowUp", KeyPosition::up},
    {"PageUp", KeyPosition::page_up},
    {"ArrowLeft", KeyPosition::left},
    {"ArrowRight", KeyPosition::right},
    {"End", KeyPosition::end},
    {"ArrowDown", KeyPosition::down},
    {"PageDown", KeyPosition::page_down},
    {"Insert", KeyPosition::insert},
    {"Delete", KeyPosition::del},
    {"Numpad7", KeyPosition::kp_7},
    {"Numpad8", KeyPosition::kp_8},
    {"Numpad9", KeyPosition::kp_9},
    {"NumpadSubtract", KeyPosition::kp_minus},
    {"Numpad4", KeyPosition::kp_4},
    {"Numpad5", KeyPosition::kp_5},
    {"Numpad6", KeyPosition::kp_6},
    {"NumpadAdd", KeyPosition::kp_plus},
    {"Numpad1", KeyPosition::kp_1},
    {"Numpad2", KeyPosition::kp_2},
    {"Numpad3", KeyPosition::kp_3},
    {"Numpad0", KeyPosition::kp_0},
    {"NumpadDecimal", KeyPosition::kp_period},
    {"NumpadEnter", KeyPosition::kp_enter},
    {"NumpadDivide", KeyPosition::kp_divide},
};

bool is_keypad_number(KeyPosition s) {
    // The range test needs KeyPosition to number kp_1 to kp_9 in a row with kp_0 right after them;
    // the period is tested apart.
    return (s >= KeyPosition::kp_1 && s <= KeyPosition::kp_0) || s == KeyPosition::kp_period;
}

// The key's text when it types one character (a single UTF-8 sequence);
// names such as "Enter" or "Dead" type none.
bool is_one_character(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    // The first byte tells how long its sequence is. "é" starts with 0xC3, so 2 bytes are expected
    // and 2 are there; "Enter" starts with 0x45, so 1 is expected but 5 are there.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return key.size() == length;
}

KeyPress press_of(const PageKey& key) {
    KeyPress press;
    press.position = position_of_page_code(key.code);
    // Only a lone ASCII letter is kept, in lower case, so "A" and "a" give the same letter and
    // Shift shows in the modifiers alone. The cast matters: isalpha is undefined for negative
    // values.
    if (key.key.size() == 1 && std::isalpha(static_cast<unsigned char>(key.key[0])))
        press.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key.key[0])));
    std::uint16_t mod = key_mod::none;
    // The event's flags don't tell left from right, so the left key's bit stands for either.
    if (key.shift) mod |= key_mod::left_shift;
    if (key.ctrl) mod |= key_mod::left_ctrl;
    if (key.alt) mod |= key_mod::left_alt;
    // A page tells no lock state; a keypad digit key that types a digit
    // has Num Lock on.
    if (is_keypad_number(press.position) && is_one_character(key.key)) mod |= key_mod::num_lock;
    press.mod = mod;
    return press;
}

}  // namespace

KeyPosition position_of_page_code(std::string_view code) {
    // Counts on from a first position, which holds only while KeyPosition numbers the letters, and
    // the digits 1 to 9, in a row: "KeyC" is a + 2.
    auto after = [](KeyPosition first, int n) {
        return static_cast<KeyPosition>(static_cast<int>(first) + n);
    };
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return after(KeyPosition::a, code[3] - 'A');
    // 0 is picked out by itself because the count starts at digit_1: "Digit3" is digit_1 + 2.
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? KeyPosition::digit_0 : after(KeyPosition::digit_1, code[5] - '1');
    for (const CodePosition& p : code_positions)
        if (p.code == code) return p.position;
    return KeyPosition::unknown;
}

PageKeyTranslator::Result PageKeyTranslator::key_down(const PageKey& key) {
    Result result;
    const KeyPress press = press_of(key);
    const KeyDownMeaning meaning = map_key_down(press.position, press.letter, press.mod);
    // Taken from the key's meaning, not from the pairs found, so a key whose text is still to
    // follow counts as used too, and the backend then keeps the browser from acting on it.
    result.used = meaning.kind == KeyDownMeaning::Kind::pair ||
                  meaning.kind == KeyDownMeaning::Kind::text_follows;
    if (const auto pair = keys_.key_down(press)) result.pairs.push_back(*pair);
    // The window's text event: what the key types, after its press.
    if (is_one_character(key.key)) {
        const std::string text(key.key);
        for (const KeyPair pair : keys_.text(text.c_str())) result.pairs.push_back(pair);
    }
    return result;
}

PageKeyTranslator::Result PageKeyTranslator::key_up(const PageKey& key) {
    Result result;
    // A release is used only if it yields a pair; otherwise the browser gets it.
    if (const auto pair = keys_.key_up(press_of(key))) {
        result.pairs.push_back(*pair);
        result.used = true;
    }
    return result;
}

void PageKeyTranslator::release_all() {
    // A fresh translator forgets whatever was held; no pairs are reported for it.
    keys_ = KeyTranslator{};
}

bool is_full_screen_key(const PageKey& key) {
    return key.code == "F11" || (key.alt && (key.code == "Enter" || key.code == "NumpadEnter"));
}

bool is_browser_shortcut(const PageKey& key) {
    if (key.code == "F5") return true;
    // Ctrl with Alt is no shortcut here; on Windows, AltGr can arrive as that combination.
    if (!key.ctrl || key.alt) return false;
    // The letter the layout types; a layout that types none (Cyrillic,
    // Greek) has the browser read the key's position instead.
    char letter = 0;
    // With Ctrl on "KeyW", a French layout types "z", which is no shortcut, while a Russian one
    // types a two-byte letter, so the position decides and gives 'w'.
    if (key.key.size() == 1 && std::isalpha(static_cast<unsigned char>(key.key[0])))
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key.key[0])));
    else if (key.code.size() == 4 && key.code.starts_with("Key"))
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key.code[3])));
    return letter == 'r' || letter == 'w' || letter == 'l' || letter == 't';
}

}  // namespace vod
