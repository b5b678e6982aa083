#pragma once
// The hierarchy record: 340 bytes in the hierarchy file, little-endian, no
// header, in no particular order. A key whose first character is "0" marks a
// deleted record.
//
// The layout below the record type is the file's: every field sits at its
// offset with its width, the fields follow one another without gaps and end
// at 340. pack() and unpack() walk the same table. Keys are read without regard to case and
// always held and written with lower-case digits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "context/hierarchy_keys.hpp"
#include "context/record_layout.hpp"

namespace vod {

// What a node is, by its item_ref.
enum class NodeKind { viewable_item, menu, external_program, none };

struct HierarchyRecord {
    static constexpr std::size_t size = 340;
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
    // texts cut to their fields, `spare` empty.
    void pack_into(std::span<std::uint8_t, size> bytes) const;
    std::array<std::uint8_t, size> pack() const;
    // The key comes back in lower case.
    static HierarchyRecord unpack(std::span<const std::uint8_t, size> bytes);
};

namespace hierarchy_layout {
using R = HierarchyRecord;
// At most 101 characters and NUL; held, read and written in lower case.
inline constexpr auto key = stored_as(text_field("key", 0, 102, &R::key), lower_key);
inline constexpr auto item_ref = int32_field("item_ref", 102, &R::item_ref);
inline constexpr auto name = text_field("name", 106, 41, &R::name);
inline constexpr auto icon_path = text_field("icon_path", 147, 61, &R::icon_path);
inline constexpr auto actuation_char =
    byte_field("actuation_char", 208, FieldType::character, &R::actuation_char);
inline constexpr auto pad = byte_field("pad", 209, FieldType::byte, &R::pad);
inline constexpr auto hotspot_left = int16_field("hotspot_left", 210, &R::hotspot_left);
inline constexpr auto hotspot_top = int16_field("hotspot_top", 212, &R::hotspot_top);
inline constexpr auto hotspot_right = int16_field("hotspot_right", 214, &R::hotspot_right);
inline constexpr auto hotspot_bottom = int16_field("hotspot_bottom", 216, &R::hotspot_bottom);
inline constexpr auto command = text_field("command", 218, 61, &R::command);
inline constexpr auto spare = written_empty(text_field("spare", 279, 61, &R::spare));

// In file order.
inline constexpr std::tuple fields_in_order{
    key,          item_ref,    name,          icon_path,      actuation_char, pad,
    hotspot_left, hotspot_top, hotspot_right, hotspot_bottom, command,        spare};
static_assert(fields_tile(fields_in_order, HierarchyRecord::size),
              "the hierarchy record's fields must tile its 340 bytes");
inline constexpr auto fields = raw_fields(fields_in_order);
}  // namespace hierarchy_layout

inline constexpr const auto& hierarchy_record_fields = hierarchy_layout::fields;

}  // namespace vod
