/*
 * Fields are found by name in the layout table of a record kind, and their values are read or
 * written as little-endian integers at the offset and width the table gives. A caller gets a
 * RecordField from find_field or the table and passes it on with the bytes of a whole record of
 * the same kind. Neither the kind nor the length is checked: the record must reach at least to
 * f.offset + f.width.
 */
#include "toolkit/files/record_fields.hpp"

#include <algorithm>

#include "os/little_endian.hpp"

namespace vod::toolkit {

namespace hl = hierarchy_layout;

std::span<const RecordField> record_fields(RecordKind kind) {
    if (kind == RecordKind::item) return item_layout::fields;
    return hierarchy_layout::fields;
}

std::size_t record_size(RecordKind kind) {
    return kind == RecordKind::item ? ItemRecord::size : HierarchyRecord::size;
}

const RecordField* find_field(RecordKind kind, std::string_view name) {
    const auto fields = record_fields(kind);
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [&](const RecordField& f) { return f.name == name; });
    // The pointer leads into the layout table, not into the local span, so it stays good after the
    // return.
    return it == fields.end() ? nullptr : &*it;
}

std::span<const std::uint8_t> field_bytes(std::span<const std::uint8_t> record,
                                          const RecordField& f) {
    return record.subspan(f.offset, f.width);
}

std::int32_t read_int32(std::span<const std::uint8_t> record, const RecordField& f) {
    // Four bytes are taken from the field's start, so f must be a field of that width; the 16-bit
    // functions need two.
    LittleEndianReader r(field_bytes(record, f));
    return r.i32();
}

std::int16_t read_int16(std::span<const std::uint8_t> record, const RecordField& f) {
    LittleEndianReader r(field_bytes(record, f));
    return r.i16();
}

void write_int32(std::span<std::uint8_t> record, const RecordField& f, std::int32_t value) {
    LittleEndianWriter w(record.subspan(f.offset, f.width));
    w.i32(value);
}

void write_int16(std::span<std::uint8_t> record, const RecordField& f, std::int16_t value) {
    LittleEndianWriter w(record.subspan(f.offset, f.width));
    w.i16(value);
}

Rectangle read_hotspot(std::span<const std::uint8_t> record) {
    return Rectangle{read_int16(record, hl::hotspot_left), read_int16(record, hl::hotspot_top),
                     read_int16(record, hl::hotspot_right), read_int16(record, hl::hotspot_bottom)};
}

void clear_hotspot(std::span<std::uint8_t> record) {
    // One run of zeros from the start of left to the end of bottom: this relies on the four fields
    // lying together in the record, with left first and bottom last. Afterwards read_hotspot gives
    // a rectangle whose none() is true.
    std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(hl::hotspot_left.offset),
                hl::hotspot_bottom.end() - hl::hotspot_left.offset, std::uint8_t{0});
}

}  // namespace vod::toolkit
