/*
 * Reads and writes single fields directly in a record's raw bytes, so that scans need not unpack
 * whole records.
 */
#include "context/hierarchy_view.hpp"

#include "os/little_endian.hpp"

namespace vod {

std::string_view record_key(HierarchyRecordBytes record) {
    const auto* chars = reinterpret_cast<const char*>(record.data());
    const std::size_t width = hierarchy_layout::key.width - 1;
    const void* nul = std::memchr(chars, 0, width);
    const std::size_t n =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - chars) : width;
    // The view points into the record itself: a later key write changes what it shows.
    return std::string_view(chars, n);
}

std::int32_t record_item_ref(HierarchyRecordBytes record) {
    LittleEndianReader r(
        record.subspan(hierarchy_layout::item_ref.offset, hierarchy_layout::item_ref.width));
    return r.i32();
}

void write_record_key(MutableHierarchyRecordBytes record, std::string_view key) {
    const RecordField field = hierarchy_layout::key;
    const std::size_t n = std::min(key.size(), field.width - 1);
    // The lowered copy exists before any byte is written, so `key` may view this same record.
    const std::string lower = lower_key(key.substr(0, n));
    std::memcpy(record.data() + field.offset, lower.data(), n);
    // Clears an older, longer key's tail: 5 characters leave 97 zero bytes, 101 still leave one.
    std::memset(record.data() + field.offset + n, 0, field.width - n);
}

bool is_node_record(HierarchyRecordBytes record) {
    return classify_key(record_key(record)) == KeyKind::node;
}

}  // namespace vod
