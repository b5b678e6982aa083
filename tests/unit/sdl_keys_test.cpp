// SDL's key events in the shared mapping's terms, and back as the events a
// US keyboard sends.
#include "driver/sdl/sdl_keys.hpp"

#include <gtest/gtest.h>

namespace vod {
namespace {

// The braces zero the fields not set here, so a case depends on nothing but its scancode, keycode
// and modifiers. No window or event queue is needed.
SDL_Keysym sdl_key(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t mod) {
    SDL_Keysym k{};
    k.scancode = scancode;
    k.sym = keycode;
    k.mod = mod;
    return k;
}

TEST(SdlKeys, EventsReadAsPositionsLettersAndModifiers) {
    struct Case {
        const char* what;
        SDL_Keysym key;
        KeyPress press;
    };
    // Position comes from the scancode and letter from the keycode, which is why the Y key typing
    // z must give position y with letter 'z'. Keys without a letter give 0: keypad 7 does so even
    // with Num Lock on. A key outside the mapping still yields a press, at position unknown.
    const Case cases[] = {
        {"a", sdl_key(SDL_SCANCODE_A, SDLK_a, KMOD_NONE), {KeyPosition::a, 'a', key_mod::none}},
        {"the Y key typing z",
         sdl_key(SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL),
         {KeyPosition::y, 'z', key_mod::left_ctrl}},
        {"keypad 7 with Num Lock",
         sdl_key(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM),
         {KeyPosition::kp_7, 0, key_mod::num_lock}},
        {"AltGr",
         sdl_key(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT),
         {KeyPosition::right_alt, 0, key_mod::right_alt}},
        {"a media key",
         sdl_key(SDL_SCANCODE_AUDIONEXT, SDLK_AUDIONEXT, KMOD_NONE),
         {KeyPosition::unknown, 0, key_mod::none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyPress got = key_press_of(c.key);
        EXPECT_EQ(got.position, c.press.position);
        EXPECT_EQ(got.letter, c.press.letter);
        EXPECT_EQ(got.mod, c.press.mod);
    }
}

TEST(SdlKeys, PressesGoBackAsTheEventsOfAUsKeyboard) {
    struct Case {
        KeyPosition position;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
    };
    const Case cases[] = {
        {KeyPosition::a, SDL_SCANCODE_A, SDLK_a},
        {KeyPosition::digit_0, SDL_SCANCODE_0, SDLK_0},
        {KeyPosition::minus, SDL_SCANCODE_MINUS, SDLK_MINUS},
        {KeyPosition::escape, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
        {KeyPosition::enter, SDL_SCANCODE_RETURN, SDLK_RETURN},
        {KeyPosition::del, SDL_SCANCODE_DELETE, SDLK_DELETE},
        {KeyPosition::kp_7, SDL_SCANCODE_KP_7, SDLK_KP_7},
        {KeyPosition::left_alt, SDL_SCANCODE_LALT, SDLK_LALT},
        {KeyPosition::f10, SDL_SCANCODE_F10, SDLK_F10},
    };
    for (const Case& c : cases) {
        // The letter is passed as 0, yet SDLK_a is expected for position a: the keycode has to
        // follow from the position alone.
        const SDL_Keysym sym = keysym_of(KeyPress{c.position, 0, key_mod::left_ctrl});
        EXPECT_EQ(sym.scancode, c.scancode);
        EXPECT_EQ(sym.sym, c.keycode) << static_cast<int>(c.position);
        EXPECT_EQ(sym.mod, KMOD_LCTRL);
    }
    // Every position the mapping knows reads back as itself.
    for (int p = 1; p <= static_cast<int>(KeyPosition::last); ++p) {
        const auto position = static_cast<KeyPosition>(p);
        // Only positions are compared, since the letter need not survive: position a goes in with
        // letter 0 and comes back with 'a'. A position that just one of the two functions handles
        // shows up here, with p telling which.
        EXPECT_EQ(key_press_of(keysym_of(KeyPress{position, 0, 0})).position, position) << p;
    }
}

}  // namespace
}  // namespace vod
