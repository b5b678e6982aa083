#pragma once
// The record operations on the viewable item file, over the shared item file
// stream and the current item record. Trouble is shown through the file
// dialogs (with the caller's image buffer, null when the caller has none) and
// the screen carries on.
//
// A record's place decides its number: the record read from place n (byte
// (n - 1) * 228) is item n in memory, whatever its item_number field holds,
// so that every in-place write lands on the record that was read. Scans step
// by place over whole records only: they stop at the start or the end of the
// file and then keep the current item record. No operation reads or writes
// a trailing partial record or any byte outside the whole records, except
// append_item, which adds one record after them.

#include <cstdint>

#include "context/designer.hpp"

namespace vod {

// The modes the item screens re-open the stream in.
enum class ItemFileMode { append, update };  // "a+b", "r+b"

// Re-opens the item file stream on its name in `mode`. On failure shows the
// shell's dialog ("Unable to access the viewable item" / "file.") and answers
// false; the caller then returns without drawing.
bool reopen_item_file(Designer& designer, ItemFileMode mode);

// Pushes what was written to the file.
void flush_item_file(Designer& designer);

// Positions the stream on the first record for read_item_record; false
// (after the access dialog) when the seek fails.
bool rewind_item_file(Designer& designer, const BlockPtr& buffer = nullptr);

// Reads the record at the stream's position into `record`. True when a whole
// record was read; a short read with the stream's error indicator set shows
// the read dialog first. `record` is unchanged unless a whole record came.
bool read_item_record(Designer& designer, ItemRecord& record, const BlockPtr& buffer = nullptr);

// Loads record n into the current item record (unchanged when there is no
// whole record n).
void read_item(Designer& designer, std::int32_t n, const BlockPtr& buffer = nullptr);

struct LiveRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
};
// The numbers of the first and the last live item, read into a record of its
// own; {0, 0} when the file holds no live item.
LiveRange find_live_range(Designer& designer, const BlockPtr& buffer = nullptr);

// Replace the current item record by the nearest live item before / after it;
// when there is none the current item record stays as it was.
void step_to_previous_live(Designer& designer, const BlockPtr& buffer = nullptr);
void step_to_next_live(Designer& designer, const BlockPtr& buffer = nullptr);

// 1 for a file without a whole record, else the last record's number plus 1,
// live or deleted. Reads the last record into the current item record.
std::int32_t next_item_number(Designer& designer, const BlockPtr& buffer = nullptr);

// Writes the current item record after the last record and flushes ("a+b").
// A file that ends in a partial record is not written to (the write dialog):
// the new record could not land on a record boundary. True when written.
bool append_item(Designer& designer, const BlockPtr& buffer = nullptr);

// Writes the current item record over record item_number ("r+b"). Only a
// record that exists is written over; for any other number the write dialog
// is shown and nothing is written. True when written.
bool rewrite_item(Designer& designer, const BlockPtr& buffer = nullptr);

// Sets the deleted bit of the current item record and rewrites it in place.
// When the record could not be written the bit is taken back, so that the
// record never looks deleted while the file still holds it live.
bool mark_item_deleted(Designer& designer, const BlockPtr& buffer = nullptr);

// Loads record n, adds delta to its reference_count and writes it back over
// itself; the changed record stays the current item record. Nothing is
// written when record n could not be read.
void adjust_reference_count(Designer& designer, std::int32_t n, int delta,
                            const BlockPtr& buffer = nullptr);

// Whether any live item exists. Overwrites the current item record.
bool any_live_item(Designer& designer, const BlockPtr& buffer = nullptr);

}  // namespace vod
