/*
 * Describes the item and hierarchy records as tables of named, typed fields, and reads or writes
 * single fields in a record's bytes. A caller picks the table by RecordKind, finds a field by name
 * and hands its RecordField to the functions that take the bytes. Compile-time checks hold the
 * tables to the record sizes, so a field left out or misplaced stops the build. The tables are
 * constants, so spans and pointers into them stay valid for the whole run.
 */
#include "kvtool/record_fields.hpp"

#include <algorithm>
#include <array>

#include "os/little_endian.hpp"

namespace vod::kvtool {
namespace {

namespace il = item_layout;
namespace hl = hierarchy_layout;

// Kept in the order of the bytes in the record, padding and reserved fields included, because
// specs_tile accepts neither a gap nor a swap.
constexpr std::array item_fields{
    FieldSpec{"item_number", il::item_number, FieldType::int32},
    FieldSpec{"item_path", il::item_path, FieldType::text},
    FieldSpec{"button_text", il::button_text, FieldType::text},
    FieldSpec{"icon_path", il::icon_path, FieldType::text},
    FieldSpec{"item_name", il::item_name, FieldType::text},
    FieldSpec{"actuation_char", il::actuation_char, FieldType::character},
    FieldSpec{"pad_1", il::pad_1, FieldType::byte},
    FieldSpec{"report_start_line", il::report_start_line, FieldType::int32},
    FieldSpec{"reserved_1", il::reserved_1, FieldType::int32},
    FieldSpec{"reserved_2", il::reserved_2, FieldType::int32},
    FieldSpec{"reference_count", il::reference_count, FieldType::int32},
    FieldSpec{"flags", il::flags, FieldType::bit_set},
    FieldSpec{"pad_2", il::pad_2, FieldType::byte},
};

// The four hotspot fields must stay next to each other, from left to bottom: clear_hotspot wipes
// them as one run.
constexpr std::array node_fields{
    FieldSpec{"key", hl::key, FieldType::text},
    FieldSpec{"item_ref", hl::item_ref, FieldType::int32},
    FieldSpec{"name", hl::name, FieldType::text},
    FieldSpec{"icon_path", hl::icon_path, FieldType::text},
    FieldSpec{"actuation_char", hl::actuation_char, FieldType::character},
    FieldSpec{"pad", hl::pad, FieldType::byte},
    FieldSpec{"hotspot_left", hl::hotspot_left, FieldType::int16},
    FieldSpec{"hotspot_top", hl::hotspot_top, FieldType::int16},
    FieldSpec{"hotspot_right", hl::hotspot_right, FieldType::int16},
    FieldSpec{"hotspot_bottom", hl::hotspot_bottom, FieldType::int16},
    FieldSpec{"command", hl::command, FieldType::text},
    FieldSpec{"spare", hl::spare, FieldType::text},
};

// Whether the fields cover a record from byte 0 to size without gap or overlap. Each must start
// where the one before ended: item_number takes bytes 0 to 3, so item_path has to start at 4.
template <std::size_t N>
constexpr bool specs_tile(const std::array<FieldSpec, N>& specs, std::size_t size) {
    std::size_t at = 0;
    for (const FieldSpec& s : specs) {
        if (s.field.offset != at) return false;
        // Text may have any width, so its own is taken; character, byte and bit_set fields are one
        // byte.
        const std::size_t want = s.type == FieldType::int32   ? 4
                                 : s.type == FieldType::int16 ? 2
                                 : s.type == FieldType::text  ? s.field.width
                                                              : 1;
        if (s.field.width != want) return false;
        at = s.field.end();
    }
    return at == size;
}
static_assert(specs_tile(item_fields, ItemRecord::size));
static_assert(specs_tile(node_fields, HierarchyRecord::size));

}  // namespace

// Any kind other than item gets the hierarchy fields; record_size splits the kinds the same way,
// so the two agree.
std::span<const FieldSpec> record_fields(RecordKind kind) {
    if (kind == RecordKind::item) return item_fields;
    return node_fields;
}

std::size_t record_size(RecordKind kind) {
    return kind == RecordKind::item ? ItemRecord::size : HierarchyRecord::size;
}

// The name must match exactly, and nullptr means there is no such field. Names such as icon_path
// occur in both tables, so the kind has to be that of the record at hand.
const FieldSpec* find_field(RecordKind kind, std::string_view name) {
    const auto fields = record_fields(kind);
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [&](const FieldSpec& s) { return s.name == name; });
    return it == fields.end() ? nullptr : &*it;
}

// subspan does not check its range: the record must hold at least f.offset + f.width bytes.
std::span<const std::uint8_t> field_bytes(std::span<const std::uint8_t> record,
                                          const RecordField& f) {
    return record.subspan(f.offset, f.width);
}

// Meant for fields 4 bytes wide. The low byte comes first: 01 02 00 00 reads as 513.
std::int32_t read_int32(std::span<const std::uint8_t> record, const RecordField& f) {
    LittleEndianReader r(field_bytes(record, f));
    return r.i32();
}

std::int16_t read_int16(std::span<const std::uint8_t> record, const RecordField& f) {
    LittleEndianReader r(field_bytes(record, f));
    return r.i16();
}

// Changes the field in place and leaves the rest of the record as it was.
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

// One fill from the start of left to the end of bottom, 4 x 2 = 8 bytes; specs_tile guarantees
// that nothing else lies between.
void clear_hotspot(std::span<std::uint8_t> record) {
    std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(hl::hotspot_left.offset),
                hl::hotspot_bottom.end() - hl::hotspot_left.offset, std::uint8_t{0});
}

}  // namespace vod::kvtool
