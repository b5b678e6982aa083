/*
 * Sums the changes of count for each item number, then applies the sums to item records in memory.
 * ReferenceDeltas collects in 64 bits and narrows to 32 bits when read. apply_reference_deltas
 * walks its entries, leaves the arithmetic and limits to adjusted_reference_count, and tallies the
 * outcomes.
 */
#include "context/reference_counts.hpp"

#include <algorithm>
#include <limits>

namespace vod {

void ReferenceDeltas::add(std::int32_t item_number, std::int32_t delta) {
    if (delta == 0) return;
    const auto at = by_item_.try_emplace(item_number, 0).first;
    at->second += delta;
    // Dropping a zero sum keeps empty() truthful: +1 and then -1 for item 7 leaves no entry.
    if (at->second == 0) by_item_.erase(at);
}

std::vector<ReferenceDelta> ReferenceDeltas::entries() const {
    std::vector<ReferenceDelta> list;
    list.reserve(by_item_.size());
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // Two additions of 2000000000 sum to 4000000000 and come out as 2147483647. The map gives the
    // order by item number.
    for (const auto& [item, delta] : by_item_)
        list.push_back({item, static_cast<std::int32_t>(std::clamp(delta, low, high))});
    return list;
}

std::int32_t ReferenceDeltas::of(std::int32_t item_number) const {
    const auto at = by_item_.find(item_number);
    if (at == by_item_.end()) return 0;
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(at->second, low, high));
}

ReferenceCountChange adjusted_reference_count(std::int32_t count, std::int64_t delta) {
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // Widened before the addition, since 2147483647 + 1 would overflow 32 bits; here it ends as
    // held_at_limit.
    const std::int64_t wanted = static_cast<std::int64_t>(count) + delta;
    ReferenceCountChange change;
    if (wanted < 0) {
        change = {0, ReferenceCountStatus::held_at_zero};
    } else if (wanted > high) {
        change = {static_cast<std::int32_t>(high), ReferenceCountStatus::held_at_limit};
    } else {
        change = {static_cast<std::int32_t>(wanted),
                  delta == 0 ? ReferenceCountStatus::unchanged : ReferenceCountStatus::adjusted};
    }
    return change;
}

ReferenceTally apply_reference_deltas(std::span<ItemRecord> items, const ReferenceDeltas& deltas) {
    ReferenceTally tally;
    for (const ReferenceDelta& d : deltas.entries()) {
        const bool placed =
            d.item_number >= 1 && static_cast<std::size_t>(d.item_number) <= items.size();
        // The range test must come first, as it guards the index. With 8 records, items 0 and 9
        // both count as missing.
        if (!placed || !items[static_cast<std::size_t>(d.item_number) - 1].live()) {
            ++tally.missing_item;
            continue;
        }
        ItemRecord& item = items[static_cast<std::size_t>(d.item_number) - 1];
        const ReferenceCountChange change = adjusted_reference_count(item.reference_count, d.delta);
        item.reference_count = change.count;
        if (change.status == ReferenceCountStatus::adjusted)
            ++tally.adjusted;
        else if (change.status != ReferenceCountStatus::unchanged)
            ++tally.held;
    }
    return tally;
}

}  // namespace vod
