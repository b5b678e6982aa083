#pragma once
// The layout of a fixed-size record, declared once: a table of fields, each
// with its name, offset, width, how its bytes read as a value and the
// member of the record type it holds. The table drives pack and unpack, the
// raw field views of the command-line tools (`fields`, in file order), and
// the compile-time check that the fields tile the record exactly.
//
//     inline constexpr auto item_number = int32_field("item_number", 0, &ItemRecord::item_number);
//     inline constexpr std::tuple fields_in_order{item_number, ...};
//     static_assert(fields_tile(fields_in_order, ItemRecord::size));

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "os/little_endian.hpp"

namespace vod {

enum class FieldType {
    text,       // NUL-terminated text in a fixed width
    int32,      // signed, little-endian
    int16,      // signed, little-endian
    character,  // one byte that usually is a printable character
    byte,       // one byte, shown as a number
    bit_set,    // one byte, shown in hexadecimal
};

// A field as the raw bytes know it.
struct RecordField {
    std::string_view name;
    std::size_t offset = 0;
    std::size_t width = 0;
    FieldType type = FieldType::byte;
    constexpr std::size_t end() const { return offset + width; }
};

// A field held in `Member Record::*`. A text field may store its value in
// a normal form (`stored`, applied when packing and unpacking), or be
// written empty whatever the record holds.
template <typename Record, typename Member>
struct Field : RecordField {
    Member Record::*member = nullptr;
    std::string (*stored)(std::string_view) = nullptr;
    bool written_empty = false;
};

// A byte the record type does not hold: written as 0, passed over when read.
struct PadField : RecordField {};

template <typename Record>
constexpr Field<Record, std::int32_t> int32_field(std::string_view name, std::size_t offset,
                                                  std::int32_t Record::*member) {
    return {{name, offset, 4, FieldType::int32}, member};
}
template <typename Record>
constexpr Field<Record, std::int16_t> int16_field(std::string_view name, std::size_t offset,
                                                  std::int16_t Record::*member) {
    return {{name, offset, 2, FieldType::int16}, member};
}
// One byte: a character, a number or a set of bits.
template <typename Record>
constexpr Field<Record, std::uint8_t> byte_field(std::string_view name, std::size_t offset,
                                                 FieldType type, std::uint8_t Record::*member) {
    return {{name, offset, 1, type}, member};
}
// `width` bytes, the terminator included.
template <typename Record>
constexpr Field<Record, std::string> text_field(std::string_view name, std::size_t offset,
                                                std::size_t width, std::string Record::*member) {
    return {{name, offset, width, FieldType::text}, member};
}
constexpr PadField pad_field(std::string_view name, std::size_t offset) {
    return {{name, offset, 1, FieldType::byte}};
}
// The text field, its value held and read in the form `stored` gives.
template <typename Record>
constexpr Field<Record, std::string> stored_as(Field<Record, std::string> field,
                                               std::string (*stored)(std::string_view)) {
    field.stored = stored;
    return field;
}
// The text field, always written empty.
template <typename Record>
constexpr Field<Record, std::string> written_empty(Field<Record, std::string> field) {
    field.written_empty = true;
    return field;
}

// True when the fields follow each other without a gap or an overlap, each
// as wide as its type, and the last one ends at `size`.
template <typename... Fields>
constexpr bool fields_tile(const std::tuple<Fields...>& fields, std::size_t size) {
    std::size_t at = 0;
    bool holds = true;
    auto next = [&](const RecordField& f) {
        const std::size_t want = f.type == FieldType::int32   ? 4
                                 : f.type == FieldType::int16 ? 2
                                 : f.type == FieldType::text  ? f.width
                                                              : 1;
        holds = holds && f.offset == at && f.width == want && f.width > 0;
        at = f.end();
    };
    std::apply([&](const auto&... f) { (next(f), ...); }, fields);
    return holds && at == size;
}

// The fields as raw views, in file order.
template <typename... Fields>
constexpr std::array<RecordField, sizeof...(Fields)> raw_fields(
    const std::tuple<Fields...>& fields) {
    return std::apply(
        [](const auto&... f) {
            return std::array<RecordField, sizeof...(Fields)>{
                static_cast<const RecordField&>(f)...};
        },
        fields);
}

namespace record_layout_detail {

inline std::span<std::uint8_t> bytes_of(std::span<std::uint8_t> record, const RecordField& f) {
    return record.subspan(f.offset, f.width);
}
inline std::span<const std::uint8_t> bytes_of(std::span<const std::uint8_t> record,
                                              const RecordField& f) {
    return record.subspan(f.offset, f.width);
}

template <typename Record, typename Member>
void pack_field(const Record& record, std::span<std::uint8_t> bytes,
                const Field<Record, Member>& f) {
    LittleEndianWriter w(bytes_of(bytes, f));
    const Member& value = record.*(f.member);
    if constexpr (std::is_same_v<Member, std::string>) {
        if (f.written_empty)
            w.text(std::string(), f.width);
        else if (f.stored != nullptr)
            w.text(f.stored(value), f.width);
        else
            w.text(value, f.width);
    } else if constexpr (std::is_same_v<Member, std::int32_t>) {
        w.i32(value);
    } else if constexpr (std::is_same_v<Member, std::int16_t>) {
        w.i16(value);
    } else {
        static_assert(std::is_same_v<Member, std::uint8_t>);
        w.u8(value);
    }
}
template <typename Record>
void pack_field(const Record&, std::span<std::uint8_t> bytes, const PadField& f) {
    bytes[f.offset] = 0;
}

template <typename Record, typename Member>
void unpack_field(Record& record, std::span<const std::uint8_t> bytes,
                  const Field<Record, Member>& f) {
    LittleEndianReader r(bytes_of(bytes, f));
    Member& value = record.*(f.member);
    if constexpr (std::is_same_v<Member, std::string>) {
        value = f.stored != nullptr ? f.stored(r.text(f.width)) : r.text(f.width);
    } else if constexpr (std::is_same_v<Member, std::int32_t>) {
        value = r.i32();
    } else if constexpr (std::is_same_v<Member, std::int16_t>) {
        value = r.i16();
    } else {
        static_assert(std::is_same_v<Member, std::uint8_t>);
        value = r.u8();
    }
}
template <typename Record>
void unpack_field(Record&, std::span<const std::uint8_t>, const PadField&) {}

}  // namespace record_layout_detail

// Writes every field of `record` at its place in `bytes` (the record's
// size, as fields_tile has checked).
template <typename Record, typename... Fields>
void pack_fields(const Record& record, std::span<std::uint8_t> bytes,
                 const std::tuple<Fields...>& fields) {
    std::apply([&](const auto&... f) { (record_layout_detail::pack_field(record, bytes, f), ...); },
               fields);
}

template <typename Record, typename... Fields>
void unpack_fields(Record& record, std::span<const std::uint8_t> bytes,
                   const std::tuple<Fields...>& fields) {
    std::apply(
        [&](const auto&... f) { (record_layout_detail::unpack_field(record, bytes, f), ...); },
        fields);
}

}  // namespace vod
