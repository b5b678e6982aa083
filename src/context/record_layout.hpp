#pragma once
// The layout of a fixed-size record, pinned where the record is packed: a
// table of its fields' offsets and widths that must tile the record exactly
// (checked at compile time), and a check that the writer ends each field
// where the table says.

#include <array>
#include <cstddef>
#include <string_view>

#include "os/little_endian.hpp"

namespace vod {

struct RecordField {
    std::string_view name;
    std::size_t offset = 0;
    std::size_t width = 0;
    constexpr std::size_t end() const { return offset + width; }
};

// True when the fields follow each other without a gap or an overlap and
// the last one ends at `size`.
template <std::size_t N>
constexpr bool fields_tile(const std::array<RecordField, N>& fields, std::size_t size) {
    std::size_t at = 0;
    for (const RecordField& f : fields) {
        if (f.offset != at || f.width == 0) return false;
        at = f.end();
    }
    return at == size;
}

// Ends the program when the writer has not just finished `field`: a packer
// that writes a field of another width would shift every field after it.
void check_field_end(const LittleEndianWriter& writer, const RecordField& field);

}  // namespace vod
