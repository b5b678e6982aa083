// The hierarchy file's operations on the designer's streams, on files held
// in memory: what each writes to both files, with the reference counts
// carried in the same step, and what a fault leaves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/hierarchy_file.hpp"
#include "context/item_file.hpp"
#include "designer_rig.hpp"
#include "hierarchy_files.hpp"

namespace vod {
namespace {

using testing_support::Bytes;
using testing_support::EscapeBackend;
using testing_support::hierarchy_file;
using testing_support::stored_keys;

// Packs one record per count, numbered from 1 in file order, so item n starts at (n - 1) *
// ItemRecord::size. The default for deleted matches no record, while item_file({0, 0}, 2) marks
// the second one deleted.
Bytes item_file(std::initializer_list<std::int32_t> counts, std::int32_t deleted = 0) {
    Bytes file;
    std::int32_t n = 0;
    for (std::int32_t count : counts) {
        ItemRecord item;
        item.item_number = ++n;
        item.item_path = "P" + std::to_string(n) + ".PCX";
        item.button_text = "Item " + std::to_string(n);
        item.reference_count = count;
        if (n == deleted) item.flags = ItemRecord::deleted_flag;
        const auto bytes = item.pack();
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return file;
}

// Reads the stored count straight from the bytes, past the designer and its streams, so it shows
// what was really written. The range is not checked: n has to be between 1 and the number of
// records.
std::int32_t count_of(const Bytes& items, std::int32_t n) {
    const auto at = items.begin() + (n - 1) * static_cast<long>(ItemRecord::size);
    std::array<std::uint8_t, ItemRecord::size> bytes{};
    std::copy(at, at + static_cast<long>(ItemRecord::size), bytes.begin());
    return ItemRecord::unpack(bytes).reference_count;
}

class HierarchyFileOps : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testing_support::ready_screen_layer(designer.screen)); }

    // The mode matters for the hierarchy stream: the append tests use "a+b", and a rewrite needs
    // "r+b" because it writes in the middle of the file. Items are always updated in place.
    void open(const char* hierarchy_mode) {
        ASSERT_TRUE(designer.item_stream.open_memory(items, "r+b"));
        ASSERT_TRUE(designer.hierarchy_stream.open_memory(tree, hierarchy_mode));
    }
    // Also selects the slot, and the append and rewrite operations work on the selected one. With
    // several calls, the last decides.
    HierarchyRecord& slot(int i) {
        designer.selected_slot = i;
        return designer.called_item_table[static_cast<std::size_t>(i)];
    }
    // Fills in a slot as it stands before it is stored. It sets no key, since the append works
    // that out from the slot's position.
    void pend_item(int i, std::int32_t item) {
        slot(i).item_ref = item;
        slot(i).name = "VIEWABLE ITEM";
    }

    // Members are constructed in this order, and each of these three is passed to the next, so
    // they cannot be rearranged.
    EscapeBackend backend{100};
    Driver driver{backend, Font{}, ScreenRows::rows25};
    Designer designer{driver};
    Bytes items = item_file({0, 0, 0});
    Bytes tree;
};

TEST_F(HierarchyFileOps, AppendGivesTheKeyAndRaisesTheCount) {
    tree = hierarchy_file({{"1", 2}, {"2", 0}});
    open("a+b");
    designer.calling_item_record = main_screen_record();
    load_called_items(designer);
    // Slots count from 0 and positions from 1, so slot 2 is the third position. Under the main
    // screen the key is that position alone, "3".
    pend_item(2, 3);
    const NodeWrite<AppendStatus> w = append_called_item(designer);
    ASSERT_TRUE(w);
    EXPECT_EQ(stored_keys(tree), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(count_of(items, 3), 1);
    // The result carries the new count as well, and it has to agree with the one in the file.
    EXPECT_EQ(w->of(3), 1);
    EXPECT_EQ(designer.called_item_table[2].key, "3");
    EXPECT_EQ(backend.waits, 0) << "no dialog";
}

TEST_F(HierarchyFileOps, AppendTakesThePlaceOfATrailingPartialRecord) {
    tree = hierarchy_file({{"1", 2}}, 100);
    open("a+b");
    designer.calling_item_record = main_screen_record();
    load_called_items(designer);
    slot(1).item_ref = HierarchyRecord::menu_ref;
    slot(1).name = "Menu";
    EXPECT_TRUE(append_called_item(designer).has_value());
    // An append behind the leftover bytes would make the file longer than two records and put the
    // second one out of step with the record size.
    ASSERT_EQ(tree.size(), 2 * HierarchyRecord::size);
    EXPECT_EQ(stored_keys(tree), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(count_of(items, 1), 0) << "a menu names no item";
}

// The slot may lie outside the table on purpose, and status is the reason expected in the error.
struct RefusedAppend {
    const char* name;
    std::string calling_key;
    int slot;
    AppendStatus status;
};

TEST_F(HierarchyFileOps, RefusedAppendsWriteNeitherFile) {
    // A key has one character per level, so 101 characters stand for 101 levels.
    const std::string deep(101, '1');
    const RefusedAppend cases[] = {
        {"the position is taken in the file", "0", 0, AppendStatus::position_taken},
        {"the calling item is 101 levels deep", deep, 0, AppendStatus::calling_item_too_deep},
        {"no such slot", "0", 35, AppendStatus::no_such_slot},
    };
    for (const RefusedAppend& c : cases) {
        SCOPED_TRACE(c.name);
        tree = hierarchy_file({{"1", 2}});
        items = item_file({0, 0, 0});
        const Bytes before = tree;
        open("a+b");
        designer.calling_item_record = main_screen_record();
        designer.calling_item_record.key = c.calling_key;
        clear_called_items(designer);  // the table thinks position 1 free
        // Slot 35 is past the end of the table, and pend_item would write there.
        if (c.slot < max_called_items) pend_item(c.slot, 2);
        // Needed for the case without a slot, where pend_item was not called to select one.
        designer.selected_slot = c.slot;
        const NodeWrite<AppendStatus> w = append_called_item(designer);
        ASSERT_FALSE(w);
        EXPECT_EQ(w.error(), NodeNotWritten<AppendStatus>{c.status});
        EXPECT_EQ(tree, before);
        EXPECT_EQ(count_of(items, 2), 0);
    }
}

// An item_ref of 0 stands for a menu, which refers to no item and so moves no count. counts_after
// lists items 1 to 3.
struct Rewrite {
    const char* name;
    std::int32_t stored;  // item_ref in the file
    std::int32_t now;     // item_ref in the slot
    std::array<std::int32_t, 3> counts_after;
};

TEST_F(HierarchyFileOps, RewriteCarriesTheCountsOfTheRecordItReplaces) {
    const Rewrite cases[] = {
        {"A by B", 1, 2, {0, 2, 0}},
        {"A by A", 1, 1, {1, 1, 0}},
        {"A by a menu", 1, 0, {0, 1, 0}},
        {"a menu by C", 0, 3, {0, 1, 1}},
    };
    for (const Rewrite& c : cases) {
        SCOPED_TRACE(c.name);
        tree = hierarchy_file({{"1", 2}, {"2", c.stored}});
        // The counts match the tree at the start: item 2 is named by record "1", and item 1 just
        // when record "2" names it. For "A by B" they begin as 1, 1, 0, and the rewrite takes one
        // from item 1 and gives it to item 2, which leaves 0, 2, 0.
        items = item_file({c.stored == 1 ? 1 : 0, 1, 0});
        open("r+b");
        designer.calling_item_record = main_screen_record();
        // Has to come before the slot is changed: it fills in the key by which the rewrite finds
        // its record, and it would overwrite the new values.
        load_called_items(designer);
        HierarchyRecord& s = slot(1);
        s.item_ref = c.now;
        s.name = c.now >= 1 ? "VIEWABLE ITEM" : "Menu";
        const std::size_t length = tree.size();
        EXPECT_TRUE(rewrite_called_item(designer).has_value());
        EXPECT_EQ(tree.size(), length);
        for (std::int32_t n = 1; n <= 3; ++n)
            EXPECT_EQ(count_of(items, n), c.counts_after[static_cast<std::size_t>(n - 1)]) << n;
        // Loading again replaces the slot's content, so the next check sees the file and not what
        // the test put in memory.
        load_called_items(designer);
        EXPECT_EQ(designer.called_item_table[1].item_ref, c.now);
    }
}

TEST_F(HierarchyFileOps, RewriteOfAMissingKeyOrOnAnAppendingStreamWritesNothing) {
    // The two modes fail for different reasons. With "r+b" the key is not in the file. With "a+b"
    // the key is valid, but such a stream writes at the end wherever it was positioned, so a
    // record cannot be replaced.
    for (const char* mode : {"r+b", "a+b"}) {
        SCOPED_TRACE(mode);
        tree = hierarchy_file({{"1", 1}, {"2", 2}});
        items = item_file({1, 1, 0});
        const Bytes before_tree = tree;
        const Bytes before_items = items;
        open(mode);
        designer.calling_item_record = main_screen_record();
        load_called_items(designer);
        HierarchyRecord& s = slot(1);
        // Had the rewrite gone through, item 2 would drop to 0 and item 3 rise to 1. Comparing all
        // the item bytes shows that neither half happened.
        s.item_ref = 3;
        if (std::string(mode) == "r+b") s.key = "5";  // no such record
        EXPECT_FALSE(rewrite_called_item(designer));
        EXPECT_EQ(tree, before_tree);
        EXPECT_EQ(items, before_items);
    }
}

TEST_F(HierarchyFileOps, AFailedWriteTakesBackTheCountItRaised) {
    tree = hierarchy_file({{"1", 2}});
    open("a+b");
    designer.calling_item_record = main_screen_record();
    load_called_items(designer);
    pend_item(1, 3);
    // The first write to the hierarchy stream stores a part of the record and then fails. The
    // item's count has been raised by then, so both files have something to undo.
    designer.screen.faults().files.arm({StreamKind::hierarchy, FileOp::write}, 1,
                                       FileFault::short_write);
    const NodeWrite<AppendStatus> w = append_called_item(designer);
    // A fault names the file and the kind of error, where a refused append carries an AppendStatus
    // in the same place.
    const NodeFault fault{NodeFile::hierarchy, FileError::write_error};
    EXPECT_EQ(w, Failure{NodeNotWritten<AppendStatus>{fault}});
    EXPECT_EQ(tree.size(), HierarchyRecord::size) << "the half record is cut back off";
    EXPECT_EQ(count_of(items, 3), 0);
    EXPECT_EQ(backend.waits, 1) << "the write dialog";
}

TEST_F(HierarchyFileOps, CountsOfMissingOrDeletedItemsAreLeftAlone) {
    // Item 2 exists but is deleted, and item 9, used further down, lies beyond the two records.
    // Both nodes are still written, and only the counting is left out.
    items = item_file({0, 0}, 2);
    tree = {};
    open("a+b");
    designer.calling_item_record = main_screen_record();
    load_called_items(designer);
    pend_item(0, 2);
    EXPECT_TRUE(append_called_item(designer).has_value());
    pend_item(1, 9);
    EXPECT_TRUE(append_called_item(designer).has_value());
    EXPECT_EQ(count_of(items, 2), 0);
    // Counting item 9 must not extend the file up to where its record would be.
    EXPECT_EQ(items.size(), 2 * ItemRecord::size);
}

TEST_F(HierarchyFileOps, DescendAndAscendWalkTheTree) {
    // The records are not in key order. A called item's slot comes from the last character of its
    // key, so "2" is in slot 1 although it is first in the file.
    tree = hierarchy_file({{"2", 1}, {"1", 0}, {"21", 0}, {"22", 3}, {"211", 0}});
    open("r+b");
    set_main_screen(designer);
    EXPECT_EQ(designer.hierarchy.called_item_count, 2);
    designer.selected_slot = 1;
    EXPECT_EQ(descend_to_called_item(designer), LevelMove::descended);
    EXPECT_EQ(designer.hierarchy.level, 1);
    EXPECT_EQ(designer.calling_item_record.key, "2");
    EXPECT_EQ(designer.hierarchy.called_item_count, 2);
    designer.selected_slot = 0;
    EXPECT_EQ(descend_to_called_item(designer), LevelMove::descended);
    EXPECT_EQ(designer.hierarchy.level, 2);
    EXPECT_EQ(designer.hierarchy.called_item_count, 1);
    EXPECT_EQ(ascend_to_calling_item(designer), LevelMove::ascended);
    EXPECT_EQ(designer.calling_item_record.key, "2");
    // Going up restores the whole calling record, not just its key: 1 is the item_ref stored with
    // "2".
    EXPECT_EQ(designer.calling_item_record.item_ref, 1);
    EXPECT_EQ(ascend_to_calling_item(designer), LevelMove::ascended);
    EXPECT_EQ(designer.calling_item_record.key, "0");
    EXPECT_EQ(designer.hierarchy.level, 0);
    EXPECT_EQ(ascend_to_calling_item(designer), LevelMove::at_main_screen);
    // The main screen has "1" and "2", in slots 0 and 1.
    designer.selected_slot = 2;  // an empty slot
    EXPECT_EQ(descend_to_called_item(designer), LevelMove::nothing_to_descend);
}

TEST_F(HierarchyFileOps, ClearSubitemHotspotsRewritesOnlyTheCalledItemsWithOne) {
    // With "1" selected, its called items are "11" and "12". Just "11" has a hotspot, so one
    // record is rewritten. "111" and "2" have one too and must keep it.
    tree = hierarchy_file(
        {{"1", 1}, {"11", 0, true}, {"12", 2, false}, {"111", 0, true}, {"2", 0, true}});
    open("r+b");
    set_main_screen(designer);
    designer.selected_slot = 0;
    EXPECT_EQ(clear_subitem_hotspots(designer), 1u);
    // Records are looked up by place in the file, counted from 0, so 1, 3 and 4 are "11", "111"
    // and "2".
    const HierarchyView view(tree);
    EXPECT_FALSE(HierarchyRecord::unpack(view.record(1)).has_hotspot());
    EXPECT_TRUE(HierarchyRecord::unpack(view.record(3)).has_hotspot()) << "two levels down";
    EXPECT_TRUE(HierarchyRecord::unpack(view.record(4)).has_hotspot()) << "not below node 1";
}

TEST_F(HierarchyFileOps, AFaultPartWayKeepsWhatWasReadBeforeIt) {
    // "1" in the first block of a scan, "2" in the second.
    testing_support::append_raw(tree, {"1", 0});
    // The fillers have the main screen's own key and are nobody's called items. Together with "1"
    // they make up exactly one block, which puts "2" at the start of the next.
    for (std::size_t i = 1; i < hierarchy_block_records; ++i)
        testing_support::append_raw(tree, {"0", 0});
    testing_support::append_raw(tree, {"2", 0});
    open("r+b");
    designer.calling_item_record = main_screen_record();
    // A scan reads one block at a time, so the second read is the one that would bring in "2".
    designer.screen.faults().files.arm({StreamKind::hierarchy, FileOp::read}, 2, FileFault::fail);
    EXPECT_EQ(load_called_items(designer), 1) << "the slots of the first block stay";
    EXPECT_TRUE(slot_used(designer.called_item_table[0]));
    EXPECT_FALSE(slot_used(designer.called_item_table[1]));
    EXPECT_EQ(backend.waits, 1) << "the read dialog";
}

TEST_F(HierarchyFileOps, ARecordFoundBeforeAFailedSeekBehindItIsTaken) {
    tree = hierarchy_file({{"1", 2}, {"2", 3}});
    open("r+b");
    // The scan's own seeks (the length, the start) come first.
    designer.screen.faults().files.arm({StreamKind::hierarchy, FileOp::seek}, 3, FileFault::fail);
    EXPECT_TRUE(find_hierarchy_record(designer, "2"));
    // The value comes from record "2", so it was taken over although the seek after it failed. The
    // dialog still reports that fault.
    EXPECT_EQ(designer.calling_item_record.item_ref, 3);
    EXPECT_EQ(backend.waits, 1) << "the seek's dialog";
}

TEST_F(HierarchyFileOps, ScansReadInLargeBlocks) {
    // These keys, "11", "21" and so on, lie two levels down. Of the 436 records just "7" is called
    // from the main screen, so the whole file has to be looked through to count one item.
    for (int i = 1; i <= 35; ++i)
        testing_support::append_raw(tree, {std::string(1, *position_digit(i)) + "1", 0});
    testing_support::append_raw(tree, {"7", 0});
    for (int i = 0; i < 400; ++i) testing_support::append_raw(tree, {"0", 0});
    open("r+b");
    // Taken after open(), so that just the work of set_main_screen is measured. The limit of 6
    // leaves room for seeks beside the reads, while a read per record would need hundreds.
    const unsigned long before = designer.screen.faults().files.operations();
    set_main_screen(designer);
    const unsigned long operations = designer.screen.faults().files.operations() - before;
    EXPECT_EQ(designer.hierarchy.called_item_count, 1);
    EXPECT_LE(operations, 6u) << "436 records in a few reads";
}

TEST_F(HierarchyFileOps, AFileShortenedDuringAScanEndsItAtTheNewEnd) {
    // Two blocks' worth; the file is cut while the first block is looked at,
    // as another program would cut it.
    const std::size_t records = hierarchy_block_records + 100;
    // new_length is what the file is cut to during the scan, and visited is how many records the
    // callback should still see.
    struct Case {
        const char* name;
        std::size_t new_length;  // bytes
        std::size_t visited;     // and the count answered
    };
    constexpr std::size_t size = HierarchyRecord::size;
    const std::size_t block = hierarchy_block_records;
    // The first block is in memory before the cut, so it is visited in full whatever happens. A
    // cut at block + 50 records leaves 50 for the second read, and half a record more makes no
    // difference, as a partial record is not handed out. Even a cut to a single record gives a
    // whole block.
    const std::vector<Case> cases = {
        {"not cut", records * size, records},
        {"cut part-way through the second block", (block + 50) * size, block + 50},
        {"cut part-way through a record", (block + 50) * size + size / 2, block + 50},
        {"cut at the end of the first block", block * size, block},
        {"cut to one record", size, block},  // the first block came before the cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.clear();
        for (std::size_t i = 0; i < records; ++i) testing_support::append_raw(tree, {"0", 0});
        open("r+b");
        std::size_t visited = 0;
        const FileResult<std::size_t> scanned =
            HierarchyFile(designer.hierarchy_stream)
                .scan([&](std::size_t place, HierarchyRecordBytes) {
                    // The callback's first call comes after the first block was read and before
                    // the second. The stream works on this same vector, so its next read meets the
                    // new end.
                    if (place == 0) tree.resize(c.new_length);
                    // Places have to come in order from 0 with no gap or repeat, also across the
                    // border between two blocks.
                    EXPECT_EQ(place, visited);
                    ++visited;
                    return ScanStep::go_on;
                });
        // Finding fewer records than the length at the start promised is a normal end of the scan,
        // not a read error.
        ASSERT_TRUE(scanned.has_value()) << "a fault: " << static_cast<int>(scanned.error());
        EXPECT_EQ(scanned.value(), c.visited);
        EXPECT_EQ(visited, c.visited);
        (void)designer.hierarchy_stream.close();  // open again on the next case's file
    }
}

}  // namespace
}  // namespace vod
