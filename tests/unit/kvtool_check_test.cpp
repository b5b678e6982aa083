/*
 * Damages small item and hierarchy files held in memory and looks at what check_application and
 * repair_application make of them. The centre is one table: a row spoils one thing in the files of
 * sound() and states the single finding it must give. One test runs the table through the check
 * and another through the repair, so a new row is covered by both. The later tests build their own
 * files for what one damage cannot show, such as renumbered subordinates or a second run. Item
 * records take 228 bytes and hierarchy records 340; findings number records from 1, while byte
 * offsets start at 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "kvtool_files.hpp"
#include "toolkit/check/check.hpp"
#include "toolkit/check/repair.hpp"

namespace vod::toolkit {
namespace {

using namespace vod::testing_support;
using Bytes = std::vector<std::uint8_t>;

// These two stand in the item_ref place of a node that names no item: {"2", menu} is a menu with
// key 2, while {"1", 1} is a node naming item 1.
constexpr std::int32_t menu = HierarchyRecord::menu_ref;
constexpr std::int32_t program = HierarchyRecord::external_program_ref;

// Raw bytes, so that a damage can change a single byte or leave a partial record at the end.
struct Files {
    Bytes items;
    Bytes hierarchy;
};

// Items 1 to 3 (3 deleted) under a sound hierarchy: 1 calls 11 (item 2)
// with a hotspot, 2 is a menu calling 21 (item 1).
Files sound() {
    // The counts must agree with the nodes: item 1 is named by 1 and 21, which makes 2, and item 2
    // by 11 alone, which makes 1. A wrong count here would add a second finding to the rows of the
    // table.
    Files f;
    f.items = item_file({{1, 2}, {2, 1}, {3, 0, true}});
    f.hierarchy = hierarchy_file({{"1", 1}, {"11", 2, true}, {"2", menu}, {"21", 1}});
    return f;
}

// Guards the base of the table, whose rows count on the untouched files giving no finding. The
// repair must also hand back both files byte for byte, not merely report no changes.
TEST(KvtoolCheck, FindsNothingInASoundApplication) {
    const Files f = sound();
    const CheckReport report = check_application(f.items, f.hierarchy);
    // The text after << is built only when the expectation fails, so findings[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(report.findings.empty()) << finding_line(report.findings[0], "I", "H");
    const RepairResult repaired = repair_application(f.items, f.hierarchy);
    EXPECT_TRUE(repaired.changes.empty());
    EXPECT_EQ(repaired.items, f.items);
    EXPECT_EQ(repaired.hierarchy, f.hierarchy);
}

// One row of the table. record counts from 1, and field is empty when the finding concerns the
// whole record. mend also steers the repair test: repairable rows must end with no findings, rows
// with none must come back unchanged.
struct Damage {
    const char* name;
    std::function<void(Files&)> damage;
    FindingKind kind;
    FileRole file;
    std::size_t record;
    const char* field;
    Mend mend;
    const char* message_part;
};

// Each damage alone, on the sound application: exactly one finding.
const Damage damages[] = {
    {"partial item record", [](Files& f) { f.items.resize(f.items.size() + 100, 7); },
     FindingKind::partial_record, FileRole::items, 4, "", Mend::repairable, "100 of 228 bytes"},
    {"partial node record", [](Files& f) { f.hierarchy.resize(f.hierarchy.size() + 5, 0x31); },
     FindingKind::partial_record, FileRole::hierarchy, 5, "", Mend::repairable, "5 of 340 bytes"},
    {"item number out of place", [](Files& f) { f.items[228] = 9; }, FindingKind::item_number,
     FileRole::items, 2, "item_number", Mend::none, "9 differs from its place, 2"},
    {"key with a character outside the digits",
     [](Files& f) {
         // The sound hierarchy has 4 records, so an appended one becomes record 5. A menu names no
         // item, so the reference counts still agree and the key is the only damage.
         append_raw(f.hierarchy, {"2#", menu});
     },
     FindingKind::key_character, FileRole::hierarchy, 5, "key", Mend::none,
     "\"2#\" holds a character outside"},
    {"empty key on a live record",
     [](Files& f) {
         append_raw(f.hierarchy, {"3", menu});
         // Byte 4 * 340 = 1360 is the first of record 5. A zero there ends the key at once, and
         // the rest of the record stays as it was.
         f.hierarchy[4 * 340] = 0;
     },
     FindingKind::key_character, FileRole::hierarchy, 5, "key", Mend::none, "empty"},
    {"two live records with one key",
     [](Files& f) {
         // Record 3 already holds key 2; the finding falls on the later of the two and names the
         // earlier.
         append_raw(f.hierarchy, {"2", menu});
     },
     FindingKind::duplicate_key, FileRole::hierarchy, 5, "key", Mend::none,
     "is the key of record 3 too"},
    {"a gap among called items",
     [](Files& f) {
         // Positions 1 and 2 are taken on the Main Screen, so 4 leaves only 3 free, and
         // renumbering 4 to 3 closes the gap.
         append_raw(f.hierarchy, {"4", menu});
     },
     FindingKind::called_item_gap, FileRole::hierarchy, 5, "key", Mend::repairable,
     "\"4\" follows a gap among the called items of the Main Screen: no position 3"},
    {"a node below an external program",
     [](Files& f) {
         append_raw(f.hierarchy, {"3", program});
         // The calling node does exist here, so no calling item is missing. The finding falls on
         // the subordinate, record 6, and not on the external program in record 5.
         append_raw(f.hierarchy, {"31", menu});
     },
     FindingKind::below_external_program, FileRole::hierarchy, 6, "key", Mend::none,
     "below the external program \"3\" (record 5)"},
    {"a key longer than 101 characters",
     [](Files& f) {
         append_raw(f.hierarchy, {"3", menu});
         // The 102 digits fill the key up to its last byte and leave no room for a terminator,
         // which is why 101 is the longest key allowed. The fill must stop there, since the other
         // fields start at offset 102.
         std::fill_n(f.hierarchy.begin() + 4 * 340, 102, std::uint8_t{'1'});
     },
     FindingKind::key_too_long, FileRole::hierarchy, 5, "key", Mend::none,
     "longer than 101 characters"},
    {"an item that does not exist",
     [](Files& f) {
         // 22 comes right after 21 under the live menu 2, so neither a gap nor a missing caller
         // joins the finding about item 9.
         append_raw(f.hierarchy, {"22", 9});
     },
     FindingKind::unknown_item, FileRole::hierarchy, 5, "item_ref", Mend::none,
     "names item 9, which the item file does not hold"},
    {"a deleted item",
     [](Files& f) {
         // Item 3 has a record, but its deleted bit is set. Its stored count of 0 gives no second
         // finding, although a live node now names it.
         append_raw(f.hierarchy, {"22", 3});
     },
     FindingKind::unknown_item, FileRole::hierarchy, 5, "item_ref", Mend::none,
     "names item 3, which is deleted"},
    {"a reference count off", [](Files& f) { f.items[228 + 222] = 4; },
     FindingKind::reference_count, FileRole::items, 2, "reference_count", Mend::repairable,
     "4, while 1 live viewable item node names the item"},
    {"a hotspot on a node called from the Main Screen",
     [](Files& f) { set_hotspot(f.hierarchy, 2, 1, 2, 3, 4); }, FindingKind::hotspot_calling_item,
     FileRole::hierarchy, 3, "hotspot", Mend::repairable,
     "(1, 2)-(3, 4) on a node called from the Main Screen"},
    {"a hotspot on a node called from a menu",
     [](Files& f) { set_hotspot(f.hierarchy, 3, 1, 2, 3, 4); }, FindingKind::hotspot_calling_item,
     FileRole::hierarchy, 4, "hotspot", Mend::repairable, "called from the menu \"2\""},
    {"a hotspot with left greater than right",
     [](Files& f) { set_hotspot(f.hierarchy, 1, 300, 2, 10, 199); }, FindingKind::hotspot_rectangle,
     FileRole::hierarchy, 2, "hotspot", Mend::repairable, "left is greater than right"},
    {"a hotspot with top greater than bottom",
     [](Files& f) { set_hotspot(f.hierarchy, 1, 10, 200, 300, 199); },
     FindingKind::hotspot_rectangle, FileRole::hierarchy, 2, "hotspot", Mend::repairable,
     "top is greater than bottom"},
    {"a node whose calling item is missing",
     [](Files& f) {
         // 31 takes the first position below 3, so the missing caller is reported without a gap
         // beside it.
         append_raw(f.hierarchy, {"31", menu});
     },
     FindingKind::calling_item_missing, FileRole::hierarchy, 5, "key", Mend::none,
     "its calling item \"3\" has no live record"},
    {"an item_ref of no kind",
     [](Files& f) {
         append_raw(f.hierarchy, {"22", -5});
     },
     FindingKind::no_kind_of_node, FileRole::hierarchy, 5, "item_ref", Mend::none,
     "-5 is no kind of node"},
};

// The bare offsets in the table count from 0. items[228] is the first byte of the second item
// record, and 228 + 222 is the reference count in it. The place given to set_hotspot also starts
// at 0: place 1 is record 2, node 11, which is called from an item and may have a hotspot, while
// places 2 and 3 are nodes 2 and 21, which may not. Node 11 still finds item 2 after its number is
// changed to 9, so items are looked up by place.
TEST(KvtoolCheck, EachDamageGivesOneLineNamingFileRecordAndField) {
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Files f = sound();
        d.damage(f);
        const CheckReport report = check_application(f.items, f.hierarchy);
        // ASSERT leaves the test when the count is off, because the next line indexes the list.
        ASSERT_EQ(report.findings.size(), 1u);
        const Finding& found = report.findings[0];
        EXPECT_EQ(found.kind, d.kind);
        EXPECT_EQ(found.file, d.file);
        EXPECT_EQ(found.record, d.record);
        EXPECT_EQ(found.field, d.field);
        EXPECT_EQ(found.mend, d.mend);
        const std::string line = finding_line(found, "A.kvv", "A.kvh");
        EXPECT_NE(line.find(d.message_part), std::string::npos) << line;
        // For the partial item record this gives "A.kvv: record 4", the number after the last
        // whole record.
        const std::string head = std::string(d.file == FileRole::items ? "A.kvv" : "A.kvh") +
                                 ": record " + std::to_string(d.record);
        EXPECT_TRUE(line.starts_with(head)) << line;
    }
}

// Repair mends the damages that have one sound answer, leaves the others
// exactly as they were, and never changes the number of live records.
TEST(KvtoolRepair, MendsWhatHasASoundAnswerAndLeavesTheRest) {
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Files f = sound();
        d.damage(f);
        const RepairResult repaired = repair_application(f.items, f.hierarchy);
        // The repair is judged by a new check of its output and not by its own list of changes, so
        // mending one thing while spoiling another would fail.
        const CheckReport after = check_application(repaired.items, repaired.hierarchy);
        if (d.mend == Mend::repairable) {
            EXPECT_TRUE(after.findings.empty()) << finding_line(after.findings[0], "I", "H");
            EXPECT_FALSE(repaired.changes.empty());
        } else {
            EXPECT_TRUE(repaired.changes.empty());
            EXPECT_EQ(repaired.items, f.items);
            EXPECT_EQ(repaired.hierarchy, f.hierarchy);
            ASSERT_EQ(after.findings.size(), 1u);
            EXPECT_EQ(after.findings[0].kind, d.kind);
        }
        // Whole-number division drops a partial tail: 1365 / 340 and 1360 / 340 are both 4, so
        // cutting the tail is not taken for a lost record.
        EXPECT_EQ(repaired.hierarchy.size() / 340, f.hierarchy.size() / 340);
        EXPECT_EQ(repaired.items.size() / 228, f.items.size() / 228);
    }
}

// Renumbering changes the front part of a key, so it must reach the whole branch: when 3 becomes
// 2, 31 and 311 have to become 21 and 211 or they would lose their calling item. The later sibling
// 5 has two gaps before it and moves down two places to 3. The records keep their order in the
// file, and key 0 is left as it is.
TEST(KvtoolRepair, ClosesAGapByRenumberingTheLaterSiblingsWithTheirSubordinates) {
    Files f;
    f.items = item_file({{1, 2}});
    // Main Screen: 1, 3 (with 31 and 311), 5; the positions 2 and 4 are missing.
    f.hierarchy = hierarchy_file(
        {{"1", 1}, {"3", 1}, {"31", menu, true}, {"311", menu}, {"5", menu}, {"0", menu}});
    const CheckReport before = check_application(f.items, f.hierarchy);
    // One gap is reported at 3, for position 2, and one at 5, for position 4.
    ASSERT_EQ(before.findings.size(), 2u);
    const RepairResult repaired = repair_application(f.items, f.hierarchy);
    EXPECT_EQ(stored_keys(repaired.hierarchy),
              (std::vector<std::string>{"1", "2", "21", "211", "3", "0"}));
    EXPECT_TRUE(check_application(repaired.items, repaired.hierarchy).findings.empty());
    // Only the keys changed; every other byte of every record is as it was.
    for (std::size_t place = 0; place < 6; ++place)
        EXPECT_TRUE(std::equal(f.hierarchy.begin() + static_cast<long>(place * 340 + 102),
                               f.hierarchy.begin() + static_cast<long>(place * 340 + 340),
                               repaired.hierarchy.begin() + static_cast<long>(place * 340 + 102)));
    std::vector<std::string> lines;
    for (const Change& c : repaired.changes) lines.push_back(change_line(c, "A.kvv", "A.kvh"));
    // Each key changes once, from its stored value to its final one: 5 goes straight to 3 and not
    // by way of 4.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "A.kvh: record 2, key: \"3\" renumbered to \"2\" to close a gap",
                         "A.kvh: record 3, key: \"31\" renumbered to \"21\" to close a gap",
                         "A.kvh: record 4, key: \"311\" renumbered to \"211\" to close a gap",
                         "A.kvh: record 5, key: \"5\" renumbered to \"3\" to close a gap"}));
}

TEST(KvtoolRepair, LeavesAGapWhoseMissingPositionHasRecordsBelowIt) {
    Files f;
    f.items = item_file({{1, 1}});
    // 2 is missing but 21 is there: moving 3 to 2 would give two nodes 2x.
    f.hierarchy = hierarchy_file({{"1", 1}, {"21", menu}, {"3", menu}, {"31", menu}});
    const CheckReport report = check_application(f.items, f.hierarchy);
    // Looked up by kind, because 21 without a live 2 is a damage of its own and the gap need not
    // come first in the list.
    const auto gap =
        std::find_if(report.findings.begin(), report.findings.end(),
                     [](const Finding& x) { return x.kind == FindingKind::called_item_gap; });
    ASSERT_NE(gap, report.findings.end());
    EXPECT_EQ(gap->mend, Mend::none);
    const RepairResult repaired = repair_application(f.items, f.hierarchy);
    EXPECT_EQ(repaired.hierarchy, f.hierarchy);
}

TEST(KvtoolRepair, RecountsEveryLiveItemAndCutsBothPartialRecords) {
    Files f;
    f.items = item_file({{1, 0}, {2, 7}, {3, 5, true}}, 17);
    f.hierarchy = hierarchy_file({{"1", 1}, {"2", 1}, {"3", 1}, {"03", 2}}, 200);
    const RepairResult repaired = repair_application(f.items, f.hierarchy);
    ASSERT_EQ(repaired.items.size(), 3u * 228);
    ASSERT_EQ(repaired.hierarchy.size(), 4u * 340);
    // The count lies 222 bytes into a record, so the three items have theirs at 222, 450 and 678.
    EXPECT_EQ(repaired.items[222], 3);        // three nodes name item 1
    EXPECT_EQ(repaired.items[228 + 222], 0);  // the deleted node does not count
    EXPECT_EQ(repaired.items[456 + 222], 5);  // a deleted item is left alone
    std::vector<std::string> lines;
    for (const Change& c : repaired.changes) lines.push_back(change_line(c, "A.kvv", "A.kvh"));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "A.kvv: record 1, reference_count: 0 recounted to 3",
                         "A.kvv: record 2, reference_count: 7 recounted to 0",
                         "A.kvv: record 4: trailing partial record of 17 bytes cut off",
                         "A.kvh: record 5: trailing partial record of 200 bytes cut off"}));
}

TEST(KvtoolRepair, CountsEveryLiveRecordNamingTheItemDamagedKeysIncluded) {
    // The record with the damaged key still names item 1: a count of 1 would
    // let the designer delete the item under it.
    Files f;
    f.items = item_file({{1, 2}});
    f.hierarchy = hierarchy_file({{"1", 1}, {"1#", 1}, {"01", 1}});
    // The damaged key is itself a finding, so the list need not be empty; only a reference_count
    // finding would be wrong.
    for (const Finding& x : check_application(f.items, f.hierarchy).findings)
        EXPECT_NE(x.kind, FindingKind::reference_count) << finding_line(x, "I", "H");
    const RepairResult repaired = repair_application(f.items, f.hierarchy);
    // 1 and 1# count, and 01, a deleted node, does not. That makes 2, the number already stored,
    // so there is nothing to change.
    EXPECT_EQ(repaired.items[222], 2);
    EXPECT_TRUE(repaired.changes.empty());
}

TEST(KvtoolRepair, OneRunLeavesNothingForASecond) {
    // A key of 102 digits has no terminator: damaged to the check, so the
    // repair closing the gap before it must leave it too (renumbered, it
    // would become a node whose hotspot the next run clears).
    const std::string unterminated = "3" + std::string(101, '1');
    Files f;
    // Node 3 and the unterminated record both name item 1, so the count of 2 is right and the gap
    // before 3 is all there is to mend.
    f.items = item_file({{1, 2}});
    f.hierarchy = hierarchy_file({{"1", menu}, {"3", 1}, {unterminated, 1, true}});
    const RepairResult first = repair_application(f.items, f.hierarchy);
    EXPECT_EQ(stored_keys(first.hierarchy)[1], "2");
    EXPECT_TRUE(
        std::equal(f.hierarchy.begin() + 680, f.hierarchy.end(), first.hierarchy.begin() + 680))
        << "the record with no terminator was changed";
    // The second run takes the output of the first, so an empty list of changes shows that the
    // repair has settled.
    const RepairResult second = repair_application(first.items, first.hierarchy);
    EXPECT_TRUE(second.changes.empty()) << change_line(second.changes[0], "I", "H");
    EXPECT_EQ(second.hierarchy, first.hierarchy);
    EXPECT_EQ(second.items, first.items);
}

}  // namespace
}  // namespace vod::toolkit
