#pragma once
// The hierarchy record: 340 bytes in the hierarchy file, little-endian, no
// header, in no particular order. A key whose first character is "0" marks a
// deleted record.

#include <array>
#include <cstdint>
#include <string>

namespace vod {

struct HierarchyRecord {
    static constexpr std::size_t size = 340;

    std::string key;            // at most 101 characters
    std::int32_t item_ref = 0;  // >= 1 item number, 0 menu, -1 external program
    std::string name;           // at most 40
    std::string icon_path;      // at most 60
    std::uint8_t actuation_char = 0;
    std::uint8_t pad = 0;  // carried as read
    std::int16_t hotspot_left = 0;
    std::int16_t hotspot_top = 0;
    std::int16_t hotspot_right = 0;
    std::int16_t hotspot_bottom = 0;
    std::string command;  // at most 60
    std::string spare;    // always written empty

    bool live() const { return key.empty() || key[0] != '0'; }

    std::array<std::uint8_t, size> pack() const;
    static HierarchyRecord unpack(const std::array<std::uint8_t, size>& bytes);
};

}  // namespace vod
