#pragma once
// The hierarchy file's bytes seen as records, for the scans: an in-memory
// view of a whole file, and a scanner that cuts the bytes into records as
// they arrive from a stream in large blocks. Both hand each whole record to
// a visitor with its place (0 for the record at offset 0) and ignore a
// trailing part shorter than a record. A visitor is called as
// `visit(std::size_t place, HierarchyRecordBytes record)` and answers
// whether the scan goes on.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "context/hierarchy_keys.hpp"
#include "context/hierarchy_record.hpp"

namespace vod {

using HierarchyRecordBytes = std::span<const std::uint8_t, HierarchyRecord::size>;
using MutableHierarchyRecordBytes = std::span<std::uint8_t, HierarchyRecord::size>;

// The key field's characters up to its first NUL, at most 101 (the field's
// last byte belongs to the terminator, as the record reader has it), as
// stored: not yet in lower case.
std::string_view record_key(HierarchyRecordBytes record);
std::int32_t record_item_ref(HierarchyRecordBytes record);
// Writes `key` in lower case into the record's key field (cut to 101
// characters, the rest of the field 0); every other byte stays as it is.
void write_record_key(MutableHierarchyRecordBytes record, std::string_view key);
// Whether the record is live with a node key (not deleted, not damaged).
bool is_node_record(HierarchyRecordBytes record);

enum class ScanStep { go_on, stop };

// A whole file in memory.
class HierarchyView {
public:
    explicit HierarchyView(std::span<const std::uint8_t> file) : bytes_(file) {}

    std::size_t record_count() const { return bytes_.size() / HierarchyRecord::size; }
    // The bytes of a partial record at the end, which every scan ignores.
    std::size_t trailing_bytes() const { return bytes_.size() % HierarchyRecord::size; }
    HierarchyRecordBytes record(std::size_t place) const {
        return HierarchyRecordBytes(bytes_.data() + place * HierarchyRecord::size,
                                    HierarchyRecord::size);
    }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    template <class Visit>
    ScanStep scan(Visit&& visit) const {
        for (std::size_t place = 0; place < record_count(); ++place)
            if (visit(place, record(place)) == ScanStep::stop) return ScanStep::stop;
        return ScanStep::go_on;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// Reads of this size keep a scan of a large file to a few requests; a
// multiple of the record size, so that reads from offset 0 stay on record
// boundaries.
inline constexpr std::size_t hierarchy_block_records = 192;
inline constexpr std::size_t hierarchy_block_size = hierarchy_block_records * HierarchyRecord::size;

// Cuts the bytes of the file, fed in order from offset 0 in blocks of any
// size, into whole records. A record cut by the end of a block is completed
// from the next one; what is left over at the end is the trailing part.
class HierarchyBlockScanner {
public:
    template <class Visit>
    ScanStep feed(std::span<const std::uint8_t> block, Visit&& visit) {
        if (stopped_) return ScanStep::stop;
        constexpr std::size_t size = HierarchyRecord::size;
        if (carried_ > 0) {
            const std::size_t n = std::min(size - carried_, block.size());
            std::memcpy(carry_.data() + carried_, block.data(), n);
            carried_ += n;
            block = block.subspan(n);
            if (carried_ < size) return ScanStep::go_on;
            carried_ = 0;
            if (visit(place_++, HierarchyRecordBytes(carry_)) == ScanStep::stop) return stop();
        }
        while (block.size() >= size) {
            if (visit(place_++, HierarchyRecordBytes(block.data(), size)) == ScanStep::stop)
                return stop();
            block = block.subspan(size);
        }
        std::memcpy(carry_.data(), block.data(), block.size());
        carried_ = block.size();
        return ScanStep::go_on;
    }

    // Whole records handed out so far.
    std::size_t records() const { return place_; }
    // Bytes of a record not (yet) whole.
    std::size_t partial_bytes() const { return carried_; }

private:
    ScanStep stop() {
        stopped_ = true;
        return ScanStep::stop;
    }
    std::array<std::uint8_t, HierarchyRecord::size> carry_{};
    std::size_t carried_ = 0;
    std::size_t place_ = 0;
    bool stopped_ = false;
};

// Scans a stream: `read(buffer)` fills the buffer with the file's next
// bytes and answers how many it gave, 0 at the end (a reader that meets
// trouble answers 0 and keeps the trouble itself). Stops early when the
// visitor stops; nothing is read after that.
template <class Read, class Visit>
ScanStep scan_in_blocks(std::span<std::uint8_t> buffer, Read&& read, Visit&& visit) {
    HierarchyBlockScanner scanner;
    for (;;) {
        const std::size_t got = std::min<std::size_t>(read(buffer), buffer.size());
        if (got == 0) return ScanStep::go_on;
        if (scanner.feed(buffer.first(got), visit) == ScanStep::stop) return ScanStep::stop;
    }
}

}  // namespace vod
