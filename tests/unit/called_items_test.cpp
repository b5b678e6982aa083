/*
 * Checks how a flat file of hierarchy records turns into the table of items called by one node,
 * and how moving down or up a level builds the next table. The tree lives in the keys alone: a
 * called item's key is its caller's key plus one character, except that the Main Screen's "0" adds
 * nothing. The lookup tests build file bytes in memory and read them through a HierarchyView, and
 * expect_slots then compares the whole table. In the descend and ascend test, each move feeds its
 * calling record into the next, so the order of those steps matters.
 */
#include "context/called_items.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hierarchy_files.hpp"

namespace vod {
namespace {

using testing_support::hierarchy_file;
using testing_support::HierarchyBytes;
using testing_support::Node;
using testing_support::record_of;

// slot -> key of the record it holds; the other slots must be empty.
using Slots = std::map<std::size_t, std::string>;

// Goes over the whole table, not just the expected entries, so a record loaded into a wrong slot
// fails too. A slot missing from the map must hold the exact empty values as well as count as
// unused.
void expect_slots(const CalledItems& items, const Slots& expected) {
    for (std::size_t s = 0; s < items.table.size(); ++s) {
        SCOPED_TRACE(s);
        const HierarchyRecord& slot = items.table[s];
        const auto at = expected.find(s);
        if (at == expected.end()) {
            EXPECT_EQ(slot.key, "0");
            EXPECT_EQ(slot.item_ref, HierarchyRecord::empty_slot_ref);
            EXPECT_FALSE(slot_used(slot));
        } else {
            EXPECT_EQ(slot.key, at->second);
            EXPECT_TRUE(slot_used(slot));
        }
    }
}

// An empty slot and the Main Screen share the key "0"; item_ref tells them apart, -2 against 0.
// Code that asks only for the key would confuse the two.
TEST(CalledItems, EmptySlotAndMainScreen) {
    const HierarchyRecord slot = empty_called_item();
    EXPECT_EQ(slot.key, "0");
    EXPECT_EQ(slot.item_ref, -2);
    EXPECT_TRUE(slot.name.empty() && slot.icon_path.empty() && slot.command.empty());
    EXPECT_EQ(slot.actuation_char, 0);
    EXPECT_FALSE(slot.has_hotspot());
    const HierarchyRecord main = main_screen_record();
    EXPECT_EQ(main.key, "0");
    EXPECT_EQ(main.item_ref, 0);
    EXPECT_TRUE(main.name.empty());
}

// One load: the file, the key of the calling node, and what must come out. The damaged count
// covers the file, not just the caller's items: with an empty calling key nothing is loaded, yet
// the record with the empty key still counts as 1.
struct LoadCase {
    const char* name;
    HierarchyBytes file;
    const char* calling;
    Slots slots;
    int count;
    std::size_t duplicates;
    std::size_t damaged;
};

TEST(CalledItems, Load) {
    // The last character of a key gives the slot: 1 to 9 are slots 0 to 8 and a to z are 9 to 34,
    // so "3a" called by "3" lands in 9 and "3z" in 34. Only direct children load, which is why
    // "312" is left out under "3". A key with a leading 0, such as "02", is skipped without
    // counting as damaged, while "30" does count. Duplicates are found after capitals are folded:
    // "3a" following "3A" is one.
    const LoadCase cases[] = {
        {"empty file", {}, "0", {}, 0, 0, 0},
        {"order of the file does not matter",
         hierarchy_file({{"2"}, {"02"}, {"12"}, {"1"}}),
         "0",
         {{0, "1"}, {1, "2"}},
         2,
         0,
         0},
        {"positions a and z",
         hierarchy_file({{"3"}, {"31"}, {"3a"}, {"3z"}, {"312"}, {"4"}}),
         "3",
         {{0, "31"}, {9, "3a"}, {34, "3z"}},
         3,
         0,
         0},
        {"capitals are read as their digits",
         hierarchy_file({{"3A"}, {"3Z"}, {"3b"}}),
         "3",
         {{9, "3a"}, {34, "3z"}, {10, "3b"}},
         3,
         0,
         0},
        {"an empty calling key calls nothing", hierarchy_file({{"b"}, {""}}), "", {}, 0, 0, 1},
        {"a calling key in capitals",
         hierarchy_file({{"3b1"}, {"3B2"}}),
         "3B",
         {{0, "3b1"}, {1, "3b2"}},
         2,
         0,
         0},
        {"a trailing partial record is ignored",
         hierarchy_file({{"1"}}, 339),
         "0",
         {{0, "1"}},
         1,
         0,
         0},
        {"damaged keys are no nodes",
         hierarchy_file({{"30"}, {"3#"}, {""}, {"3 "}, {"32"}}),
         "3",
         {{1, "32"}},
         1,
         0,
         4},
        {"of two records with one key the first is the node",
         hierarchy_file({{"31", 5}, {"31", 6}, {"3A"}, {"3a"}}),
         "3",
         {{0, "31"}, {9, "3a"}},
         2,
         2,
         0},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CalledItems items = load_called_items(HierarchyView(c.file), c.calling);
        expect_slots(items, c.slots);
        EXPECT_EQ(items.count, c.count);
        EXPECT_EQ(items.duplicates, c.duplicates);
        EXPECT_EQ(items.damaged, c.damaged);
    }
    // The first of the two "31" records is the one loaded, whole.
    const CalledItems dup =
        load_called_items(HierarchyView(hierarchy_file({{"31", 5}, {"31", 6}})), "3");
    // The two records differ in item_ref, so 5 rather than 6 shows that the later one did not
    // overwrite the slot.
    EXPECT_EQ(dup.table[0].item_ref, 5);
    EXPECT_EQ(dup.table[0].name, record_of({"31", 5}).name);
    EXPECT_EQ(dup.table[0].pad, 0x5A);
}

// A place is the record's index in the file, with deleted, damaged and duplicate records counted:
// "3B" is at 4 because "012" and both "12" records come before it.
TEST(CalledItems, FindRecord) {
    const HierarchyBytes file =
        hierarchy_file({{"012"}, {"1"}, {"12", 4}, {"12", 8}, {"3B"}, {"3#"}}, 200);
    const HierarchyView view(file);
    struct Case {
        const char* key;
        std::optional<std::size_t> place;
    };
    // "012" and "3#" do stand in the file, at 0 and 5, but their keys are no nodes, so asking for
    // them by their exact text finds nothing.
    const Case cases[] = {
        {"12", 2},
        {"1", 1},
        {"3b", 4},
        {"3B", 4},
        {"2", std::nullopt},
        {"0", std::nullopt},
        {"012", std::nullopt},
        {"3#", std::nullopt},
        {"", std::nullopt},
        {"1212", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto found = find_hierarchy_record(view, c.key);
        // Must stop the test on a mismatch: the next step reads c.place, which is empty for a key
        // that should not be found.
        ASSERT_EQ(found.has_value(), c.place.has_value());
        if (found) {
            EXPECT_EQ(found->place, *c.place);
        }
    }
    // Read without a check, as the loop above has already ended the test if either key was not
    // found.
    EXPECT_EQ(find_hierarchy_record(view, "12")->record.item_ref, 4);
    EXPECT_EQ(find_hierarchy_record(view, "3B")->record.key, "3b");
}

// Records that are no nodes do not make a file live, nor do stray bytes at its end; a key in
// capitals does.
TEST(CalledItems, AnyLiveNode) {
    EXPECT_FALSE(any_live_node(HierarchyView(HierarchyBytes{})));
    EXPECT_FALSE(any_live_node(HierarchyView(hierarchy_file({{"01"}, {"3#"}}, 300))));
    EXPECT_TRUE(any_live_node(HierarchyView(hierarchy_file({{"01"}, {"Q"}}))));
}

TEST(CalledItems, DescendAndAscend) {
    const HierarchyBytes file =
        hierarchy_file({{"1"}, {"2", 7}, {"11"}, {"12"}, {"121"}, {"4", 3}, {"431"}});
    const HierarchyView view(file);
    const CalledItems main = load_called_items(view, "0");

    // Into item 1: its called items 11 and 12.
    const Level one = descend_to_called_item(view, main_screen_record(), main.table[0]);
    EXPECT_EQ(one.move, LevelMove::descended);
    EXPECT_EQ(one.calling.key, "1");
    EXPECT_EQ(one.calling.name, "node 1");
    EXPECT_EQ(one.level, 1u);
    expect_slots(one.called, {{0, "11"}, {1, "12"}});

    // Slot 1 of the level just entered is "12", so the level is now 2, the length of that key.
    const Level two = descend_to_called_item(view, one.calling, one.called.table[1]);
    EXPECT_EQ(two.calling.key, "12");
    EXPECT_EQ(two.level, 2u);
    expect_slots(two.called, {{0, "121"}});

    // Up from 12 finds record 1 again; up from 1 is the Main Screen.
    const Level back = ascend_to_calling_item(view, two.calling);
    EXPECT_EQ(back.move, LevelMove::ascended);
    EXPECT_EQ(back.calling.key, "1");
    EXPECT_EQ(back.calling.name, "node 1");
    EXPECT_EQ(back.level, 1u);
    const Level top = ascend_to_calling_item(view, back.calling);
    EXPECT_EQ(top.move, LevelMove::ascended);
    EXPECT_EQ(top.calling.key, "0");
    EXPECT_EQ(top.calling.item_ref, 0);
    EXPECT_EQ(top.level, 0u);
    // Slot 2 stays empty, as no record has the key "3": slots follow the key, with no closing up
    // of gaps.
    expect_slots(top.called, {{0, "1"}, {1, "2"}, {3, "4"}});
    EXPECT_EQ(ascend_to_calling_item(view, top.calling).move, LevelMove::at_main_screen);

    // Nothing to descend into: an empty slot, and a node never stored.
    HierarchyRecord pending = empty_called_item();
    EXPECT_EQ(descend_to_called_item(view, one.calling, pending).move,
              LevelMove::nothing_to_descend);
    // A name and an item number do not make a node. The key is still the "0" of an empty slot, so
    // the move is refused and the caller stays "1".
    pending.name = "VIEWABLE ITEM";
    pending.item_ref = 3;
    const Level stay = descend_to_called_item(view, one.calling, pending);
    EXPECT_EQ(stay.move, LevelMove::nothing_to_descend);
    EXPECT_EQ(stay.calling.key, "1");

    // 43 has no record: going up from 431 keeps the level at the key's length.
    HierarchyRecord orphan = record_of({"431"});
    const Level up = ascend_to_calling_item(view, orphan);
    EXPECT_EQ(up.move, LevelMove::calling_item_missing);
    EXPECT_EQ(up.calling.key, "43");
    EXPECT_EQ(up.calling.item_ref, 0);
    EXPECT_TRUE(up.calling.name.empty());
    EXPECT_EQ(up.level, 2u);
    expect_slots(up.called, {{0, "431"}});
}

// Positions run from 0 to 34. Under the Main Screen the key is the character alone, "1" and not
// "01", since a leading 0 would make it no node.
TEST(CalledItems, CalledItemKey) {
    HierarchyRecord calling = main_screen_record();
    EXPECT_EQ(make_called_item_key(calling, 0).key, "1");
    EXPECT_EQ(make_called_item_key(calling, 34).key, "z");
    EXPECT_EQ(make_called_item_key(calling, 35).status, ChildKeyStatus::no_such_position);
    EXPECT_EQ(make_called_item_key(calling, -1).status, ChildKeyStatus::no_such_position);
    calling.key = "3";
    EXPECT_EQ(make_called_item_key(calling, 10).key, "3b");
}

// The backup must be a copy that later edits do not reach, and restoring must replace unused slots
// too: slot 0, filled after the backup, has to be empty again.
TEST(CalledItems, BackupAndRestore) {
    CalledItemTable table;
    clear_called_items(table);
    CalledItemTable saved;
    table[3] = record_of({"4", 9});
    backup_called_items(table, saved);
    table[3].item_ref = 2;
    table[0] = record_of({"1"});
    restore_called_items(table, saved);
    EXPECT_EQ(table[3].item_ref, 9);
    EXPECT_FALSE(slot_used(table[0]));
}

}  // namespace
}  // namespace vod
