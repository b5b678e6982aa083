/*
 * Compares where a writer stands with the field's end in the table, and aborts the program on any
 * difference.
 */
#include "context/record_layout.hpp"

#include <cstdlib>
#include <iostream>

namespace vod {

void check_field_end(const LittleEndianWriter& writer, const RecordField& field) {
    if (writer.offset() == field.end()) return;
    std::cerr << "vod: record field " << field.name << " packed to byte " << writer.offset()
              << " instead of " << field.end() << "\n";
    std::abort();
}

}  // namespace vod
