// The fault plans: what the settings mean, which operations a planned fault
// counts, and that the active plan is the innermost one.

#include "os/faults.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "os/memory.hpp"

namespace vod {
namespace {

// One call to FilePlan::next: the kind of stream and what is done to it.
struct Op {
    StreamKind kind;
    FileOp op;
};

// A run of operations: an open and a read, a write and a seek of the item
// file, then the same on the report.
const std::vector<Op> run = {
    {StreamKind::item, FileOp::open},       {StreamKind::item, FileOp::read},
    {StreamKind::item, FileOp::write},      {StreamKind::item, FileOp::seek},
    {StreamKind::report, FileOp::open},     {StreamKind::report, FileOp::read},
    {StreamKind::report, FileOp::write},    {StreamKind::report, FileOp::seek},
    {StreamKind::item, FileOp::write},      {StreamKind::item, FileOp::flush},
    {StreamKind::hierarchy, FileOp::close},
};

struct SettingCase {
    const char* setting;
    int faulty;  // the 1-based operation of `run` that the fault hits, 0: none
    FileFault what;
};

// A bare number counts all operations; a kind, an operation or both in front of it narrow the
// count. For "item:5" the item operations are 1, 2, 3, 4 and 9, so the fault falls on 9; "write:2"
// counts 3 and then 7, whatever the file.
const SettingCase setting_cases[] = {
    {"1", 1, FileFault::fail},
    {"6", 6, FileFault::fail},
    {"12", 0, FileFault::none},  // beyond the run
    {"item:3", 3, FileFault::fail},
    {"item:5", 9, FileFault::fail},
    {"report:2", 6, FileFault::fail},
    {"hierarchy:1", 11, FileFault::fail},
    {"write:2", 7, FileFault::fail},
    {"item:write:2", 9, FileFault::fail},
    {"report:seek:1", 8, FileFault::fail},
    {"flush:1", 10, FileFault::fail},
    {"close:1", 11, FileFault::fail},
    {"short-write:1", 3, FileFault::short_write},
    {"item:short-write:2", 9, FileFault::short_write},
    {"report:short-write:1", 7, FileFault::short_write},
    {"picture:1", 0, FileFault::none},
};

TEST(FilePlan, EachSettingStrikesTheOperationItNames) {
    for (const SettingCase& c : setting_cases) {
        FilePlan plan;
        // The fault passed here is what a plain setting plans. A short-write setting plans
        // FileFault::short_write in its place, and counts writes.
        ASSERT_TRUE(plan.configure(c.setting, FileFault::fail)) << c.setting;
        // Every strike is kept, not just the first, so a plan that strikes twice or goes on
        // failing gives a longer vector than expected.
        std::vector<int> struck;
        for (std::size_t i = 0; i < run.size(); ++i)
            if (const FileFault f = plan.next(run[i].kind, run[i].op); f != FileFault::none) {
                struck.push_back(static_cast<int>(i + 1));
                EXPECT_EQ(f, c.what) << c.setting;
            }
        const std::vector<int> expected =
            c.faulty == 0 ? std::vector<int>{} : std::vector<int>{c.faulty};
        EXPECT_EQ(struck, expected) << c.setting;
        // The total takes in every call of next, whether it was struck or not.
        EXPECT_EQ(plan.operations(), run.size());
    }
}

TEST(FilePlan, KillsAreCountedLikeFailures) {
    FilePlan plan;
    ASSERT_TRUE(plan.configure("item:write:1", FileFault::kill));
    EXPECT_EQ(plan.next(StreamKind::item, FileOp::read), FileFault::none);
    EXPECT_EQ(plan.next(StreamKind::item, FileOp::write), FileFault::kill);
    // The count is past 1 by now: a planned fault strikes once, and later writes go through.
    EXPECT_EQ(plan.next(StreamKind::item, FileOp::write), FileFault::none);
    // A kill and a failure planned for the same operation: the kill.
    FilePlan both;
    ASSERT_TRUE(both.configure("2", FileFault::fail));
    ASSERT_TRUE(both.configure("2", FileFault::kill));
    // The open only moves the count to 1; the read is the second operation, where both plans fall
    // due.
    EXPECT_EQ(both.next(StreamKind::item, FileOp::open), FileFault::none);
    EXPECT_EQ(both.next(StreamKind::item, FileOp::read), FileFault::kill);
}

// Every kind and every operation, renames and removals included, has a
// count of its own.
TEST(FilePlan, EachKindAndOperationIsCountedApart) {
    FilePlan plan;
    // Two kinds by two operations make four calls, one for each pair. A counter shared between
    // kinds or between operations would stand at 2 below.
    for (const StreamKind kind : {StreamKind::item, StreamKind::other})
        for (const FileOp op : {FileOp::rename, FileOp::remove}) (void)plan.next(kind, op);
    EXPECT_EQ(plan.operations(StreamKind::item, FileOp::rename), 1U);
    EXPECT_EQ(plan.operations(StreamKind::other, FileOp::remove), 1U);
    // Pairs that were not passed to next stay at zero, so the counts of renames and removals do
    // not spill into those of another kind.
    EXPECT_EQ(plan.operations(StreamKind::hierarchy, FileOp::open), 0U);
    EXPECT_EQ(plan.operations(StreamKind::hierarchy, FileOp::read), 0U);
}

TEST(FilePlan, SettingsThatAreNotOneAreRefused) {
    // Refused are a missing or zero count, parts doubled or out of order, and short-write joined
    // to another operation. "2+" is a form for allocations only, and "other" is a StreamKind that
    // a setting cannot name.
    for (const char* bad : {"", "0", "x", "item", "item:", "item:0", "-1", "2+", "item:item:1",
                            "write:item:1", "other:1", "short-write:write:1", "read:short-write:1",
                            "item:read:", "1:item", "kill:1"}) {
        FilePlan plan;
        EXPECT_FALSE(plan.configure(bad, FileFault::fail)) << bad;
        // A refused setting must leave the plan empty, so the very first operation still passes.
        EXPECT_EQ(plan.next(StreamKind::item, FileOp::open), FileFault::none) << bad;
    }
    FilePlan kill;
    // The same text is accepted above with FileFault::fail. A short write is a fault of its own,
    // so it cannot also be a kill.
    EXPECT_FALSE(kill.configure("short-write:1", FileFault::kill));
}

TEST(AllocationPlan, SettingsAndTheCallsTheyFail) {
    struct Case {
        const char* setting;
        std::vector<std::size_t> sizes;  // the allocations made
        std::vector<bool> fails;
    };
    // "2" fails the second call alone, "2+" that call and those after it. "size:16" fails each
    // request for 16 bytes, "size:16#2" only the second of them: with 16, 8, 16, 16 that is call
    // 3, since the 8 is not counted.
    const Case cases[] = {
        {"2", {8, 8, 8}, {false, true, false}},
        {"2+", {8, 8, 8}, {false, true, true}},
        {"size:16", {8, 16, 16}, {false, true, true}},
        {"size:16#2", {16, 8, 16, 16}, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        AllocationPlan plan;
        ASSERT_TRUE(plan.configure(c.setting)) << c.setting;
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            EXPECT_EQ(plan.fails(c.sizes[i]), c.fails[i]) << c.setting << " call " << i + 1;
        // Calls that were made to fail are counted too.
        EXPECT_EQ(plan.calls(), c.sizes.size());
    }
    for (const char* bad : {"", "0", "x", "size:", "size:x", "size:8#", "3++"}) {
        AllocationPlan plan;
        EXPECT_FALSE(plan.configure(bad)) << bad;
    }
}

TEST(FaultInjection, ReadsTheThreeSettingsAndNamesABadOne) {
    std::map<std::string, std::string> environment{
        {"VOD_FAIL_ALLOC", "1"}, {"VOD_FAIL_FILE", "item:read:1"}, {"VOD_KILL_AT", "bogus"}};
    // Stands in for the process environment. It holds the map by reference, so the erase further
    // down is seen by the second configure.
    const auto lookup = [&](const char* name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    };
    FaultInjection faults;
    std::string error;
    EXPECT_FALSE(faults.configure(lookup, error));
    EXPECT_EQ(error, "VOD_KILL_AT: cannot read \"bogus\"");
    // One bad setting does not undo the others: the allocation and file plans are in force
    // although configure returned false.
    EXPECT_TRUE(faults.allocation.fails(4));
    EXPECT_EQ(faults.files.next(StreamKind::item, FileOp::read), FileFault::fail);

    environment.erase("VOD_KILL_AT");
    FaultInjection good;
    // The message of the first configure is still in here; without the clear the check for an
    // empty one could not hold.
    error.clear();
    EXPECT_TRUE(good.configure(lookup, error));
    EXPECT_TRUE(error.empty());
}

TEST(FaultInjection, TheInnermostGuardIsActive) {
    EXPECT_EQ(active_faults(), nullptr);
    FaultInjection outer;
    {
        // The guard makes its plan the active one until the end of its scope and then brings back
        // the one before, so guards have to nest like scopes.
        ActiveFaults a(outer);
        EXPECT_EQ(active_faults(), &outer);
        FaultInjection inner;
        {
            ActiveFaults b(inner);
            EXPECT_EQ(active_faults(), &inner);
            // Goes to the active plan, which is inner. The outer plan gets no fault, and its first
            // allocation below succeeds.
            fail_allocation_at(1);
            EXPECT_FALSE(allocate_block(4));
            EXPECT_EQ(inner.allocation.calls(), 1u);
        }
        EXPECT_EQ(active_faults(), &outer);
        EXPECT_TRUE(allocate_block(4));
        // One call, not two: the allocation made under inner was counted there alone.
        EXPECT_EQ(outer.allocation.calls(), 1u);
    }
    EXPECT_EQ(active_faults(), nullptr);
    // Without an active plan nothing fails and nothing is counted.
    EXPECT_TRUE(allocate_block(4));
    // With no plan active there is no counter to read, and the answer is 0.
    EXPECT_EQ(allocation_calls(), 0u);
}

}  // namespace
}  // namespace vod
