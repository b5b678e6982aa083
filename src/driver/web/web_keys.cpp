#include "driver/web/web_keys.hpp"

#include <cctype>

namespace vod {
namespace {

struct CodePosition {
    std::string_view code;
    SDL_Scancode scancode;
};

// The page's names of the keys other than the letters and digits, which
// are named arithmetically ("KeyA", "Digit1").
constexpr CodePosition code_positions[] = {
    {"Escape", SDL_SCANCODE_ESCAPE},
    {"Minus", SDL_SCANCODE_MINUS},
    {"Equal", SDL_SCANCODE_EQUALS},
    {"Backspace", SDL_SCANCODE_BACKSPACE},
    {"Tab", SDL_SCANCODE_TAB},
    {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET},
    {"Enter", SDL_SCANCODE_RETURN},
    {"ControlLeft", SDL_SCANCODE_LCTRL},
    {"ControlRight", SDL_SCANCODE_RCTRL},
    {"Semicolon", SDL_SCANCODE_SEMICOLON},
    {"Quote", SDL_SCANCODE_APOSTROPHE},
    {"Backquote", SDL_SCANCODE_GRAVE},
    {"ShiftLeft", SDL_SCANCODE_LSHIFT},
    {"Backslash", SDL_SCANCODE_BACKSLASH},
    {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
    {"Comma", SDL_SCANCODE_COMMA},
    {"Period", SDL_SCANCODE_PERIOD},
    {"Slash", SDL_SCANCODE_SLASH},
    {"ShiftRight", SDL_SCANCODE_RSHIFT},
    {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
    {"AltLeft", SDL_SCANCODE_LALT},
    {"AltRight", SDL_SCANCODE_RALT},
    {"Space", SDL_SCANCODE_SPACE},
    {"CapsLock", SDL_SCANCODE_CAPSLOCK},
    {"F1", SDL_SCANCODE_F1},
    {"F2", SDL_SCANCODE_F2},
    {"F3", SDL_SCANCODE_F3},
    {"F4", SDL_SCANCODE_F4},
    {"F5", SDL_SCANCODE_F5},
    {"F6", SDL_SCANCODE_F6},
    {"F7", SDL_SCANCODE_F7},
    {"F8", SDL_SCANCODE_F8},
    {"F9", SDL_SCANCODE_F9},
    {"F10", SDL_SCANCODE_F10},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR},
    {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
    {"Home", SDL_SCANCODE_HOME},
    {"ArrowUp", SDL_SCANCODE_UP},
    {"PageUp", SDL_SCANCODE_PAGEUP},
    {"ArrowLeft", SDL_SCANCODE_LEFT},
    {"ArrowRight", SDL_SCANCODE_RIGHT},
    {"End", SDL_SCANCODE_END},
    {"ArrowDown", SDL_SCANCODE_DOWN},
    {"PageDown", SDL_SCANCODE_PAGEDOWN},
    {"Insert", SDL_SCANCODE_INSERT},
    {"Delete", SDL_SCANCODE_DELETE},
    {"Numpad7", SDL_SCANCODE_KP_7},
    {"Numpad8", SDL_SCANCODE_KP_8},
    {"Numpad9", SDL_SCANCODE_KP_9},
    {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
    {"Numpad4", SDL_SCANCODE_KP_4},
    {"Numpad5", SDL_SCANCODE_KP_5},
    {"Numpad6", SDL_SCANCODE_KP_6},
    {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
    {"Numpad1", SDL_SCANCODE_KP_1},
    {"Numpad2", SDL_SCANCODE_KP_2},
    {"Numpad3", SDL_SCANCODE_KP_3},
    {"Numpad0", SDL_SCANCODE_KP_0},
    {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
    {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
    {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
};

bool is_keypad_number(SDL_Scancode s) {
    return (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_0) || s == SDL_SCANCODE_KP_PERIOD;
}

// The key's text when it types one character (a single UTF-8 sequence);
// names such as "Enter" or "Dead" type none.
bool is_one_character(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return key.size() == length;
}

SDL_Keysym keysym_of(const PageKey& key) {
    SDL_Keysym sym{};
    sym.scancode = scancode_of_page_code(key.code);
    sym.sym = SDLK_UNKNOWN;
    if (key.key.size() == 1 && std::isalpha(static_cast<unsigned char>(key.key[0])))
        sym.sym = SDLK_a + (std::tolower(static_cast<unsigned char>(key.key[0])) - 'a');
    std::uint16_t mod = KMOD_NONE;
    if (key.shift) mod |= KMOD_LSHIFT;
    if (key.ctrl) mod |= KMOD_LCTRL;
    if (key.alt) mod |= KMOD_LALT;
    // A page tells no lock state; a keypad digit key that types a digit
    // has Num Lock on.
    if (is_keypad_number(sym.scancode) && is_one_character(key.key)) mod |= KMOD_NUM;
    sym.mod = mod;
    return sym;
}

}  // namespace

SDL_Scancode scancode_of_page_code(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? SDL_SCANCODE_0
                              : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (code[5] - '1'));
    for (const CodePosition& p : code_positions)
        if (p.code == code) return p.scancode;
    return SDL_SCANCODE_UNKNOWN;
}

PageKeyTranslator::Result PageKeyTranslator::key_down(const PageKey& key) {
    Result result;
    const SDL_Keysym sym = keysym_of(key);
    const KeyDownMeaning meaning = map_key_down(sym.scancode, sym.sym, sym.mod);
    result.used = meaning.kind == KeyDownMeaning::Kind::pair ||
                  meaning.kind == KeyDownMeaning::Kind::text_follows;
    if (const auto pair = keys_.key_down(sym)) result.pairs.push_back(*pair);
    // The window's text event: what the key types, after its press.
    if (is_one_character(key.key)) {
        const std::string text(key.key);
        for (const KeyPair pair : keys_.text(text.c_str())) result.pairs.push_back(pair);
    }
    return result;
}

PageKeyTranslator::Result PageKeyTranslator::key_up(const PageKey& key) {
    Result result;
    if (const auto pair = keys_.key_up(keysym_of(key))) {
        result.pairs.push_back(*pair);
        result.used = true;
    }
    return result;
}

void PageKeyTranslator::release_all() {
    keys_ = KeyTranslator{};
}

bool is_full_screen_key(const PageKey& key) {
    return key.code == "F11" || (key.alt && (key.code == "Enter" || key.code == "NumpadEnter"));
}

bool is_browser_shortcut(const PageKey& key) {
    if (key.code == "F5") return true;
    if (!key.ctrl || key.alt) return false;
    // The letter the layout types; a layout that types none (Cyrillic,
    // Greek) has the browser read the key's position instead.
    char letter = 0;
    if (key.key.size() == 1 && std::isalpha(static_cast<unsigned char>(key.key[0])))
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key.key[0])));
    else if (key.code.size() == 4 && key.code.starts_with("Key"))
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key.code[3])));
    return letter == 'r' || letter == 'w' || letter == 'l' || letter == 't';
}

}  // namespace vod
