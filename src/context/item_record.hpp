#pragma once
// The viewable item record: 228 bytes in the item file, little-endian, no
// header; item n starts at byte (n - 1) * 228. The layout table below the
// record type is the one pack and unpack follow.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "context/record_layout.hpp"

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
    // Bit 6 marks a deleted item. The other bits are 0 in a new item and
    // carried as read by every write, which owns only the bit it changes.
    std::uint8_t flags = 0;

    bool live() const { return (flags & deleted_flag) == 0; }
    const std::string& display_name() const {
        return button_text.empty() ? item_name : button_text;
    }

    bool operator==(const ItemRecord&) const = default;

    std::array<std::uint8_t, size> pack() const;
    static ItemRecord unpack(std::span<const std::uint8_t, size> bytes);
};

using ItemRecordBytes = std::span<const std::uint8_t, ItemRecord::size>;

namespace item_field {
using R = ItemRecord;
inline constexpr auto item_number = int32_field("item_number", 0, &R::item_number);
inline constexpr auto item_path = text_field("item_path", 4, 61, &R::item_path);
inline constexpr auto button_text = text_field("button_text", 65, 41, &R::button_text);
inline constexpr auto icon_path = text_field("icon_path", 106, 61, &R::icon_path);
inline constexpr auto item_name = text_field("item_name", 167, 41, &R::item_name);
inline constexpr auto actuation_char =
    byte_field("actuation_char", 208, FieldType::character, &R::actuation_char);
inline constexpr auto pad_1 = pad_field("pad_1", 209);
inline constexpr auto report_start_line =
    int32_field("report_start_line", 210, &R::report_start_line);
inline constexpr auto reserved_1 = int32_field("reserved_1", 214, &R::reserved_1);
inline constexpr auto reserved_2 = int32_field("reserved_2", 218, &R::reserved_2);
inline constexpr auto reference_count = int32_field("reference_count", 222, &R::reference_count);
inline constexpr auto flags = byte_field("flags", 226, FieldType::bit_set, &R::flags);
inline constexpr auto pad_2 = pad_field("pad_2", 227);
}  // namespace item_field

namespace item_layout {
using namespace item_field;
// In file order.
inline constexpr std::tuple fields_in_order{
    item_number,       item_path,  button_text, icon_path,       item_name, actuation_char, pad_1,
    report_start_line, reserved_1, reserved_2,  reference_count, flags,     pad_2};
static_assert(fields_tile(fields_in_order, ItemRecord::size),
              "the item record's fields must tile its 228 bytes");
inline constexpr auto fields = raw_fields(fields_in_order);
}  // namespace item_layout

inline constexpr const auto& item_record_fields = item_layout::fields;

// Whether the record in `bytes` is live, from its flags byte alone: what a
// scan that only counts asks, without making the record's texts.
inline bool item_bytes_live(ItemRecordBytes bytes) {
    return (bytes[item_field::flags.offset] & ItemRecord::deleted_flag) == 0;
}

}  // namespace vod
