#pragma once
// Area codes that every screen's bar uses for the same buttons. The codes of
// a screen's other buttons stay with that screen; keys are reported by their
// scan codes (driver/keys.hpp).

#include <cstdint>

namespace vod::button_code {

inline constexpr std::uint8_t continue_button = 0x81;  // "Continue"
inline constexpr std::uint8_t escape_button = 0x85;    // " Escape "

}  // namespace vod::button_code
