#pragma once
// The hierarchy record: 340 bytes in the hierarchy file, little-endian, no
// header, in no particular order. A key whose first character is "0" marks a
// deleted record.

#include <array>
#include <cstdint>
#include <string>

#include "context/record_layout.hpp"

namespace vod {

namespace hierarchy_field {
inline constexpr RecordField key{"key", 0, 102};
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
}  // namespace hierarchy_field

inline constexpr std::array<RecordField, 12> hierarchy_record_fields{
    hierarchy_field::key,
    hierarchy_field::item_ref,
    hierarchy_field::name,
    hierarchy_field::icon_path,
    hierarchy_field::actuation_char,
    hierarchy_field::pad,
    hierarchy_field::hotspot_left,
    hierarchy_field::hotspot_top,
    hierarchy_field::hotspot_right,
    hierarchy_field::hotspot_bottom,
    hierarchy_field::command,
    hierarchy_field::spare,
};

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

static_assert(fields_tile(hierarchy_record_fields, HierarchyRecord::size),
              "the hierarchy record's fields must tile its 340 bytes");

}  // namespace vod
