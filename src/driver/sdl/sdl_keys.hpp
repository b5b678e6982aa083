#pragma once
// SDL keyboard events -> the (character, scan code) pairs a PC keyboard BIOS
// reports. Scan codes are key positions (those of a US keyboard, whatever
// the layout); printable characters come from SDL_TEXTINPUT, which follows
// the SDL_KEYDOWN of the key that produced them, and are joined with that
// key's scan code. Keys that give no text (Enter, arrows, F1..F10, ...) and
// the Ctrl and Alt combinations come from SDL_KEYDOWN alone; Alt pressed and
// released with no other key in between is the Alt key itself (00h, 38h).
//
// The reverse direction, stroke_for, gives the SDL events a real keyboard
// would send for a pair, so that scripted keys can be injected and run
// through the same mapping.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/keys.hpp"

namespace vod {

// The BIOS scan code of the key at a position, 0 for keys it does not know.
std::uint8_t bios_scan(SDL_Scancode scancode);

// What a key press means by itself.
struct KeyDownMeaning {
    enum class Kind : std::uint8_t {
        pair,          // `pair` is reported now
        text_follows,  // the key types text: SDL_TEXTINPUT brings the characters, scan = pair.scan
        modifier,      // Shift, Ctrl, Alt and the lock keys
        ignored,       // means nothing here, and the text it might type is dropped
    };
    Kind kind = Kind::ignored;
    KeyPair pair{};
};

// Pure: the meaning of a key press at `scancode` giving `keycode` in the
// current layout, with the modifier state `mod` (SDL_Keymod bits).
KeyDownMeaning map_key_down(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t mod);

// The code page 437 characters of SDL text (UTF-8); characters without one
// are dropped.
std::string text_to_cp437(const char* utf8);

// Joins the key events and text events of one keyboard into pairs.
class KeyTranslator {
public:
    std::optional<KeyPair> key_down(const SDL_Keysym& key);
    std::optional<KeyPair> key_up(const SDL_Keysym& key);
    std::vector<KeyPair> text(const char* utf8);

private:
    enum class LastDown : std::uint8_t { none, text_key, other };
    LastDown last_down_ = LastDown::none;
    std::uint8_t text_scan_ = 0;
    bool alt_alone_ = false;
};

// The SDL events a keyboard sends for a pair: a press and release of a key
// (when `has_key`) with the modifiers held, and the text it types (UTF-8,
// possibly empty). Pairs no keyboard can produce give nothing.
struct KeyStroke {
    bool has_key = false;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    SDL_Keycode keycode = SDLK_UNKNOWN;
    std::uint16_t mod = KMOD_NONE;
    std::string text;
};
std::optional<KeyStroke> stroke_for(KeyPair pair);

}  // namespace vod
