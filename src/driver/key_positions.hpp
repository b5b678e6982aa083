#pragma once
// Where a key is on the keyboard, whatever the layout says it types: the
// key's USB HID usage (keyboard page), the numbering the window's key
// events and a page's key codes both name. The BIOS scan codes the
// designer reads are those of a US keyboard's key at the position.

#include <cstdint>

namespace vod {

enum class KeyPosition : std::uint16_t {
    unknown = 0,
    a = 4,
    b = 5,
    c = 6,
    d = 7,
    e = 8,
    f = 9,
    g = 10,
    h = 11,
    i = 12,
    j = 13,
    k = 14,
    l = 15,
    m = 16,
    n = 17,
    o = 18,
    p = 19,
    q = 20,
    r = 21,
    s = 22,
    t = 23,
    u = 24,
    v = 25,
    w = 26,
    x = 27,
    y = 28,
    z = 29,
    digit_1 = 30,
    digit_2 = 31,
    digit_3 = 32,
    digit_4 = 33,
    digit_5 = 34,
    digit_6 = 35,
    digit_7 = 36,
    digit_8 = 37,
    digit_9 = 38,
    digit_0 = 39,
    enter = 40,
    escape = 41,
    backspace = 42,
    tab = 43,
    space = 44,
    minus = 45,
    equals = 46,
    left_bracket = 47,
    right_bracket = 48,
    backslash = 49,
    non_us_hash = 50,
    semicolon = 51,
    apostrophe = 52,
    grave = 53,
    comma = 54,
    period = 55,
    slash = 56,
    caps_lock = 57,
    f1 = 58,
    f2 = 59,
    f3 = 60,
    f4 = 61,
    f5 = 62,
    f6 = 63,
    f7 = 64,
    f8 = 65,
    f9 = 66,
    f10 = 67,
    f11 = 68,
    f12 = 69,
    scroll_lock = 71,
    insert = 73,
    home = 74,
    page_up = 75,
    del = 76,
    end = 77,
    page_down = 78,
    right = 79,
    left = 80,
    down = 81,
    up = 82,
    num_lock = 83,
    kp_divide = 84,
    kp_multiply = 85,
    kp_minus = 86,
    kp_plus = 87,
    kp_enter = 88,
    kp_1 = 89,
    kp_2 = 90,
    kp_3 = 91,
    kp_4 = 92,
    kp_5 = 93,
    kp_6 = 94,
    kp_7 = 95,
    kp_8 = 96,
    kp_9 = 97,
    kp_0 = 98,
    kp_period = 99,
    non_us_backslash = 100,
    left_ctrl = 224,
    left_shift = 225,
    left_alt = 226,
    left_gui = 227,
    right_ctrl = 228,
    right_shift = 229,
    right_alt = 230,
    right_gui = 231,
    mode = 257,
    last = mode,
};

// The modifiers held with a key, as bits.
namespace key_mod {
inline constexpr std::uint16_t none = 0x0000;
inline constexpr std::uint16_t left_shift = 0x0001;
inline constexpr std::uint16_t right_shift = 0x0002;
inline constexpr std::uint16_t left_ctrl = 0x0040;
inline constexpr std::uint16_t right_ctrl = 0x0080;
inline constexpr std::uint16_t left_alt = 0x0100;
inline constexpr std::uint16_t right_alt = 0x0200;  // AltGr on most layouts
inline constexpr std::uint16_t num_lock = 0x1000;
inline constexpr std::uint16_t ctrl = left_ctrl | right_ctrl;
}  // namespace key_mod

// A key pressed or released: its position, the letter (a..z) it gives in the
// current layout or 0, and the modifiers held.
struct KeyPress {
    KeyPosition position = KeyPosition::unknown;
    char letter = 0;
    std::uint16_t mod = key_mod::none;
};

// The BIOS scan code of the key at a position, 0 for keys it does not know.
std::uint8_t bios_scan(KeyPosition position);
// What the key at a position types on a US layout (control characters for
// Enter, Tab, Backspace, Esc and Delete), 0 for keys that type nothing.
char us_character(KeyPosition position);

}  // namespace vod
