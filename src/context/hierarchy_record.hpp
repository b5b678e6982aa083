#pragma once
// The hierarchy record: 340 bytes in the hierarchy file, little-endian, no
// header, in no particular order. A key whose first character is "0" marks a
// deleted record.
//
// The layout below is the file's: every field sits at its offset with its
// width, the fields follow one another without gaps and end at 340. pack()
// and unpack() walk the same table. Keys are read without regard to case and
// always held and written with lower-case digits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "context/record_layout.hpp"

namespace vod {

namespace hierarchy_layout {
inline constexpr RecordField key{"key", 0, 102};  // at most 101 characters and NUL
inline constexpr RecordField item_ref{"item_ref", 102, 4};
inline constexpr RecordField name{"name", 106, 41};
inline constexpr RecordField icon_path{"icon_path", 147, 61};
inline constexpr RecordField actuation_char{"actuation_char", 208, 1};
inline constexpr RecordField pad{"pad", 209, 1};
inline constexpr RecordField hotspot_left{"hotspot_left", 210, 2};
inline constexpr RecordField hotspot_top{"hotspot_top", 212, 2};
inline constexpr RecordField hotspot_right{"hotspot_right", 214, 2};
inline constexpr RecordField hotspot_bottom{"hotspot_bottom", 216, 2};
inline constexpr RecordField command{"command", 218, 61};
inline constexpr RecordField spare{"spare", 279, 61};

// In file order.
inline constexpr std::array fields{
    key,          item_ref,    name,          icon_path,      actuation_char, pad,
    hotspot_left, hotspot_top, hotspot_right, hotspot_bottom, command,        spare};
inline constexpr std::size_t record_size = 340;
static_assert(fields_tile(fields, record_size), "hierarchy record fields must tile 340 bytes");
}  // namespace hierarchy_layout

namespace hierarchy_field = hierarchy_layout;
inline constexpr const auto& hierarchy_record_fields = hierarchy_layout::fields;

// What a node is, by its item_ref.
enum class NodeKind { viewable_item, menu, external_program, none };

struct HierarchyRecord {
    static constexpr std::size_t size = hierarchy_layout::record_size;
    static constexpr std::int32_t menu_ref = 0;
    static constexpr std::int32_t external_program_ref = -1;
    static constexpr std::int32_t empty_slot_ref = -2;  // in memory only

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
    NodeKind kind() const;
    bool has_hotspot() const {
        return hotspot_left != 0 || hotspot_top != 0 || hotspot_right != 0 || hotspot_bottom != 0;
    }
    void clear_hotspot() { hotspot_left = hotspot_top = hotspot_right = hotspot_bottom = 0; }

    // Writes the fields into `bytes` at their offsets: the key in lower case,
    // texts cut to their fields, `spare` empty. Answers where the writer
    // ended, which is always `size`.
    std::size_t pack_into(std::span<std::uint8_t, size> bytes) const;
    std::array<std::uint8_t, size> pack() const;
    // The key comes back in lower case.
    static HierarchyRecord unpack(std::span<const std::uint8_t, size> bytes);
};

static_assert(fields_tile(hierarchy_record_fields, HierarchyRecord::size),
              "the hierarchy record's fields must tile its 340 bytes");

}  // namespace vod
