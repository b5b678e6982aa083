/*
 * Sums changes to reference counts per item and applies them to item records without letting a
 * count leave the range from 0 to the largest 32-bit number. The tests go from the inside out:
 * first the collected deltas, then the arithmetic for one count, then a whole list of items with
 * the tally of what happened to each delta.
 */
#include "context/reference_counts.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vod {
namespace {

using Deltas = std::vector<ReferenceDelta>;

TEST(ReferenceCounts, DeltasAreSummedOneAnItem) {
    ReferenceDeltas d;
    EXPECT_TRUE(d.empty());
    d.add(7, -1);
    d.add(3, +1);
    d.add(7, -1);
    d.add(5, +1);
    d.add(5, -1);  // cancels out
    d.add(9, 0);
    // The entries come out by item number and not in the order added. The two changes to item 7
    // make -2, while item 5, whose changes cancel, and item 9, with a change of 0, have no entry.
    EXPECT_EQ(d.entries(), (Deltas{{3, 1}, {7, -2}}));
    EXPECT_EQ(d.of(7), -2);
    EXPECT_EQ(d.of(5), 0);
    EXPECT_FALSE(d.empty());
}

TEST(ReferenceCounts, CountNeverLeavesItsRange) {
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t count;
        // Wider than the count, so that a sum of many changes to one item can be passed in whole.
        std::int64_t delta;
        std::int32_t result;
        ReferenceCountStatus status;
    };
    // The status tells whether the sum had to be pulled back into range. 2 - 5 gives -3 and is
    // held at 0, while -4 + 6 gives 2 and counts as an ordinary change. A count below 0 is raised
    // to 0 even by a delta of 0.
    const Case cases[] = {
        {0, 1, 1, ReferenceCountStatus::adjusted},
        {3, -1, 2, ReferenceCountStatus::adjusted},
        {3, -3, 0, ReferenceCountStatus::adjusted},
        {5, 0, 5, ReferenceCountStatus::unchanged},
        {0, -1, 0, ReferenceCountStatus::held_at_zero},
        {2, -5, 0, ReferenceCountStatus::held_at_zero},
        {-4, 1, 0, ReferenceCountStatus::held_at_zero},  // a count a damaged file held below 0
        {-4, 0, 0, ReferenceCountStatus::held_at_zero},
        {-4, 6, 2, ReferenceCountStatus::adjusted},
        {max, 1, max, ReferenceCountStatus::held_at_limit},
        {max - 1, 1, max, ReferenceCountStatus::adjusted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.delta));
        const ReferenceCountChange change = adjusted_reference_count(c.count, c.delta);
        EXPECT_EQ(change.count, c.result);
        EXPECT_EQ(change.status, c.status);
    }
}

TEST(ReferenceCounts, OnlyLiveItemsChange) {
    std::vector<ItemRecord> items(4);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Numbers start at 1, so the item at index i has number i + 1.
        items[i].item_number = static_cast<std::int32_t>(i + 1);
        items[i].reference_count = 1;
        items[i].reserved_1 = 77;
    }
    items[1].flags = ItemRecord::deleted_flag;
    ReferenceDeltas d;
    d.add(1, -1);
    d.add(2, -1);  // deleted
    d.add(3, -4);  // would go below 0
    d.add(4, +2);
    d.add(9, -1);   // no such item
    d.add(0, +1);   // no item 0
    d.add(-7, -1);  // no negative numbers
    const ReferenceTally tally = apply_reference_deltas(items, d);
    EXPECT_EQ(tally.adjusted, 2u);
    EXPECT_EQ(tally.held, 1u);
    // Four deltas find no live item: those for 2, 9, 0 and -7. A deleted item counts the same as
    // one that does not exist.
    EXPECT_EQ(tally.missing_item, 4u);
    // All start at 1: 1 - 1 = 0, the deleted item keeps its 1, 1 - 4 is held at 0, and 1 + 2 = 3.
    const std::int32_t counts[] = {0, 1, 0, 3};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].reference_count, counts[i]) << i;
        EXPECT_EQ(items[i].reserved_1, 77);
    }
}

}  // namespace
}  // namespace vod
