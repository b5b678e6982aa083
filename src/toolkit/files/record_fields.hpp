#pragma once
// The fields of the two record kinds as the command-line tools see them,
// straight from the records' layout tables: each field's name, its place in
// the record and how its bytes read as a value. The tools work on the raw
// bytes of a record through these, so that nothing a field holds is lost,
// the bytes behind a text's terminator and the pad bytes included.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "context/hierarchy_record.hpp"
#include "context/item_record.hpp"

namespace vod::toolkit {

enum class RecordKind { item, node };

// Every field of the record kind, in file order; together they cover the
// whole record.
std::span<const RecordField> record_fields(RecordKind kind);
std::size_t record_size(RecordKind kind);
// The field of that name, or null.
const RecordField* find_field(RecordKind kind, std::string_view name);

// Raw reads and writes of one field's value in a record's bytes.
std::int32_t read_int32(std::span<const std::uint8_t> record, const RecordField& f);
std::int16_t read_int16(std::span<const std::uint8_t> record, const RecordField& f);
void write_int32(std::span<std::uint8_t> record, const RecordField& f, std::int32_t value);
void write_int16(std::span<std::uint8_t> record, const RecordField& f, std::int16_t value);
std::span<const std::uint8_t> field_bytes(std::span<const std::uint8_t> record,
                                          const RecordField& f);

// The hotspot rectangle of a hierarchy record, as stored.
struct Rectangle {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    bool none() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};
Rectangle read_hotspot(std::span<const std::uint8_t> record);
void clear_hotspot(std::span<std::uint8_t> record);

}  // namespace vod::toolkit
