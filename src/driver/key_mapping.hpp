#pragma once
// Key events -> the (character, scan code) pairs a PC keyboard BIOS
// reports, for every backend. Scan codes are key positions (those of a US
// keyboard, whatever the layout); printable characters come from the text
// event that follows the press of the key that typed them, and are joined
// with that key's scan code. Keys that give no text (Enter, arrows,
// F1..F10, ...) and the Ctrl and Alt combinations come from the press
// alone; Alt pressed and released with no other key in between is the Alt
// key itself (00h, 38h).
//
// The reverse direction, stroke_for, gives the events a real keyboard
// would send for a pair, so that scripted keys can be injected and run
// through the same mapping.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/key_positions.hpp"
#include "driver/keys.hpp"

namespace vod {

// What a key press means by itself.
struct KeyDownMeaning {
    enum class Kind : std::uint8_t {
        pair,          // `pair` is reported now
        text_follows,  // the key types text: the text event brings the characters, scan = pair.scan
        modifier,      // Shift, Ctrl, Alt and the lock keys
        ignored,       // means nothing here, and the text it might type is dropped
    };
    Kind kind = Kind::ignored;
    KeyPair pair{};
};

// Pure: the meaning of a key press at `position` giving `letter` (a..z, or
// 0) in the current layout, with the modifiers `mod` (key_mod bits).
KeyDownMeaning map_key_down(KeyPosition position, char letter, std::uint16_t mod);

// The code page 437 characters of typed text (UTF-8); characters without
// one are dropped.
std::string text_to_cp437(const char* utf8);

// Joins the key events and text events of one keyboard into pairs.
class KeyTranslator {
public:
    std::optional<KeyPair> key_down(const KeyPress& key);
    std::optional<KeyPair> key_up(const KeyPress& key);
    std::vector<KeyPair> text(const char* utf8);

private:
    enum class LastDown : std::uint8_t { none, text_key, other };
    LastDown last_down_ = LastDown::none;
    std::uint8_t text_scan_ = 0;
    bool alt_alone_ = false;
};

// What a US keyboard sends for a pair: a press and release of a key (when
// `has_key`) with the modifiers held, and the text it types (UTF-8,
// possibly empty). Pairs no keyboard can produce give nothing.
struct KeyStroke {
    bool has_key = false;
    KeyPress key;
    std::string text;
};
std::optional<KeyStroke> stroke_for(KeyPair pair);

}  // namespace vod
