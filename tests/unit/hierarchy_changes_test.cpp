/*
 * Checks the planners for appending a node, rewriting one and clearing hotspots, each of which
 * reads a hierarchy file through a view and returns what should change instead of changing it. An
 * append or rewrite plan carries a status, one record write and the reference count deltas;
 * clearing hotspots gives a list of writes. Tables of cases compare those plans with expected
 * places, packed bytes and deltas. One test then hands its write to apply_record_write, which does
 * change the bytes, and reads the keys back.
 */
#include "context/hierarchy_changes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hierarchy_files.hpp"

namespace vod {
namespace {

using testing_support::hierarchy_file;
using testing_support::HierarchyBytes;
using testing_support::Node;
using testing_support::record_of;
using testing_support::stored_keys;

using Deltas = std::vector<ReferenceDelta>;

// The slot is used as an index without a check, so callers must pass 0 to 34. Clearing first makes
// the given record the only one in the table.
CalledItemTable table_with(int slot, const HierarchyRecord& record) {
    CalledItemTable table;
    clear_called_items(table);
    table[static_cast<std::size_t>(slot)] = record;
    return table;
}

// The key stays as the empty slot has it, because giving the key is the append's job. The number
// also picks the kind: 1 and up is an item, 0 a menu, -1 an external program; -2 serves as a kind
// that does not exist.
HierarchyRecord pending_item(std::int32_t item) {
    HierarchyRecord slot = empty_called_item();
    slot.item_ref = item;
    slot.name = "VIEWABLE ITEM";
    return slot;
}

HierarchyRecord calling(const char* key) {
    HierarchyRecord c = main_screen_record();
    c.key = key;
    return c;
}

TEST(HierarchyChanges, AppendGivesTheKeyAndLandsAfterTheWholeRecords) {
    struct Case {
        const char* name;
        HierarchyBytes file;
        // nullptr stands for the longest key, which is built after the table.
        const char* calling;
        // Counts from 0 while the digit in the key counts from 1, so slot 2 under node 2 gives
        // "23".
        int slot;
        HierarchyRecord record;
        AppendStatus status;
        const char* key;
        Deltas deltas;
    };
    HierarchyRecord menu = pending_item(0);
    menu.name = "Tours";
    // Position digits run 1 to 9 and then a to z: slot 9 under "1" gives "1a" and slot 34 gives
    // "z". The Main Screen's "0" is not carried into the keys below it, so slot 0 there gives "1",
    // and "01" is a deleted record that leaves "1" free. Slot 10 under "3" would be "3b", which
    // the stored "3B" already holds because letter case does not count.
    const Case cases[] = {
        {"first node of an empty file",
         {},
         "0",
         0,
         pending_item(1),
         AppendStatus::appended,
         "1",
         {{1, 1}}},
        {"third item under node 2",
         hierarchy_file({{"2"}, {"21"}, {"22"}}),
         "2",
         2,
         pending_item(4),
         AppendStatus::appended,
         "23",
         {{4, 1}}},
        {"a menu changes no count",
         hierarchy_file({{"1"}}),
         "1",
         9,
         menu,
         AppendStatus::appended,
         "1a",
         {}},
        {"slot 35 is the last",
         {},
         "0",
         34,
         pending_item(2),
         AppendStatus::appended,
         "z",
         {{2, 1}}},
        {"a deleted record does not hold its key",
         hierarchy_file({{"01"}}),
         "0",
         0,
         pending_item(2),
         AppendStatus::appended,
         "1",
         {{2, 1}}},
        {"no slot 36", {}, "0", 35, pending_item(2), AppendStatus::no_such_slot, "", {}},
        {"no slot -1", {}, "0", -1, pending_item(2), AppendStatus::no_such_slot, "", {}},
        {"nothing pending", {}, "0", 0, empty_called_item(), AppendStatus::nothing_pending, "", {}},
        {"a node of no kind", {}, "0", 0, pending_item(-2), AppendStatus::nothing_pending, "", {}},
        {"101 levels are the limit",
         {},
         nullptr,
         0,
         pending_item(2),
         AppendStatus::calling_item_too_deep,
         "",
         {}},
        {"a damaged calling key",
         {},
         "3#",
         0,
         pending_item(2),
         AppendStatus::calling_item_not_a_node,
         "",
         {}},
        {"a live record already has the key",
         hierarchy_file({{"3"}, {"3B"}}),
         "3",
         10,
         pending_item(2),
         AppendStatus::position_taken,
         "",
         {}},
    };
    // Declared outside the loop so that the pointer from c_str() stays valid while the calling
    // record is made. One more digit would pass the limit.
    const std::string deep(max_key_length, '1');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HierarchyView view(c.file);
        // Only the table index is clamped. The planner gets the slot as written in the case, so -1
        // and 35 reach its own range check without the helper indexing outside the table.
        const AppendPlan plan =
            plan_append_called_item(view, calling(c.calling ? c.calling : deep.c_str()),
                                    table_with(std::clamp(c.slot, 0, 34), c.record), c.slot);
        EXPECT_EQ(plan.status, c.status);
        // Compared before the early continue, so a refused append must also come back with no
        // deltas.
        EXPECT_EQ(plan.deltas.entries(), c.deltas);
        if (c.status != AppendStatus::appended) continue;
        EXPECT_EQ(plan.slot.key, c.key);
        // Places count from 0, so the count of whole records is the place just behind the last
        // one: 3 for a file of three.
        EXPECT_EQ(plan.write.place, view.record_count());
        // The key is the sole difference allowed between the pending record and the bytes to be
        // written.
        HierarchyRecord expected = c.record;
        expected.key = c.key;
        EXPECT_EQ(plan.write.bytes, expected.pack());
    }
}

// A trailing partial record is ignored by every scan: the new record takes
// its place, so that it starts on a record boundary and reads back whole.
TEST(HierarchyChanges, AppendAfterAPartialRecordStaysOnTheBoundary) {
    // The second argument adds 100 bytes behind the two whole records, too few to make a third.
    HierarchyBytes file = hierarchy_file({{"1"}, {"2"}}, 100);
    const AppendPlan plan = plan_append_called_item(HierarchyView(file), main_screen_record(),
                                                    table_with(2, pending_item(5)), 2);
    ASSERT_EQ(plan.status, AppendStatus::appended);
    EXPECT_EQ(plan.write.place, 2u);
    EXPECT_EQ(plan.replaced_tail_bytes, 100u);
    EXPECT_EQ(apply_record_write(file, plan.write), WriteOutcome::written);
    EXPECT_EQ(file.size(), 3 * HierarchyRecord::size);
    EXPECT_EQ(stored_keys(file), (std::vector<std::string>{"1", "2", "3"}));
    // With three records, place 3 would be the next to append. Place 4 would leave a gap, so it is
    // refused and the length stays.
    RecordWrite beyond;
    beyond.place = 4;
    EXPECT_EQ(apply_record_write(file, beyond), WriteOutcome::beyond_file);
    EXPECT_EQ(file.size(), 3 * HierarchyRecord::size);
}

TEST(HierarchyChanges, RewriteGoesOverTheRecordWithTheKey) {
    struct Case {
        const char* name;
        HierarchyBytes file;
        HierarchyRecord slot;
        RewriteStatus status;
        std::size_t place;
        Deltas deltas;
    };
    auto slot = [](const char* key, std::int32_t item) {
        HierarchyRecord s = record_of({key, item});
        s.name = item >= 1 ? "VIEWABLE ITEM" : "Changed";
        return s;
    };
    // It names an item but has no key yet, since no append has given it one, so there is no record
    // to look for.
    HierarchyRecord unstored = pending_item(4);
    const HierarchyBytes four = hierarchy_file({{"1", 3}, {"2", 5}, {"3"}, {"4", -1}});
    // The record being replaced gives up its reference and the new one takes one: 5 to 7 yields
    // {5, -1} and {7, 1}. The same item on both sides cancels to no entry at all. Menus and
    // external programs name no item, so 3 to -1 yields {3, -1} alone.
    const Case cases[] = {
        {"replace item A by item B",
         four,
         slot("2", 7),
         RewriteStatus::rewritten,
         1,
         {{5, -1}, {7, 1}}},
        {"replace item A by item A", four, slot("2", 5), RewriteStatus::rewritten, 1, {}},
        {"a menu becomes an item", four, slot("3", 9), RewriteStatus::rewritten, 2, {{9, 1}}},
        {"an item becomes an external program",
         four,
         slot("1", -1),
         RewriteStatus::rewritten,
         0,
         {{3, -1}}},
        {"the key is missing: nothing is written",
         four,
         slot("5", 7),
         RewriteStatus::record_missing,
         0,
         {}},
        {"a stored key in capitals",
         hierarchy_file({{"1"}, {"1B", 6}}),
         slot("1b", 6),
         RewriteStatus::rewritten,
         1,
         {}},
        {"of two records with the key the first",
         hierarchy_file({{"2", 5}, {"2", 8}}),
         slot("2", 8),
         RewriteStatus::rewritten,
         0,
         {{5, -1}, {8, 1}}},
        {"a slot never stored", four, unstored, RewriteStatus::not_a_node, 0, {}},
        {"an empty slot", four, empty_called_item(), RewriteStatus::not_a_node, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RewritePlan plan = plan_rewrite_called_item(HierarchyView(c.file), c.slot);
        EXPECT_EQ(plan.status, c.status);
        EXPECT_EQ(plan.deltas.entries(), c.deltas);
        if (c.status != RewriteStatus::rewritten) continue;
        EXPECT_EQ(plan.write.place, c.place);
        EXPECT_EQ(plan.write.bytes, c.slot.pack());
        // The key starts at the first byte of the packed record.
        EXPECT_EQ(plan.write.bytes[0], lower_key(c.slot.key)[0]);
    }
    // Replacing A by A writes back the very bytes the file held.
    const HierarchyRecord same = HierarchyRecord::unpack(HierarchyView(four).record(1));
    const RewritePlan again = plan_rewrite_called_item(HierarchyView(four), same);
    EXPECT_TRUE(std::equal(again.write.bytes.begin(), again.write.bytes.end(),
                           four.begin() + HierarchyRecord::size));
}

// Below "2", places 1 ("21") and 4 ("2A") are called items with a hotspot. "22" has none to clear,
// "211" lies two levels down, "021" is deleted and "31" belongs to another node, so none of these
// gets a write.
TEST(HierarchyChanges, ClearSubitemHotspotsTouchesOnlyTheCalledItems) {
    const HierarchyBytes file = hierarchy_file({{"2", 1, true},
                                                {"21", 2, true},
                                                {"22", 3, false},
                                                {"211", 4, true},
                                                {"2A", 5, true},
                                                {"021", 6, true},
                                                {"31", 7, true}});
    const std::vector<RecordWrite> writes = plan_clear_subitem_hotspots(HierarchyView(file), "2");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].place, 1u);
    EXPECT_EQ(writes[1].place, 4u);
    for (const RecordWrite& w : writes) {
        const HierarchyRecord r = HierarchyRecord::unpack(w.bytes);
        EXPECT_FALSE(r.has_hotspot());
        // Builds the expectation from the stored record, so a write that altered any other field
        // would fail.
        HierarchyRecord before = HierarchyRecord::unpack(HierarchyView(file).record(w.place));
        before.clear_hotspot();
        EXPECT_EQ(w.bytes, before.pack());
    }
    // The Main Screen's key gives no writes, even though "2" in this file sits on the first level
    // and has a hotspot.
    EXPECT_TRUE(plan_clear_subitem_hotspots(HierarchyView(file), "0").empty());
}

}  // namespace
}  // namespace vod
