#pragma once
// The key pairs the tests press, as the keyboard gives them: the character
// (0 for the extended keys) and the scan code.

#include "driver/keys.hpp"

namespace vod::test_keys {

inline constexpr KeyPair escape_key{0x1B, scan::escape};
inline constexpr KeyPair enter_key{0x0D, scan::enter};
inline constexpr KeyPair tab_key{0x09, scan::tab};
inline constexpr KeyPair backspace_key{0x08, scan::backspace};
inline constexpr KeyPair left_key{0, scan::left};
inline constexpr KeyPair right_key{0, scan::right};
inline constexpr KeyPair up_key{0, scan::up};
inline constexpr KeyPair down_key{0, scan::down};
inline constexpr KeyPair home_key{0, scan::home};
inline constexpr KeyPair end_key{0, scan::end};
inline constexpr KeyPair page_up_key{0, scan::page_up};
inline constexpr KeyPair page_down_key{0, scan::page_down};
inline constexpr KeyPair ctrl_left_key{0, scan::ctrl_left};
inline constexpr KeyPair ctrl_right_key{0, scan::ctrl_right};
inline constexpr KeyPair insert_key{0, scan::insert};
inline constexpr KeyPair delete_key{0, scan::del};

}  // namespace vod::test_keys
