#pragma once
// The viewable item record: 228 bytes in the item file, little-endian, no
// header; item n starts at byte (n - 1) * 228. The layout table below is the
// one the packer follows.

#include <array>
#include <cstdint>
#include <string>

#include "context/record_layout.hpp"

namespace vod {

namespace item_field {
inline constexpr RecordField item_number{"item_number", 0, 4};
inline constexpr RecordField item_path{"item_path", 4, 61};
inline constexpr RecordField button_text{"button_text", 65, 41};
inline constexpr RecordField icon_path{"icon_path", 106, 61};
inline constexpr RecordField item_name{"item_name", 167, 41};
inline constexpr RecordField actuation_char{"actuation_char", 208, 1};
inline constexpr RecordField pad_1{"pad", 209, 1};
inline constexpr RecordField report_start_line{"report_start_line", 210, 4};
inline constexpr RecordField reserved_1{"reserved_1", 214, 4};
inline constexpr RecordField reserved_2{"reserved_2", 218, 4};
inline constexpr RecordField reference_count{"reference_count", 222, 4};
inline constexpr RecordField flags{"flags", 226, 1};
inline constexpr RecordField pad_2{"pad", 227, 1};
}  // namespace item_field

inline constexpr std::array<RecordField, 13> item_record_fields{
    item_field::item_number, item_field::item_path,         item_field::button_text,
    item_field::icon_path,   item_field::item_name,         item_field::actuation_char,
    item_field::pad_1,       item_field::report_start_line, item_field::reserved_1,
    item_field::reserved_2,  item_field::reference_count,   item_field::flags,
    item_field::pad_2,
};

// The same table as the hierarchy record's: the fields in file order and
// the record's size, checked to tile it.
namespace item_layout {
using namespace item_field;
inline constexpr const auto& fields = item_record_fields;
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
    // Bit 6 marks a deleted item. The other bits are 0 in a new item and
    // carried as read by every write, which owns only the bit it changes.
    std::uint8_t flags = 0;

    bool live() const { return (flags & deleted_flag) == 0; }
    const std::string& display_name() const {
        return button_text.empty() ? item_name : button_text;
    }

    bool operator==(const ItemRecord&) const = default;

    std::array<std::uint8_t, size> pack() const;
    static ItemRecord unpack(const std::array<std::uint8_t, size>& bytes);
};

static_assert(fields_tile(item_record_fields, ItemRecord::size),
              "the item record's fields must tile its 228 bytes");

}  // namespace vod
