/*
 * Runs the removal of a node, or of its subordinates alone, over hierarchy files held in memory.
 * Each test builds the bytes from a list of nodes, keeps a copy, lets the removal change the other
 * in place, and then compares stored keys, counts and raw bytes. Removed records stay in their
 * places with a key that starts with 0, while later siblings and everything below them move down
 * by one position. The file therefore keeps its length, and a record can be compared with its old
 * self by index.
 */
#include "context/hierarchy_removal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hierarchy_files.hpp"

namespace vod {
namespace {

using testing_support::HierarchyBytes;
using testing_support::Node;
using testing_support::raw_record;
using testing_support::record_of;
using testing_support::stored_keys;

using Keys = std::vector<std::string>;
using Deltas = std::vector<ReferenceDelta>;

// One row of the removal table. The deltas say by how much the count of each referenced item is to
// change, so an entry {3, -2} means that two removed records referred to item 3.
struct RemovalCase {
    const char* name;
    std::vector<Node> file;
    const char* key;
    RemovalStatus status;
    Keys after;  // the key of every record afterwards, in file order, as stored
    Deltas deltas;
};

// Takes a vector because the table rows hold their nodes in one.
HierarchyBytes file_of(const std::vector<Node>& nodes) {
    HierarchyBytes file;
    for (const Node& n : nodes) testing_support::append_raw(file, n);
    return file;
}

// Every record is its old self with only its key changed (and written back
// whole when changed), or untouched to the byte.
void expect_records(const HierarchyBytes& before, const HierarchyBytes& after,
                    const std::vector<Node>& nodes, const Keys& keys,
                    const std::vector<std::size_t>& changed) {
    // Fatal on purpose: the spans below are cut from both buffers at the same offsets, so a
    // shorter result would be read past its end.
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> expected_changed;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(nodes[i].key);
        const std::size_t at = i * HierarchyRecord::size;
        const auto was = std::span(before).subspan(at, HierarchyRecord::size);
        const auto now = std::span(after).subspan(at, HierarchyRecord::size);
        // The stored text is compared, capitals included. A record that keeps its "2a" or "3#" has
        // to be identical in all its bytes, not only in its key.
        if (keys[i] == nodes[i].key) {
            EXPECT_TRUE(std::equal(was.begin(), was.end(), now.begin()));
            continue;
        }
        expected_changed.push_back(i);
        // The name in the expected record still comes from the old key, as only the key field is
        // overwritten. A record that got another record's contents would fail here even with the
        // right key.
        const auto expected = raw_record(record_of(nodes[i]), keys[i]);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), now.begin()));
    }
    // The indexes were gathered in file order, so the removal has to report them in that order,
    // each once.
    EXPECT_EQ(changed, expected_changed);
}

TEST(HierarchyRemoval, RemovesTheNodeAndRenumbersLaterSiblings) {
    // In the first row "2", "21", "22" and "211" become "0", "01", "02" and "011", and "311"
    // becomes "211". Item 3 was referred to by "2" and "211", hence -2, and item 1 by "21", hence
    // -1. "22" keeps the default reference and adds no entry. Records that only move add none
    // either. Entries are ordered by item number, although item 3 is met first. Several rows list
    // siblings out of order, so the result must not depend on sorted records.
    const RemovalCase cases[] = {
        {"second of four called items, each with subordinates",
         {{"1", 1},
          {"11", 2},
          {"2", 3},
          {"21", 1},
          {"22"},
          {"211", 3},
          {"3", 4},
          {"31", 1},
          {"32"},
          {"311", 2},
          {"4", 2},
          {"41"}},
         "2",
         RemovalStatus::removed,
         {"1", "11", "0", "01", "02", "011", "2", "21", "22", "211", "3", "31"},
         {{1, -1}, {3, -2}}},
        {"position a: b becomes a, c becomes b",
         {{"9"}, {"a", 5}, {"b"}, {"b1"}, {"c", 6}, {"c12"}, {"1"}},
         "a",
         RemovalStatus::removed,
         {"9", "0", "a", "a1", "b", "b12", "1"},
         {{5, -1}}},
        {"position 9: a becomes 9",
         {{"8"}, {"9"}, {"91", 4}, {"a"}, {"a5"}, {"2a"}},
         "9",
         RemovalStatus::removed,
         {"8", "0", "01", "9", "95", "2a"},
         {{4, -1}}},
        {"a sibling stored in capitals is renumbered like its digit",
         {{"9"}, {"a"}, {"B"}, {"B1"}, {"Bz"}, {"C", 2}},
         "a",
         RemovalStatus::removed,
         {"9", "0", "a", "a1", "az", "b"},
         {}},
        {"the node stored in capitals",
         {{"3"}, {"3A", 7}, {"3AA"}, {"3B"}},
         "3a",
         RemovalStatus::removed,
         {"3", "0a", "0aa", "3a"},
         {{7, -1}}},
        {"one level down: only the siblings under the same calling item move",
         {{"3"}, {"31"}, {"32"}, {"321"}, {"33"}, {"331"}, {"34a"}, {"4"}, {"41"}, {"23"}},
         "32",
         RemovalStatus::removed,
         {"3", "31", "02", "021", "32", "321", "33a", "4", "41", "23"},
         {}},
        {"the last called item: nothing to renumber",
         {{"1"}, {"2"}, {"21"}},
         "2",
         RemovalStatus::removed,
         {"1", "0", "01"},
         {}},
        {"the only called item",
         {{"5"}, {"51", 3}},
         "51",
         RemovalStatus::removed,
         {"5", "01"},
         {{3, -1}}},
        {"deleted and damaged records are never touched",
         {{"03"}, {"2"}, {"3#"}, {"2#"}, {"30"}, {"3", 8}},
         "2",
         RemovalStatus::removed,
         {"03", "0", "3#", "2#", "30", "2"},
         {}},
        {"two records with the removed key are both removed, two later ones both move",
         {{"2", 1}, {"2", 1}, {"3"}, {"3"}},
         "2",
         RemovalStatus::removed,
         {"0", "0", "2", "2"},
         {{1, -2}}},
        {"a key the file does not hold renumbers nothing",
         {{"1"}, {"3"}, {"31"}, {"02"}},
         "2",
         RemovalStatus::node_missing,
         {"1", "3", "31", "02"},
         {}},
        {"the Main Screen is no node",
         {{"1"}, {"2"}},
         "0",
         RemovalStatus::not_a_node,
         {"1", "2"},
         {}},
        {"an empty key is no node", {{"1"}, {"2"}}, "", RemovalStatus::not_a_node, {"1", "2"}, {}},
        {"a damaged key is no node",
         {{"1"}, {"1#"}},
         "1#",
         RemovalStatus::not_a_node,
         {"1", "1#"},
         {}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HierarchyBytes before = file_of(c.file);
        HierarchyBytes after = before;
        const RemovalResult result = remove_node(after, c.key);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(stored_keys(after), c.after);
        EXPECT_EQ(result.tally.deltas.entries(), c.deltas);
        // Where nothing is removed, the expected keys equal the old ones, so this demands an
        // identical file and an empty list of changes.
        expect_records(before, after, c.file, c.after, result.changed);
    }
}

TEST(HierarchyRemoval, ConversionRemovesOnlyTheSubordinates) {
    // A menu with three called items, one of which calls two more, and an
    // orphan below it whose calling item has no record.
    const std::vector<Node> nodes{{"2"},     {"21", 4}, {"22"}, {"221", 4}, {"222", 5},
                                  {"23", 6}, {"2f1"},   {"3"},  {"31", 4},  {"1"}};
    const HierarchyBytes before = file_of(nodes);
    HierarchyBytes after = before;
    // "2" itself stays, and so does its number, so "3" does not move. The orphan "2f1" is found by
    // its beginning alone and becomes "0f1", though no record "2f" exists.
    const RemovalResult result = remove_subordinates(after, "2");
    EXPECT_EQ(result.status, RemovalStatus::removed);
    const Keys keys{"2", "01", "02", "021", "022", "03", "0f1", "3", "31", "1"};
    EXPECT_EQ(stored_keys(after), keys);
    EXPECT_EQ(result.tally.marked_deleted, 6u);
    EXPECT_EQ(result.tally.renumbered, 0u);
    // Item 4 is referred to by "21" and "221", which go, and by "31", which stays, so its entry is
    // -2 and not -3.
    EXPECT_EQ(result.tally.deltas.entries(), (Deltas{{4, -2}, {5, -1}, {6, -1}}));
    expect_records(before, after, nodes, keys, result.changed);

    // The node exists but calls nothing. That still counts as removed, and only the empty list of
    // changes shows that no record was touched.
    HierarchyBytes leaf = file_of({{"1"}, {"2"}});
    const RemovalResult none = remove_subordinates(leaf, "2");
    EXPECT_EQ(none.status, RemovalStatus::removed);
    EXPECT_TRUE(none.changed.empty());
}

// A stream runs the pass record by record over the blocks it reads; the
// records it changes are the same as those of the pass over the whole file.
TEST(HierarchyRemoval, PassRecordByRecord) {
    HierarchyBytes file = file_of({{"1"}, {"2", 9}, {"21"}, {"3"}, {"31", 9}});
    // The pass holds the key, the scope and the running tally, and is handed one record at a time,
    // which it changes in place.
    RemovalPass pass("2", RemovalScope::node_and_subordinates);
    std::vector<RecordStep> steps;
    for (std::size_t place = 0; place < 5; ++place)
        steps.push_back(pass.apply(MutableHierarchyRecordBytes(
            file.data() + place * HierarchyRecord::size, HierarchyRecord::size)));
    EXPECT_EQ(steps, (std::vector<RecordStep>{RecordStep::left_alone, RecordStep::marked_deleted,
                                              RecordStep::marked_deleted, RecordStep::renumbered,
                                              RecordStep::renumbered}));
    EXPECT_EQ(stored_keys(file), (Keys{"1", "0", "01", "2", "21"}));
    EXPECT_EQ(pass.tally().marked_deleted, 2u);
    EXPECT_EQ(pass.tally().renumbered, 2u);
    // Both "2" and "31" refer to item 9, but "31" is merely renumbered, so only one reference is
    // lost.
    EXPECT_EQ(pass.tally().deltas.entries(), (Deltas{{9, -1}}));
}

// As the pass reads a record and writes it back with one digit changed, the
// bytes behind the texts' terminators and a spare field another tool filled
// come back as they were; only the key field is written anew.
TEST(HierarchyRemoval, ChangedRecordsKeepEveryByteButTheirKey) {
    HierarchyBytes file = file_of({{"1"}, {"2"}, {"3"}});
    // The two places cover both kinds of change: "2" is marked deleted and "3" is renumbered to
    // "2".
    for (std::size_t place : {1u, 2u}) {
        std::uint8_t* r = file.data() + place * HierarchyRecord::size;
        r[hierarchy_layout::name.offset + 30] = 0xC3;  // behind the name's terminator
        r[hierarchy_layout::spare.offset] = 'S';
        r[hierarchy_layout::key.offset + 60] = 0x77;  // behind the key's terminator
    }
    // Copied only now, so that the planted bytes are part of what has to survive.
    const HierarchyBytes before = file;
    (void)remove_node(file, "2");
    EXPECT_EQ(stored_keys(file), (Keys{"1", "0", "2"}));
    for (std::size_t place : {1u, 2u}) {
        const std::size_t at = place * HierarchyRecord::size;
        // The key field takes the first 102 bytes of a record, room for 101 digits and a
        // terminator. Everything from there to the end of the record must be as before.
        EXPECT_TRUE(std::equal(before.begin() + static_cast<long>(at + 102),
                               before.begin() + static_cast<long>(at + HierarchyRecord::size),
                               file.begin() + static_cast<long>(at + 102)));
        // Both new keys are one character long, so the rest of the field must be zero, and the
        // 0x77 planted in it must be gone.
        EXPECT_TRUE(std::all_of(file.begin() + static_cast<long>(at + 1),
                                file.begin() + static_cast<long>(at + 102),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

TEST(HierarchyRemoval, TrailingPartialRecordStaysAsItIs) {
    HierarchyBytes file = file_of({{"1"}, {"2"}});
    // The tail begins with the key "2", which in a whole record would become "1" here. Its 50
    // bytes staying equal shows that the pass leaves an incomplete record alone.
    const auto tail = record_of({"2"}).pack();
    file.insert(file.end(), tail.begin(), tail.begin() + 50);
    const HierarchyBytes before = file;
    const RemovalResult result = remove_node(file, "1");
    EXPECT_EQ(result.status, RemovalStatus::removed);
    EXPECT_EQ(stored_keys(file), (Keys{"0", "1"}));
    EXPECT_TRUE(std::equal(file.end() - 50, file.end(), before.end() - 50));
}

}  // namespace
}  // namespace vod
