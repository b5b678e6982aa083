#pragma once
// The viewable item record: 228 bytes in the item file, little-endian, no
// header; item n starts at byte (n - 1) * 228.

#include <array>
#include <cstdint>
#include <string>

#include "context/record_field.hpp"

namespace vod {

namespace item_layout {
inline constexpr RecordField item_number{0, 4};
inline constexpr RecordField item_path{4, 61};
inline constexpr RecordField button_text{65, 41};
inline constexpr RecordField icon_path{106, 61};
inline constexpr RecordField item_name{167, 41};
inline constexpr RecordField actuation_char{208, 1};
inline constexpr RecordField pad_1{209, 1};
inline constexpr RecordField report_start_line{210, 4};
inline constexpr RecordField reserved_1{214, 4};
inline constexpr RecordField reserved_2{218, 4};
inline constexpr RecordField reference_count{222, 4};
inline constexpr RecordField flags{226, 1};
inline constexpr RecordField pad_2{227, 1};

// In file order.
inline constexpr std::array fields{
    item_number,       item_path,  button_text, icon_path,       item_name, actuation_char, pad_1,
    report_start_line, reserved_1, reserved_2,  reference_count, flags,     pad_2};
inline constexpr std::size_t record_size = 228;
static_assert(fields_tile(fields, record_size), "item record fields must tile 228 bytes");
}  // namespace item_layout

struct ItemRecord {
    static constexpr std::size_t size = item_layout::record_size;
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
