#pragma once
// Area codes of the bar buttons, one code a caption wherever the button
// stands (the item screens, the hierarchy editor and its modes, the
// definition screens). Codes only one screen uses stay with that screen;
// keys are reported by their scan codes (driver/keys.hpp).

#include <cstdint>

namespace vod::button_code {

inline constexpr std::uint8_t continue_button = 0x81;  // "Continue"
inline constexpr std::uint8_t search = 0x83;           // " Search "
inline constexpr std::uint8_t escape_button = 0x85;    // " Escape "
inline constexpr std::uint8_t undo = 0x89;             // "  Undo  "
inline constexpr std::uint8_t view = 0x8A;             // "  View  "
inline constexpr std::uint8_t up = 0x8B;               // "   Up   "
inline constexpr std::uint8_t down = 0x8C;             // "  Down  "
inline constexpr std::uint8_t add = 0x8D;              // "  Add   "
inline constexpr std::uint8_t change = 0x8E;           // " Change "
inline constexpr std::uint8_t remove = 0x8F;           // " Delete "
inline constexpr std::uint8_t erase = 0x90;            // " Erase  "
inline constexpr std::uint8_t save = 0x91;             // "  Save  "
inline constexpr std::uint8_t yes = 0x92;              // "  Yes   "
inline constexpr std::uint8_t menu = 0x97;             // "  Menu  "
inline constexpr std::uint8_t hotspot = 0x98;          // "Hotspot "
inline constexpr std::uint8_t ext_prog = 0x99;         // "Ext Prog"

}  // namespace vod::button_code
