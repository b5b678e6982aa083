#pragma once
// The record operations on the viewable item file, at two levels:
//
// ItemFile works on a stream and the records it is given, and answers a
// FileResult<void> (ok, or the first fault met); it shows nothing, so that it can
// run on any stream, one in memory included. The functions below it work on
// the designer's item file stream and its current item record, show the
// fault through show_item_file_fault (with the caller's image buffer, null
// when the caller has none), and the screen carries on.
//
// A record's place decides its number: the record read from place n (byte
// (n - 1) * 228) is item n in memory, whatever its item_number field holds,
// so that every in-place write lands on the record that was read. Scans step
// by place over whole records only: they stop at the start or the end of the
// file and then keep the current item record. No operation reads or writes
// a trailing partial record or any byte outside the whole records, except
// append_item, which adds one record after them.
//
// The file stays whole records, each in its old or its new version: a
// failed append cuts the file back to its length before it, and a failed
// in-place write puts the record's old bytes back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "context/designer.hpp"
#include "context/hierarchy_view.hpp"
#include "os/error_or.hpp"
#include "os/streams.hpp"
#include "screen/dialogs.hpp"

namespace vod {

// Reads of this many records keep a scan of a large file to a few
// requests, in a block of its own size however large the file.
inline constexpr std::size_t item_block_records = 256;

// The reads of ItemFile::scan: the file's whole records from the start,
// item_block_records at a time, into a block of its own.
class ItemBlockReader {
public:
    explicit ItemBlockReader(Stream& stream) : stream_(stream) {}

    // Measures the file and puts the stream at its start.
    FileResult<void> start();
    // The next records' bytes into `block` (empty at the end), the first of
    // them at place `first`. Only whole records are asked for; a file that
    // shrank meanwhile ends at its new end, its last whole records given.
    FileResult<void> next(std::span<const std::uint8_t>& block, std::int32_t& first);

private:
    Stream& stream_;
    std::vector<std::uint8_t> block_;
    std::int64_t whole_ = 0;
    std::int64_t next_place_ = 1;
};

struct LiveRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
};

class ItemFile {
public:
    explicit ItemFile(Stream& stream) : stream_(stream) {}

    // The number of whole records (a trailing partial record does not
    // count).
    FileResult<std::int64_t> whole_records();
    FileResult<void> rewind();
    // Reads the record at the stream's position; `record` is unchanged
    // unless a whole record came (ok). end_of_file at the end of the file.
    FileResult<void> read_next(ItemRecord& record);
    // Hands the bytes of every whole record to `visit(std::int32_t place,
    // ItemRecordBytes record)`, in place order from the start, reading
    // item_block_records at a time; stops early when `visit` answers
    // ScanStep::stop. A file that shrank during the scan ends it at its new
    // end (no fault). The first fault ends it, the records of the block it
    // met not handed. A template, so that the visit of each record is a
    // direct call.
    template <class Visit>
    FileResult<void> scan(Visit&& visit) {
        ItemBlockReader reader(stream_);
        VOD_TRY(reader.start());
        for (;;) {
            std::span<const std::uint8_t> block;
            std::int32_t place = 0;
            VOD_TRY(reader.next(block, place));
            if (block.empty()) return {};
            for (std::size_t at = 0; at < block.size(); at += ItemRecord::size, ++place)
                if (visit(place, ItemRecordBytes(block.data() + at, ItemRecord::size)) ==
                    ScanStep::stop)
                    return {};
        }
    }
    // Loads record n into `into`; unchanged when there is no whole record n.
    FileResult<void> read_item(std::int32_t n, ItemRecord& into);
    // {0, 0} when no record is live.
    FileResult<LiveRange> find_live_range();
    // The nearest live item before / after `current`, into `current`; when
    // there is none `current` stays as it was.
    FileResult<void> step_to_previous_live(ItemRecord& current);
    FileResult<void> step_to_next_live(ItemRecord& current);
    // 1 for a file without a whole record, else the last record's place
    // plus 1; reads the last record into `current`.
    FileResult<std::int32_t> next_item_number(ItemRecord& current);
    // After the whole records, then flushed. A file that ends in a partial
    // record is not written to (write_error): the new record could not land
    // on a record boundary.
    FileResult<void> append_item(const ItemRecord& record);
    // Over the whole record of record.item_number (write_error, with
    // nothing written, for any other number, and on a stream in an "a"
    // mode, which would write it after the others).
    FileResult<void> rewrite_item(const ItemRecord& record);
    // Sets the deleted bit and rewrites; the bit is taken back when the
    // record could not be written.
    FileResult<void> mark_item_deleted(ItemRecord& current);
    // Loads record n into `current`, adds delta to its reference_count and
    // writes it back over itself; when the write fails the count is taken
    // back in `current` too. Nothing is written when record n is missing.
    FileResult<void> adjust_reference_count(std::int32_t n, int delta, ItemRecord& current);
    // Reads records into `current` until a live one: whether there is one.
    FileResult<bool> any_live_item(ItemRecord& current);

private:
    FileResult<void> read_at(std::int64_t place, ItemRecord& record);
    FileResult<void> read_record(ItemRecord& record, std::int64_t place);
    FileResult<void> write_in_place(const ItemRecord& record);

    Stream& stream_;
};

// The dialog for a fault of the viewable item file: the read, write or
// access dialog; nothing for ok or end_of_file.
void show_item_file_fault(ScreenLayer& screen, const CallerBuffer& buffer, FileError error);

// --- on the designer's item file stream and current item record ---------------

// The modes the item screens re-open the stream in.
enum class ItemFileMode { append, update };  // "a+b", "r+b"

// Re-opens the item file stream on its name in `mode`. On failure (a file
// that is not a regular file included) shows the shell's dialog ("Unable
// to access the viewable item" / "file."); the caller then returns without
// drawing.
FileResult<void> reopen_item_file(Designer& designer, ItemFileMode mode);

// Pushes what was written to the file.
FileResult<void> flush_item_file(Designer& designer);

// Pushes what the stream wrote since its last push to the disk
// (fdatasync), once; a failure shows the write error dialog. Every save
// below (append, rewrite, deletion, count) ends with it, so that what the
// screen confirms next is on stable storage.
void sync_item_file(Designer& designer, const BlockPtr& buffer = nullptr);

// Positions the stream on the first record for read_item_record.
FileResult<void> rewind_item_file(Designer& designer, const BlockPtr& buffer = nullptr);

// Reads the record at the stream's position into `record` (see
// ItemFile::read_next); a read error shows the read dialog.
FileResult<void> read_item_record(Designer& designer, ItemRecord& record,
                                  const BlockPtr& buffer = nullptr);

// ItemFile::scan of the designer's stream, its fault shown; not_open
// without a stream.
template <class Visit>
FileResult<void> scan_item_file(Designer& designer, Visit&& visit,
                                const BlockPtr& buffer = nullptr) {
    if (!designer.item_stream.is_open()) return Failure{FileError::not_open};
    FileResult<void> status = ItemFile(designer.item_stream).scan(visit);
    if (!status) show_item_file_fault(designer.screen, caller(buffer), status.error());
    return status;
}

// The operations of ItemFile on the current item record.
FileResult<void> read_item(Designer& designer, std::int32_t n, const BlockPtr& buffer = nullptr);
FileResult<LiveRange> find_live_range(Designer& designer, const BlockPtr& buffer = nullptr);
FileResult<void> step_to_previous_live(Designer& designer, const BlockPtr& buffer = nullptr);
FileResult<void> step_to_next_live(Designer& designer, const BlockPtr& buffer = nullptr);
FileResult<std::int32_t> next_item_number(Designer& designer, const BlockPtr& buffer = nullptr);
FileResult<void> append_item(Designer& designer, const BlockPtr& buffer = nullptr);
FileResult<void> rewrite_item(Designer& designer, const BlockPtr& buffer = nullptr);
FileResult<void> mark_item_deleted(Designer& designer, const BlockPtr& buffer = nullptr);
FileResult<void> adjust_reference_count(Designer& designer, std::int32_t n, int delta,
                                        const BlockPtr& buffer = nullptr);
// Whether any live item exists (not_open without a stream). Overwrites the
// current item record.
FileResult<bool> any_live_item(Designer& designer, const BlockPtr& buffer = nullptr);

}  // namespace vod
