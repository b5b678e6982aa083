/*
 * Reads item records one after another from the shared stream, and scans from its start for the
 * first live one.
 */
#include "items/item_file.hpp"

#include <cstdio>

#include "screen/dialogs.hpp"

namespace vod {

bool read_item_record(Designer& designer, ItemRecord& record, const BlockPtr& buffer) {
    std::array<std::uint8_t, ItemRecord::size> bytes{};
    std::FILE* f = designer.item_stream.get();
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    // A partial record at the end of the file counts as no record; `record` is left untouched on
    // either failure.
    if (got < bytes.size()) {
        if (std::ferror(f)) read_error_dialog(designer.screen, caller(buffer), FileKind::item);
        return false;
    }
    record = ItemRecord::unpack(bytes);
    return true;
}

bool any_live_item(Designer& designer, const BlockPtr& buffer) {
    std::FILE* f = designer.item_stream.get();
    if (f == nullptr) return false;
    if (std::fseek(f, 0, SEEK_SET) != 0) {
        access_error_dialog(designer.screen, caller(buffer), FileKind::item);
        return false;
    }
    // Stops with the first live item in the current item record and the stream just past it.
    while (read_item_record(designer, designer.current_item_record, buffer))
        if (designer.current_item_record.live()) return true;
    return false;
}

}  // namespace vod
