#pragma once
// The bookkeeping between the two files: every live viewable item node of
// the hierarchy names an item, and the item's reference_count counts those
// nodes. A hierarchy operation answers the changes of count it implies as
// ReferenceDeltas; the caller applies them to the item file in the same
// step (raises before the hierarchy is written, lowers after it, so that a
// step cut short can leave a count too high but never too low).
//
// A count never goes below 0 nor past the 32-bit limit, whatever the files
// held; a delta for an item number with no live record is not applied.

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "context/item_record.hpp"

namespace vod {

struct ReferenceDelta {
    std::int32_t item_number = 0;
    std::int32_t delta = 0;

    bool operator==(const ReferenceDelta&) const = default;
};

// One change a viewable item, summed over the nodes that name it, in the
// order of the item numbers; items whose changes cancel out do not appear.
class ReferenceDeltas {
public:
    void add(std::int32_t item_number, std::int32_t delta);
    std::vector<ReferenceDelta> entries() const;
    std::int32_t of(std::int32_t item_number) const;
    bool empty() const { return by_item_.empty(); }

private:
    std::map<std::int32_t, std::int64_t> by_item_;
};

enum class [[nodiscard]] ReferenceCountStatus{adjusted, unchanged, held_at_zero, held_at_limit};
struct ReferenceCountChange {
    std::int32_t count = 0;
    ReferenceCountStatus status = ReferenceCountStatus::unchanged;
};
// The count after adding `delta`; a result below 0 is held at 0 (a count
// that a damaged file held below 0 comes back to 0 as well).
ReferenceCountChange adjusted_reference_count(std::int32_t count, std::int64_t delta);

struct ReferenceTally {
    std::size_t adjusted = 0;
    std::size_t held = 0;          // held at 0 or at the limit
    std::size_t missing_item = 0;  // no live record with that number
};
// Applies the deltas to the records of an item file in memory (item n at
// index n - 1); only live records change, and only their reference_count.
ReferenceTally apply_reference_deltas(std::span<ItemRecord> items, const ReferenceDeltas& deltas);

}  // namespace vod
