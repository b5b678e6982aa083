// The record operations of the viewable item file over a stream.
//
// Every operation stops at its first fault and answers it. Writes keep the
// file whole: an append that fails is cut back off the file, and an
// in-place write reads the record's old bytes first and puts them back when
// the new ones could not all be written, so that a torn record never stays.

#include "context/item_file.hpp"

#include <algorithm>
#include <vector>

namespace vod {
namespace {

constexpr std::int64_t record_bytes = static_cast<std::int64_t>(ItemRecord::size);

std::int64_t offset_of(std::int64_t place) {
    return (place - 1) * record_bytes;
}

using RecordBytes = std::array<std::uint8_t, ItemRecord::size>;

}  // namespace

FileExtent ItemFile::whole_records() {
    const FileExtent length = stream_.length();
    if (length.status != FileStatus::ok) return length;
    return {FileStatus::ok, length.bytes / record_bytes};
}

FileStatus ItemFile::rewind() {
    return stream_.seek(0, SeekFrom::start);
}

FileStatus ItemFile::read_record(ItemRecord& record, std::int64_t place) {
    RecordBytes bytes{};
    const FileStatus status = stream_.read(bytes);
    if (status != FileStatus::ok) return status;
    record = ItemRecord::unpack(bytes);
    // The record's place is its number; a field that disagrees (a file
    // damaged elsewhere) would send the next in-place write to another item.
    if (place >= 1) record.item_number = static_cast<std::int32_t>(place);
    return FileStatus::ok;
}

FileStatus ItemFile::read_next(ItemRecord& record) {
    const FileExtent at = stream_.position();
    if (at.status != FileStatus::ok) return at.status;
    const std::int64_t place = at.bytes % record_bytes == 0 ? at.bytes / record_bytes + 1 : 0;
    return read_record(record, place);
}

FileStatus ItemBlockReader::start() {
    const FileExtent length = stream_.length();
    if (length.status != FileStatus::ok) return length.status;
    whole_ = length.bytes / record_bytes;
    block_.resize(static_cast<std::size_t>(std::min<std::int64_t>(item_block_records, whole_) *
                                           record_bytes));
    return stream_.seek(0, SeekFrom::start);
}

FileStatus ItemBlockReader::next(std::span<const std::uint8_t>& block, std::int32_t& first) {
    block = {};
    first = static_cast<std::int32_t>(next_place_);
    const std::int64_t records =
        std::min<std::int64_t>(item_block_records, whole_ - next_place_ + 1);
    if (records <= 0) return FileStatus::ok;
    const std::span<std::uint8_t> part(block_.data(),
                                       static_cast<std::size_t>(records * record_bytes));
    const FileStatus status = stream_.read(part);
    std::int64_t came = records;
    if (status == FileStatus::end_of_file) {
        // The stream stands behind the last byte that came; nothing is read
        // after the new end.
        const FileExtent at = stream_.position();
        if (at.status != FileStatus::ok) return at.status;
        came = std::clamp<std::int64_t>(at.bytes / record_bytes - (next_place_ - 1), 0, records);
        whole_ = next_place_ - 1 + came;
    } else if (status != FileStatus::ok) {
        return status;
    }
    next_place_ += came;
    block = part.first(static_cast<std::size_t>(came * record_bytes));
    return FileStatus::ok;
}

FileStatus ItemFile::read_at(std::int64_t place, ItemRecord& record) {
    // A place below 1 is refused like the seek to a negative offset it is.
    if (place < 1) return FileStatus::access_error;
    const FileStatus status = stream_.seek(offset_of(place), SeekFrom::start);
    return status == FileStatus::ok ? read_record(record, place) : status;
}

FileStatus ItemFile::read_item(std::int32_t n, ItemRecord& into) {
    const FileExtent count = whole_records();
    if (count.status != FileStatus::ok) return count.status;
    // One past the whole records finds nothing, as at the end of the file.
    if (n > count.bytes) return FileStatus::ok;
    return read_at(n, into);
}

ErrorOr<LiveRange, FileStatus> ItemFile::find_live_range() {
    LiveRange range;
    const FileExtent count = whole_records();
    if (count.status != FileStatus::ok) return Failure{count.status};
    if (count.bytes == 0) return range;
    FileStatus status = rewind();
    if (status != FileStatus::ok) return Failure{status};
    ItemRecord record;
    for (std::int64_t place = 1; place <= count.bytes; ++place) {
        status = read_record(record, place);
        if (status != FileStatus::ok) return Failure{status};
        if (record.live()) {
            range.first = record.item_number;
            break;
        }
    }
    if (range.first == 0) return range;
    range.last = range.first;
    for (std::int64_t place = count.bytes; place > range.first; --place) {
        status = read_at(place, record);
        if (status != FileStatus::ok) return Failure{status};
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
FileStatus ItemFile::step_to_previous_live(ItemRecord& current) {
    const FileExtent count = whole_records();
    if (count.status != FileStatus::ok) return count.status;
    const std::int64_t from =
        std::min<std::int64_t>(std::int64_t{current.item_number} - 1, count.bytes);
    ItemRecord record;
    for (std::int64_t place = from; place >= 1; --place) {
        const FileStatus status = read_at(place, record);
        if (status != FileStatus::ok) return status;
        if (record.live()) {
            current = record;
            return FileStatus::ok;
        }
    }
    return FileStatus::ok;
}

FileStatus ItemFile::step_to_next_live(ItemRecord& current) {
    const FileExtent count = whole_records();
    if (count.status != FileStatus::ok) return count.status;
    const std::int64_t from = std::max<std::int64_t>(std::int64_t{current.item_number} + 1, 1);
    if (from > count.bytes) return FileStatus::ok;
    FileStatus status = stream_.seek(offset_of(from), SeekFrom::start);
    if (status != FileStatus::ok) return status;
    ItemRecord record;
    for (std::int64_t place = from; place <= count.bytes; ++place) {
        status = read_record(record, place);
        if (status != FileStatus::ok) return status;
        if (record.live()) {
            current = record;
            return FileStatus::ok;
        }
    }
    return FileStatus::ok;
}

ErrorOr<std::int32_t, FileStatus> ItemFile::next_item_number(ItemRecord& current) {
    const FileExtent count = whole_records();
    if (count.status != FileStatus::ok) return Failure{count.status};
    if (count.bytes == 0) return 1;
    const FileStatus status = read_at(count.bytes, current);
    if (status != FileStatus::ok) return Failure{status};
    return static_cast<std::int32_t>(count.bytes + 1);
}

FileStatus ItemFile::append_item(const ItemRecord& record) {
    const FileExtent length = stream_.length();
    if (length.status != FileStatus::ok) return length.status;
    if (length.bytes % record_bytes != 0) return FileStatus::write_error;
    FileStatus status = stream_.write(record.pack());
    if (status == FileStatus::ok) status = stream_.flush();
    if (status == FileStatus::ok) return FileStatus::ok;
    // Whatever part of the record reached the file goes again, so that the
    // file stays whole records and the next append lands on a boundary. The
    // append's failure is what the caller hears; should the cut fail too,
    // the partial record is one every scan passes over.
    (void)stream_.truncate(length.bytes);
    return FileStatus::write_error;
}

// Writes `record` over the whole record of its number; any other number
// would write beside the records or over a stranger's.
FileStatus ItemFile::write_in_place(const ItemRecord& record) {
    const std::int32_t n = record.item_number;
    // In an "a" mode the record would land after the others, a second copy
    // of the item instead of the item itself.
    if (stream_.appends()) return FileStatus::write_error;
    const FileExtent count = whole_records();
    if (count.status != FileStatus::ok) return count.status;
    if (n < 1 || n > count.bytes) return FileStatus::write_error;

    RecordBytes old{};
    FileStatus status = stream_.seek(offset_of(n), SeekFrom::start);
    if (status == FileStatus::ok) status = stream_.read(old);
    if (status == FileStatus::end_of_file) status = FileStatus::read_error;
    if (status != FileStatus::ok) return status;

    status = stream_.seek(offset_of(n), SeekFrom::start);
    if (status != FileStatus::ok) return status;
    status = stream_.write(record.pack());
    if (status == FileStatus::ok) status = stream_.flush();
    if (status == FileStatus::ok) return FileStatus::ok;
    // Part of the new bytes may be in the record: the old ones go back, as
    // far as the stream lets them; the write's failure is what the caller
    // hears.
    if (stream_.seek(offset_of(n), SeekFrom::start) == FileStatus::ok &&
        stream_.write(old) == FileStatus::ok)
        (void)stream_.flush();
    return FileStatus::write_error;
}

FileStatus ItemFile::rewrite_item(const ItemRecord& record) {
    return write_in_place(record);
}

FileStatus ItemFile::mark_item_deleted(ItemRecord& current) {
    const std::uint8_t flags = current.flags;
    current.flags = static_cast<std::uint8_t>(flags | ItemRecord::deleted_flag);
    const FileStatus status = write_in_place(current);
    // The record never looks deleted while the file still holds it live.
    if (status != FileStatus::ok) current.flags = flags;
    return status;
}

FileStatus ItemFile::adjust_reference_count(std::int32_t n, int delta, ItemRecord& current) {
    const FileExtent count = whole_records();
    if (count.status != FileStatus::ok) return count.status;
    // Record n must be there: writing back "over itself" after a read that
    // found nothing would land on another item.
    if (n > count.bytes) return FileStatus::ok;
    FileStatus status = read_at(n, current);
    if (status != FileStatus::ok) return status;
    const std::int32_t before = current.reference_count;
    // Wraps like the 32-bit field it is rather than overflowing.
    current.reference_count = static_cast<std::int32_t>(static_cast<std::uint32_t>(before) +
                                                        static_cast<std::uint32_t>(delta));
    status = write_in_place(current);
    if (status != FileStatus::ok) current.reference_count = before;
    return status;
}

ErrorOr<bool, FileStatus> ItemFile::any_live_item(ItemRecord& current) {
    FileStatus status = rewind();
    if (status != FileStatus::ok) return Failure{status};
    for (std::int64_t place = 1;; ++place) {
        status = read_record(current, place);
        if (status == FileStatus::end_of_file) return false;
        if (status != FileStatus::ok) return Failure{status};
        if (current.live()) return true;
    }
}

}  // namespace vod
