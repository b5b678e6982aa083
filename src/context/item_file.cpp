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

FileResult<std::int64_t> ItemFile::whole_records() {
    return VOD_TRY(stream_.length()) / record_bytes;
}

FileResult<void> ItemFile::rewind() {
    return stream_.seek(0, SeekFrom::start);
}

FileResult<void> ItemFile::read_record(ItemRecord& record, std::int64_t place) {
    RecordBytes bytes{};
    VOD_TRY(stream_.read(bytes));
    record = ItemRecord::unpack(bytes);
    // The record's place is its number; a field that disagrees (a file
    // damaged elsewhere) would send the next in-place write to another item.
    if (place >= 1) record.item_number = static_cast<std::int32_t>(place);
    return {};
}

FileResult<void> ItemFile::read_next(ItemRecord& record) {
    const std::int64_t at = VOD_TRY(stream_.position());
    const std::int64_t place = at % record_bytes == 0 ? at / record_bytes + 1 : 0;
    return read_record(record, place);
}

FileResult<void> ItemBlockReader::start() {
    whole_ = VOD_TRY(stream_.length()) / record_bytes;
    block_.resize(static_cast<std::size_t>(std::min<std::int64_t>(item_block_records, whole_) *
                                           record_bytes));
    return stream_.seek(0, SeekFrom::start);
}

FileResult<void> ItemBlockReader::next(std::span<const std::uint8_t>& block, std::int32_t& first) {
    block = {};
    first = static_cast<std::int32_t>(next_place_);
    const std::int64_t records =
        std::min<std::int64_t>(item_block_records, whole_ - next_place_ + 1);
    if (records <= 0) return {};
    const std::span<std::uint8_t> part(block_.data(),
                                       static_cast<std::size_t>(records * record_bytes));
    FileResult<void> status = stream_.read(part);
    std::int64_t came = records;
    if (status == Failure{FileError::end_of_file}) {
        // The stream stands behind the last byte that came; nothing is read
        // after the new end.
        const std::int64_t at = VOD_TRY(stream_.position());
        came = std::clamp<std::int64_t>(at / record_bytes - (next_place_ - 1), 0, records);
        whole_ = next_place_ - 1 + came;
    } else if (!status) {
        return Failure{status.release_error()};
    }
    next_place_ += came;
    block = part.first(static_cast<std::size_t>(came * record_bytes));
    return {};
}

FileResult<void> ItemFile::read_at(std::int64_t place, ItemRecord& record) {
    // A place below 1 is refused like the seek to a negative offset it is.
    if (place < 1) return Failure{FileError::access_error};
    VOD_TRY(stream_.seek(offset_of(place), SeekFrom::start));
    return read_record(record, place);
}

FileResult<void> ItemFile::read_item(std::int32_t n, ItemRecord& into) {
    const std::int64_t count = VOD_TRY(whole_records());
    // One past the whole records finds nothing, as at the end of the file.
    if (n > count) return {};
    return read_at(n, into);
}

FileResult<LiveRange> ItemFile::find_live_range() {
    LiveRange range;
    const std::int64_t count = VOD_TRY(whole_records());
    if (count == 0) return range;
    VOD_TRY(rewind());
    ItemRecord record;
    for (std::int64_t place = 1; place <= count; ++place) {
        VOD_TRY(read_record(record, place));
        if (record.live()) {
            range.first = record.item_number;
            break;
        }
    }
    if (range.first == 0) return range;
    range.last = range.first;
    for (std::int64_t place = count; place > range.first; --place) {
        VOD_TRY(read_at(place, record));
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
FileResult<void> ItemFile::step_to_previous_live(ItemRecord& current) {
    const std::int64_t count = VOD_TRY(whole_records());
    const std::int64_t from = std::min<std::int64_t>(std::int64_t{current.item_number} - 1, count);
    ItemRecord record;
    for (std::int64_t place = from; place >= 1; --place) {
        VOD_TRY(read_at(place, record));
        if (record.live()) {
            current = record;
            return {};
        }
    }
    return {};
}

FileResult<void> ItemFile::step_to_next_live(ItemRecord& current) {
    const std::int64_t count = VOD_TRY(whole_records());
    const std::int64_t from = std::max<std::int64_t>(std::int64_t{current.item_number} + 1, 1);
    if (from > count) return {};
    VOD_TRY(stream_.seek(offset_of(from), SeekFrom::start));
    ItemRecord record;
    for (std::int64_t place = from; place <= count; ++place) {
        VOD_TRY(read_record(record, place));
        if (record.live()) {
            current = record;
            return {};
        }
    }
    return {};
}

FileResult<std::int32_t> ItemFile::next_item_number(ItemRecord& current) {
    const std::int64_t count = VOD_TRY(whole_records());
    if (count == 0) return 1;
    VOD_TRY(read_at(count, current));
    return static_cast<std::int32_t>(count + 1);
}

FileResult<void> ItemFile::append_item(const ItemRecord& record) {
    const std::int64_t length = VOD_TRY(stream_.length());
    if (length % record_bytes != 0) return Failure{FileError::write_error};
    FileResult<void> status = stream_.write(record.pack());
    if (status.has_value()) status = stream_.flush();
    if (status.has_value()) return {};
    // Whatever part of the record reached the file goes again, so that the
    // file stays whole records and the next append lands on a boundary. The
    // append's failure is what the caller hears; should the cut fail too,
    // the partial record is one every scan passes over.
    (void)stream_.truncate(length);
    return Failure{FileError::write_error};
}

// Writes `record` over the whole record of its number; any other number
// would write beside the records or over a stranger's.
FileResult<void> ItemFile::write_in_place(const ItemRecord& record) {
    const std::int32_t n = record.item_number;
    // In an "a" mode the record would land after the others, a second copy
    // of the item instead of the item itself.
    if (stream_.appends()) return Failure{FileError::write_error};
    const std::int64_t count = VOD_TRY(whole_records());
    if (n < 1 || n > count) return Failure{FileError::write_error};

    RecordBytes old{};
    FileResult<void> status = stream_.seek(offset_of(n), SeekFrom::start);
    if (status.has_value()) status = stream_.read(old);
    if (status == Failure{FileError::end_of_file}) status = Failure{FileError::read_error};
    if (!status) return status;

    VOD_TRY(stream_.seek(offset_of(n), SeekFrom::start));
    status = stream_.write(record.pack());
    if (status.has_value()) status = stream_.flush();
    if (status.has_value()) return {};
    // Part of the new bytes may be in the record: the old ones go back, as
    // far as the stream lets them; the write's failure is what the caller
    // hears.
    if (stream_.seek(offset_of(n), SeekFrom::start).has_value() && stream_.write(old).has_value())
        (void)stream_.flush();
    return Failure{FileError::write_error};
}

FileResult<void> ItemFile::rewrite_item(const ItemRecord& record) {
    return write_in_place(record);
}

FileResult<void> ItemFile::mark_item_deleted(ItemRecord& current) {
    const std::uint8_t flags = current.flags;
    current.flags = static_cast<std::uint8_t>(flags | ItemRecord::deleted_flag);
    const FileResult<void> status = write_in_place(current);
    // The record never looks deleted while the file still holds it live.
    if (!status) current.flags = flags;
    return status;
}

FileResult<void> ItemFile::adjust_reference_count(std::int32_t n, int delta, ItemRecord& current) {
    const std::int64_t count = VOD_TRY(whole_records());
    // Record n must be there: writing back "over itself" after a read that
    // found nothing would land on another item.
    if (n > count) return {};
    VOD_TRY(read_at(n, current));
    const std::int32_t before = current.reference_count;
    // Wraps like the 32-bit field it is rather than overflowing.
    current.reference_count = static_cast<std::int32_t>(static_cast<std::uint32_t>(before) +
                                                        static_cast<std::uint32_t>(delta));
    const FileResult<void> status = write_in_place(current);
    if (!status) current.reference_count = before;
    return status;
}

FileResult<bool> ItemFile::any_live_item(ItemRecord& current) {
    VOD_TRY(rewind());
    for (std::int64_t place = 1;; ++place) {
        FileResult<void> status = read_record(current, place);
        if (status == Failure{FileError::end_of_file}) return false;
        if (!status) return Failure{status.error()};
        if (current.live()) return true;
    }
}

}  // namespace vod
