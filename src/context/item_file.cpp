#include "context/item_file.hpp"

#include <algorithm>
#include <cstdio>

#include "screen/dialogs.hpp"

namespace vod {
namespace {

constexpr long record_bytes = static_cast<long>(ItemRecord::size);

long offset_of(std::int64_t place) {
    return static_cast<long>((place - 1) * record_bytes);
}

bool seek(Designer& d, long offset, int whence, const BlockPtr& buffer) {
    std::FILE* f = d.item_stream.get();
    if (f == nullptr || std::fseek(f, offset, whence) != 0) {
        access_error_dialog(d.screen, caller(buffer), FileKind::item);
        return false;
    }
    return true;
}

// The file's length in bytes, or -1 after the access dialog.
long file_length(Designer& d, const BlockPtr& buffer) {
    if (!seek(d, 0, SEEK_END, buffer)) return -1;
    const long length = std::ftell(d.item_stream.get());
    if (length < 0) access_error_dialog(d.screen, caller(buffer), FileKind::item);
    return length;
}

// Whole records in the file; a trailing partial record does not count.
std::int64_t whole_records(Designer& d, const BlockPtr& buffer) {
    const long length = file_length(d, buffer);
    return length < 0 ? 0 : length / record_bytes;
}

bool read_at(Designer& d, std::int64_t place, ItemRecord& record, const BlockPtr& buffer) {
    return seek(d, offset_of(place), SEEK_SET, buffer) && read_item_record(d, record, buffer);
}

// Writes `record` at the stream's position and flushes, so that the record
// is in the file whatever happens to the designer next.
bool write_here(Designer& d, const ItemRecord& record, const BlockPtr& buffer) {
    std::FILE* f = d.item_stream.get();
    const std::array<std::uint8_t, ItemRecord::size> bytes = record.pack();
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    if (!written) {
        write_error_dialog(d.screen, caller(buffer), FileKind::item);
        std::clearerr(f);
    }
    return written;
}

// Writes the current item record over the whole record of its number; any
// other number would write beside the records or over a stranger's.
bool write_in_place(Designer& d, const BlockPtr& buffer) {
    const std::int32_t n = d.current_item_record.item_number;
    const std::int64_t count = whole_records(d, buffer);
    if (n < 1 || n > count) {
        write_error_dialog(d.screen, caller(buffer), FileKind::item);
        return false;
    }
    return seek(d, offset_of(n), SEEK_SET, buffer) && write_here(d, d.current_item_record, buffer);
}

}  // namespace

bool reopen_item_file(Designer& designer, ItemFileMode mode) {
    const char* how = mode == ItemFileMode::append ? "a+b" : "r+b";
    if (designer.item_stream.open(designer.item_file_name, how)) return true;
    reopen_failure_dialog(designer.screen, ReopenKind::item);
    return false;
}

void flush_item_file(Designer& designer) {
    if (std::FILE* f = designer.item_stream.get()) std::fflush(f);
}

bool rewind_item_file(Designer& designer, const BlockPtr& buffer) {
    return seek(designer, 0, SEEK_SET, buffer);
}

bool read_item_record(Designer& designer, ItemRecord& record, const BlockPtr& buffer) {
    std::FILE* f = designer.item_stream.get();
    if (f == nullptr) return false;
    const long at = std::ftell(f);
    std::array<std::uint8_t, ItemRecord::size> bytes{};
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    if (got < bytes.size()) {
        if (std::ferror(f)) {
            read_error_dialog(designer.screen, caller(buffer), FileKind::item);
            // Reported once: left set, the indicator would turn every later
            // end of file into another read error.
            std::clearerr(f);
        }
        return false;
    }
    record = ItemRecord::unpack(bytes);
    // The record's place is its number; a field that disagrees (a file
    // damaged elsewhere) would send the next in-place write to another item.
    if (at >= 0 && at % record_bytes == 0)
        record.item_number = static_cast<std::int32_t>(at / record_bytes + 1);
    return true;
}

void read_item(Designer& designer, std::int32_t n, const BlockPtr& buffer) {
    // A number below 1 is refused by the seek itself (a negative offset);
    // one past the whole records finds nothing, as at the end of the file.
    if (n > whole_records(designer, buffer)) return;
    read_at(designer, n, designer.current_item_record, buffer);
}

LiveRange find_live_range(Designer& designer, const BlockPtr& buffer) {
    LiveRange range;
    ItemRecord record;
    const std::int64_t count = whole_records(designer, buffer);
    if (count == 0 || !rewind_item_file(designer, buffer)) return range;
    for (std::int64_t place = 1; place <= count; ++place) {
        if (!read_item_record(designer, record, buffer)) return range;
        if (record.live()) {
            range.first = record.item_number;
            break;
        }
    }
    if (range.first == 0) return range;
    range.last = range.first;
    for (std::int64_t place = count; place > range.first; --place) {
        if (!read_at(designer, place, record, buffer)) break;
        if (record.live()) {
            range.last = record.item_number;
            break;
        }
    }
    return range;
}

// The scans step by place over the whole records, not by the numbers the
// records hold: on a file damaged elsewhere (nothing live in the scanned
// direction, a number naming its own place) they stop at the start or the
// end of the file and keep the current item record instead of reading the
// same record for ever.
void step_to_previous_live(Designer& designer, const BlockPtr& buffer) {
    const std::int64_t count = whole_records(designer, buffer);
    ItemRecord record;
    const std::int64_t from =
        std::min<std::int64_t>(std::int64_t{designer.current_item_record.item_number} - 1, count);
    for (std::int64_t place = from; place >= 1; --place) {
        if (!read_at(designer, place, record, buffer)) return;
        if (record.live()) {
            designer.current_item_record = record;
            return;
        }
    }
}

void step_to_next_live(Designer& designer, const BlockPtr& buffer) {
    const std::int64_t count = whole_records(designer, buffer);
    const std::int64_t from =
        std::max<std::int64_t>(std::int64_t{designer.current_item_record.item_number} + 1, 1);
    if (from > count || !seek(designer, offset_of(from), SEEK_SET, buffer)) return;
    ItemRecord record;
    for (std::int64_t place = from; place <= count; ++place) {
        if (!read_item_record(designer, record, buffer)) return;
        if (record.live()) {
            designer.current_item_record = record;
            return;
        }
    }
}

std::int32_t next_item_number(Designer& designer, const BlockPtr& buffer) {
    const std::int64_t count = whole_records(designer, buffer);
    if (count == 0) return 1;
    read_at(designer, count, designer.current_item_record, buffer);
    return static_cast<std::int32_t>(count + 1);
}

bool append_item(Designer& designer, const BlockPtr& buffer) {
    const long length = file_length(designer, buffer);
    if (length < 0) return false;
    if (length % record_bytes != 0) {
        write_error_dialog(designer.screen, caller(buffer), FileKind::item);
        return false;
    }
    return write_here(designer, designer.current_item_record, buffer);
}

bool rewrite_item(Designer& designer, const BlockPtr& buffer) {
    return write_in_place(designer, buffer);
}

bool mark_item_deleted(Designer& designer, const BlockPtr& buffer) {
    ItemRecord& current = designer.current_item_record;
    const std::uint8_t flags = current.flags;
    current.flags = static_cast<std::uint8_t>(flags | ItemRecord::deleted_flag);
    if (write_in_place(designer, buffer)) return true;
    current.flags = flags;
    return false;
}

void adjust_reference_count(Designer& designer, std::int32_t n, int delta, const BlockPtr& buffer) {
    ItemRecord& current = designer.current_item_record;
    // Record n must be there: writing back "over itself" after a read that
    // found nothing would land on another item.
    if (n > whole_records(designer, buffer) || !read_at(designer, n, current, buffer)) return;
    // Wraps like the 32-bit field it is rather than overflowing.
    current.reference_count = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(current.reference_count) + static_cast<std::uint32_t>(delta));
    if (seek(designer, offset_of(n), SEEK_SET, buffer)) write_here(designer, current, buffer);
}

bool any_live_item(Designer& designer, const BlockPtr& buffer) {
    if (designer.item_stream.get() == nullptr) return false;
    if (!rewind_item_file(designer, buffer)) return false;
    while (read_item_record(designer, designer.current_item_record, buffer))
        if (designer.current_item_record.live()) return true;
    return false;
}

}  // namespace vod
