#pragma once
// Keys as a PC keyboard BIOS reports them: a character code and a scan code.
// Screens see scan codes and area codes in one 16-bit command code space.

#include <cstdint>

namespace vod {

struct KeyPair {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const KeyPair&, const KeyPair&) = default;
};

namespace scan {
inline constexpr std::uint8_t escape = 0x01;
inline constexpr std::uint8_t backspace = 0x0E;
inline constexpr std::uint8_t tab = 0x0F;
inline constexpr std::uint8_t enter = 0x1C;
inline constexpr std::uint8_t space = 0x39;
inline constexpr std::uint8_t f1 = 0x3B;  // F1..F10 are 3Bh..44h
inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t page_up = 0x49;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t page_down = 0x51;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;
inline constexpr std::uint8_t ctrl_left = 0x73;
inline constexpr std::uint8_t ctrl_right = 0x74;
inline constexpr std::uint8_t alt = 0x38;
}  // namespace scan

}  // namespace vod
