/*
 * Converts key presses between SDL's keysym and the shared KeyPress, in both directions. Positions
 * and modifier bits cross over as plain numbers, without a table, and the compile-time checks hold
 * the two numberings together.
 */
#include "driver/sdl/sdl_keys.hpp"

namespace vod {
namespace {

// The two enumerations are unrelated types, so they are compared as integers.
constexpr bool same(KeyPosition position, SDL_Scancode scancode) {
    return static_cast<int>(position) == static_cast<int>(scancode);
}

// The positions are SDL's own numbers: the ends of the ranges the mapping
// counts through, and the keys named one by one.
static_assert(same(KeyPosition::a, SDL_SCANCODE_A) && same(KeyPosition::z, SDL_SCANCODE_Z));
static_assert(same(KeyPosition::digit_1, SDL_SCANCODE_1) &&
              same(KeyPosition::digit_0, SDL_SCANCODE_0));
static_assert(same(KeyPosition::enter, SDL_SCANCODE_RETURN) &&
              same(KeyPosition::escape, SDL_SCANCODE_ESCAPE) &&
              same(KeyPosition::space, SDL_SCANCODE_SPACE) &&
              same(KeyPosition::slash, SDL_SCANCODE_SLASH) &&
              same(KeyPosition::caps_lock, SDL_SCANCODE_CAPSLOCK));
static_assert(same(KeyPosition::f1, SDL_SCANCODE_F1) && same(KeyPosition::f12, SDL_SCANCODE_F12));
static_assert(same(KeyPosition::scroll_lock, SDL_SCANCODE_SCROLLLOCK) &&
              same(KeyPosition::insert, SDL_SCANCODE_INSERT) &&
              same(KeyPosition::up, SDL_SCANCODE_UP) &&
              same(KeyPosition::num_lock, SDL_SCANCODE_NUMLOCKCLEAR));
static_assert(same(KeyPosition::kp_divide, SDL_SCANCODE_KP_DIVIDE) &&
              same(KeyPosition::kp_1, SDL_SCANCODE_KP_1) &&
              same(KeyPosition::kp_0, SDL_SCANCODE_KP_0) &&
              same(KeyPosition::kp_period, SDL_SCANCODE_KP_PERIOD) &&
              same(KeyPosition::non_us_backslash, SDL_SCANCODE_NONUSBACKSLASH));
static_assert(same(KeyPosition::left_ctrl, SDL_SCANCODE_LCTRL) &&
              same(KeyPosition::right_gui, SDL_SCANCODE_RGUI) &&
              same(KeyPosition::mode, SDL_SCANCODE_MODE));
// Modifier masks are copied whole in both directions, so these bits have to agree.
static_assert(key_mod::left_shift == KMOD_LSHIFT && key_mod::right_shift == KMOD_RSHIFT &&
              key_mod::left_ctrl == KMOD_LCTRL && key_mod::right_ctrl == KMOD_RCTRL &&
              key_mod::left_alt == KMOD_LALT && key_mod::right_alt == KMOD_RALT &&
              key_mod::num_lock == KMOD_NUM);

}  // namespace

KeyPress key_press_of(const SDL_Keysym& key) {
    KeyPress press;
    const int scancode = key.scancode;
    // Scan code 0 is SDL's unknown key; it and codes past the last position leave the default
    // position, so the cast sees only numbers in range.
    if (scancode > 0 && scancode <= static_cast<int>(KeyPosition::last))
        press.position = static_cast<KeyPosition>(scancode);
    // SDL's letter key codes are their ASCII values, so the cast gives the lower-case letter. It
    // follows the user's layout: on a French keyboard the key at position Q gives 'a'.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) press.letter = static_cast<char>(key.sym);
    press.mod = key.mod;
    return press;
}

SDL_Keysym keysym_of(const KeyPress& key) {
    SDL_Keysym sym{};
    sym.scancode = static_cast<SDL_Scancode>(key.position);
    const char typed = us_character(key.position);
    // A position without a US character gets SDL's key code for keys that type nothing, the scan
    // code with bit 30 set: 58 (F1) becomes 0x4000003A.
    sym.sym = typed != 0 ? static_cast<SDL_Keycode>(typed) : SDL_SCANCODE_TO_KEYCODE(sym.scancode);
    sym.mod = key.mod;
    return sym;
}

}  // namespace vod
