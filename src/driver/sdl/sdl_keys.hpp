#pragma once
// SDL's key events in the terms of the shared key mapping
// (driver/key_mapping.hpp): an SDL scan code is the USB HID usage a
// KeyPosition names, SDL's modifier bits are key_mod's, and an SDL key code
// in a..z is the letter the layout gives.

#include <SDL.h>

#include "driver/key_mapping.hpp"

namespace vod {

KeyPress key_press_of(const SDL_Keysym& key);
// The key event SDL would send for a press, with the key code of a US
// layout.
SDL_Keysym keysym_of(const KeyPress& key);

}  // namespace vod
