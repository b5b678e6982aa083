// The deletion screen driven as a user drives it: the question and its
// answers, the notice, and both files afterwards compared with the bytes
// the removal pass gives; then the same deletion killed (SIGKILL) before
// every file operation it makes, each time leaving whole records of the
// old or the new tree and no count too low.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "context/hierarchy_removal.hpp"
#include "hierarchy/deletion.hpp"
#include "hierarchy_screen_rig.hpp"

namespace vod {
namespace {

using namespace testing_support;

// Four called items of the Main Screen, each with subordinates; items 1 to
// 4 counted as the nodes name them, item 3 called twice in the branch of 2.
HierarchyBytes four_branches() {
    return hierarchy_file({{"1", 1},
                           {"11", 2},
                           {"2", 3},
                           {"21", 3},
                           {"211", 4},
                           {"22", 0},
                           {"3", 0},
                           {"31", 2},
                           {"4", -1}});
}
const std::vector<std::int32_t> four_branch_counts{1, 2, 2, 1};

struct Answer {
    const char* name;
    const char* script;
    bool deleted;
};

TEST(DeletionScreen, TheAnswersToTheQuestion) {
    const std::vector<Answer> answers = {
        {"Escape key",
         "expect Do you wish to delete this item and all of\nexpect its subordinates?\n"
         "key Esc\n",
         false},
        {"Enter on the focused Escape", "key Enter\n", false},
        {"the bar's Escape", "click-text  Escape \n", false},
        {"Tab then Enter on Yes", "key Tab\nkey Enter\n", true},
        {"pointing at Yes", "click-text   Yes   \n", true},
        {"Tab twice comes back to Escape", "key Tab\nkey Tab\nkey Enter\n", false},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        ScriptedHierarchy rig(a.script);
        rig.files(item_file(four_branch_counts), four_branches());
        rig.calling("0", 1);
        DeletionReport report;
        rig.run([&] { report = delete_called_item(rig.editor(), 0xFE); });
        HierarchyBytes expected = four_branches();
        if (a.deleted) (void)remove_node(expected, "2");
        EXPECT_EQ(read_bytes("DEMO.kvh"), expected);
        EXPECT_EQ(report.outcome, a.deleted ? DeletionOutcome::deleted : DeletionOutcome::declined);
        const Bytes items = read_bytes("DEMO.kvv");
        // Item 3 occurred twice in the branch, item 4 once.
        EXPECT_EQ(reference_count_of(items, 1), 1);
        EXPECT_EQ(reference_count_of(items, 2), 2);
        EXPECT_EQ(reference_count_of(items, 3), a.deleted ? 0 : 2);
        EXPECT_EQ(reference_count_of(items, 4), a.deleted ? 0 : 1);
        // Both streams are in "r+b" whatever the answer.
        EXPECT_FALSE(rig.designer().item_stream.appends());
        EXPECT_FALSE(rig.designer().hierarchy_stream.appends());
    }
}

TEST(DeletionScreen, TheSecondOfFourLeavesThreeNumberedOneToThree) {
    ScriptedHierarchy rig("key Tab\nkey Enter\n");
    rig.files(item_file(four_branch_counts), four_branches());
    rig.calling("0", 1);
    Designer& d = rig.designer();
    rig.editor().lists.item_window.entries[0] = {"Item 3", 3, 2};
    rig.editor().lists.item_window.entries[1] = {"Item 4", 4, 1};
    DeletionReport report;
    rig.run([&] { report = delete_called_item(rig.editor(), 0xFE); });
    EXPECT_EQ(stored_keys(read_bytes("DEMO.kvh")),
              (std::vector<std::string>{"1", "11", "0", "01", "011", "02", "2", "21", "3"}));
    EXPECT_EQ(report.removal.deltas.entries(), (std::vector<ReferenceDelta>{{3, -2}, {4, -1}}));
    // The table is loaded again and the item window shows the new counts.
    EXPECT_EQ(d.hierarchy.called_item_count, 3);
    EXPECT_EQ(d.called_item_table[1].name, "node 3");
    EXPECT_EQ(d.called_item_table[1].key, "2");
    EXPECT_EQ(d.called_item_table[2].key, "3");
    EXPECT_FALSE(slot_used(d.called_item_table[3]));
    EXPECT_EQ(rig.editor().lists.item_window.entries[0].reference_count, 0);
    EXPECT_EQ(rig.editor().lists.item_window.entries[1].reference_count, 0);
}

TEST(DeletionScreen, WithoutAHighlightedRowNothingIsAsked) {
    ScriptedHierarchy rig("expect Select a called item.\nexpect-not its subordinates?\nkey Esc\n");
    rig.files(item_file(four_branch_counts), four_branches());
    rig.calling("0", 1);
    DeletionReport report;
    rig.run([&] { report = delete_called_item(rig.editor(), 0); });
    EXPECT_EQ(report.outcome, DeletionOutcome::no_selection);
    EXPECT_EQ(read_bytes("DEMO.kvh"), four_branches());
}

TEST(DeletionScreen, TheOnlyCalledItemLeavesNone) {
    ScriptedHierarchy rig("key Tab\nkey Enter\n");
    rig.files(item_file({1}), hierarchy_file({{"1", 1}, {"11", 0}}));
    rig.calling("0", 0);
    rig.run([&] { delete_called_item(rig.editor(), 0xFF); });
    EXPECT_EQ(stored_keys(read_bytes("DEMO.kvh")), (std::vector<std::string>{"0", "01"}));
    EXPECT_EQ(rig.designer().hierarchy.called_item_count, 0);
    EXPECT_EQ(reference_count_of(read_bytes("DEMO.kvv"), 1), 0);
}

TEST(DeletionScreen, NoMemoryForTheQuestionChangesNothing) {
    ScriptedHierarchy rig("expect Insufficent memory to execute requested\nkey Esc\n");
    rig.files(item_file(four_branch_counts), four_branches());
    rig.calling("0", 1);
    const Geometry& g = rig.designer().screen.geometry;
    FaultInjection faults;
    ActiveFaults active(faults);
    fail_allocation_of_size(static_cast<std::size_t>((g.C - 26) * g.P * 56), 1);
    DeletionReport report;
    rig.run([&] { report = delete_called_item(rig.editor(), 0xFE); });
    clear_allocation_failures();
    EXPECT_EQ(report.outcome, DeletionOutcome::not_started);
    EXPECT_EQ(read_bytes("DEMO.kvh"), four_branches());
}

// --- killed at every file operation -------------------------------------------

// A branch of 40 viewable items, each called once, under node 2 of four:
// lowering their counts alone takes well over 100 file operations.
constexpr int branch_items = 40;

HierarchyBytes wide_branch() {
    HierarchyBytes file;
    append_raw(file, {"1", 41});
    append_raw(file, {"2", 0});
    for (int i = 1; i <= branch_items; ++i) {
        const std::string digit(1, *position_digit(i <= 35 ? i : i - 35));
        append_raw(file, {i <= 35 ? "2" + digit : "21" + digit, i});
    }
    append_raw(file, {"3", 41});
    append_raw(file, {"31", 0});
    return file;
}

std::vector<std::int32_t> wide_branch_counts() {
    std::vector<std::int32_t> counts(branch_items, 1);
    counts.push_back(2);  // item 41, nodes 1 and 3
    return counts;
}

// The deletion of node 2 in a child, killed before its n-th file operation
// after the files are open; answers whether the kill struck (the child
// died by SIGKILL) or the deletion ran to its end.
bool delete_killed_at(unsigned long n) {
    const pid_t child = fork();
    if (child == 0) {
        int status = 0;
        {
            ScriptedHierarchy rig("key Tab\nkey Enter\n", ScreenRows::rows25,
                                  ScriptedHierarchy::Folder::current);
            rig.files(item_file(wide_branch_counts()), wide_branch());
            rig.calling("0", 1);
            FaultInjection faults;
            ActiveFaults active(faults);
            faults.files.arm({}, n, FileFault::kill);
            const DeletionReport report = delete_called_item(rig.editor(), 0xFE);
            status = report.removal.outcome == RemovalOutcome::removed ? 0 : 1;
        }
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        return true;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return false;
}

TEST(DeletionCrash, KilledBeforeEveryFileOperation) {
    ScratchFolder folder("vod-deletion-crash");
    HierarchyBytes new_tree = wide_branch();
    (void)remove_node(new_tree, "2");
    int kills = 0;
    int new_trees = 0;
    for (unsigned long n = 1;; ++n) {
        ASSERT_LT(n, 2000u) << "the deletion never ran to its end";
        // The child writes its files in a scratch folder of its own, made
        // current; the parent looks at them from there.
        ScratchFolder run("vod-deletion-run");
        const bool killed = delete_killed_at(n);
        const Bytes hierarchy = read_bytes("DEMO.kvh");
        const Bytes items = read_bytes("DEMO.kvv");
        SCOPED_TRACE("killed before operation " + std::to_string(n));
        const bool old_tree = hierarchy == wide_branch();
        const bool is_new = hierarchy == new_tree;
        ASSERT_TRUE(old_tree || is_new);
        ASSERT_EQ(items.size(), static_cast<std::size_t>(branch_items + 1) * ItemRecord::size);
        // Counts are never below the nodes that name them; once the new tree
        // is in place they come down one by one.
        for (std::int32_t item = 1; item <= branch_items; ++item) {
            const std::int32_t count = reference_count_of(items, item);
            ASSERT_GE(count, is_new ? 0 : 1) << "item " << item;
            ASSERT_LE(count, 1) << "item " << item;
        }
        ASSERT_EQ(reference_count_of(items, branch_items + 1), 2);
        if (is_new) ++new_trees;
        if (!killed) {
            ASSERT_TRUE(is_new);
            for (std::int32_t item = 1; item <= branch_items; ++item)
                ASSERT_EQ(reference_count_of(items, item), 0);
            break;
        }
        ++kills;
    }
    RecordProperty("kills", kills);
    RecordProperty("kills_with_the_new_tree", new_trees);
    EXPECT_GE(kills, 100);
    // Kills fell on both sides of the replacement.
    EXPECT_GT(new_trees, branch_items);
    EXPECT_LT(new_trees, kills);
}

}  // namespace
}  // namespace vod
