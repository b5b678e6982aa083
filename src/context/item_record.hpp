#pragma once
// The viewable item record: 228 bytes in the item file, little-endian, no
// header; item n starts at byte (n - 1) * 228.

#include <array>
#include <cstdint>
#include <string>

namespace vod {

struct ItemRecord {
    static constexpr std::size_t size = 228;
    static constexpr std::uint8_t deleted_flag = 0x40;

    std::int32_t item_number = 0;
    std::string item_path;    // at most 60 characters
    std::string button_text;  // at most 40
    std::string icon_path;    // at most 60
    std::string item_name;    // at most 40
    std::uint8_t actuation_char = 0;
    std::int32_t report_start_line = 0;
    std::int32_t reserved_1 = 0;
    std::int32_t reserved_2 = 0;
    std::int32_t reference_count = 0;
    std::uint8_t flags = 0;

    bool live() const { return (flags & deleted_flag) == 0; }
    const std::string& display_name() const {
        return button_text.empty() ? item_name : button_text;
    }

    bool operator==(const ItemRecord&) const = default;

    std::array<std::uint8_t, size> pack() const;
    static ItemRecord unpack(const std::array<std::uint8_t, size>& bytes);
};

}  // namespace vod
