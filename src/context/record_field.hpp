#pragma once
// Where one field of a fixed-size record lies: its first byte and its width
// in bytes. The record types keep their layouts as tables of these, checked
// at compile time to tile the record without gaps.

#include <cstddef>

namespace vod {

struct RecordField {
    std::size_t offset = 0;
    std::size_t width = 0;
    constexpr std::size_t end() const { return offset + width; }
};

// Whether the fields, in file order, follow one another without gaps from
// offset 0 and end at `record_size`.
template <class Fields>
constexpr bool fields_tile(const Fields& fields, std::size_t record_size) {
    std::size_t at = 0;
    for (const RecordField& f : fields) {
        if (f.offset != at || f.width == 0) return false;
        at = f.end();
    }
    return at == record_size;
}

}  // namespace vod
