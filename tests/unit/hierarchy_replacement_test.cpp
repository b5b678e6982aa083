// The removal pass on a real file: the new tree written beside the old one
// and renamed over it gives exactly the bytes of the pass in memory, a
// failure on the way leaves the old file whole and nothing beside it, and
// the stream is open on the new file afterwards, in its old mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "context/hierarchy_replacement.hpp"
#include "hierarchy_files.hpp"
#include "scratch_folder.hpp"

namespace vod {
namespace {

using testing_support::hierarchy_file;
using testing_support::HierarchyBytes;
using testing_support::ScratchFolder;
using testing_support::stored_keys;

// `out` is closed by its destructor, so the bytes are in the file when the function returns and
// the test can open a Stream on it next.
void write_file(const std::string& name, const HierarchyBytes& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// The `{}` is the end-of-stream iterator. A name that cannot be opened gives an empty vector, so a
// missing file shows up as a mismatch with the expected bytes.
HierarchyBytes read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return HierarchyBytes(std::istreambuf_iterator<char>(in), {});
}

// Four called items of the Main Screen, each with subordinates, and a
// trailing part of a record.
HierarchyBytes four_with_subordinates() {
    // Under "2" lie item 3 at "2" itself, item 1 at "21" and item 4 at "211". Item 1 is also
    // called by "1", so one reference to it outlives the removal of that branch. "0x" and the
    // capital "B" test keys at the edges of the renumbering.
    return hierarchy_file({{"1", 1},
                           {"11", 2},
                           {"2", 3},
                           {"21", 1},
                           {"211", 4},
                           {"3", 0},
                           {"31", 2},
                           {"4", -1},
                           {"0x", 5},
                           {"B", 0}},
                          100);
}

TEST(HierarchyReplacement, GivesTheBytesOfThePassInMemory) {
    struct Case {
        const char* name;
        std::string key;
        RemovalScope scope;
    };
    const std::vector<Case> cases = {
        {"the second of four", "2", RemovalScope::node_and_subordinates},
        {"a leaf", "211", RemovalScope::node_and_subordinates},
        {"the subordinates of a node", "2", RemovalScope::subordinates_only},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const HierarchyBytes old_file = four_with_subordinates();
        write_file("DEMO.kvh", old_file);
        HierarchyBytes expected = old_file;
        // The pass in memory edits `expected` in place and also supplies the expected tally. It
        // has one function for each scope, where the file version takes the scope as an argument.
        const RemovalResult in_memory = c.scope == RemovalScope::node_and_subordinates
                                            ? remove_node(expected, c.key)
                                            : remove_subordinates(expected, c.key);
        Stream stream(StreamKind::hierarchy);
        ASSERT_TRUE(stream.open("DEMO.kvh", "r+b"));
        const TreeReplacement r = remove_from_hierarchy_file(stream, "DEMO.kvh", c.key, c.scope);
        EXPECT_TRUE(r.tree_replaced());
        EXPECT_EQ(read_file("DEMO.kvh"), expected);
        EXPECT_EQ(r.tally.deltas.entries(), in_memory.tally.deltas.entries());
        EXPECT_FALSE(std::filesystem::exists("DEMO.kvh.new"));
        // The stream is on the new file, in "r+b": reads see the new tree.
        ASSERT_TRUE(stream.is_open());
        EXPECT_FALSE(stream.appends());
        std::array<std::uint8_t, HierarchyRecord::size> first{};
        // Seeking first frees the check from where the reopened stream happens to stand.
        ASSERT_TRUE(stream.seek(0, SeekFrom::start));
        ASSERT_TRUE(stream.read(first));
        EXPECT_TRUE(std::equal(first.begin(), first.end(), expected.begin()));
    }
}

TEST(HierarchyReplacement, TheSecondOfFourRenumbersItsLaterSiblings) {
    ScratchFolder folder;
    write_file("DEMO.kvh", four_with_subordinates());
    Stream stream(StreamKind::hierarchy);
    ASSERT_TRUE(stream.open("DEMO.kvh", "r+b"));
    const TreeReplacement r =
        remove_from_hierarchy_file(stream, "DEMO.kvh", "2", RemovalScope::node_and_subordinates);
    // Ten slots stay ten, for removal empties slots without closing the gap. "2", "21" and "211"
    // become "0", "01" and "011": the first character is zeroed and the rest kept. Later siblings
    // move down by one with their subordinates: "3" to "2", "31" to "21", "4" to "3". "B" counts
    // among them and comes back as a small "a", while "0x" stays as it was.
    EXPECT_EQ(stored_keys(read_file("DEMO.kvh")),
              (std::vector<std::string>{"1", "11", "0", "01", "011", "2", "21", "3", "0x", "a"}));
    // The entries are the items called from the removed branch, in rising number: 1 from "21", 3
    // from "2", 4 from "211". Item 2 has none, because "11" and "31" both survive.
    EXPECT_EQ(r.tally.deltas.entries(), (std::vector<ReferenceDelta>{{1, -1}, {3, -1}, {4, -1}}));
}

TEST(HierarchyReplacement, AnAppendingStreamIsOpenedAgainToAppend) {
    ScratchFolder folder;
    write_file("DEMO.kvh", four_with_subordinates());
    Stream stream(StreamKind::hierarchy);
    // In an append mode writes go to the end of the file wherever the stream was positioned, so
    // losing the mode on reopening would change where later records land.
    ASSERT_TRUE(stream.open("DEMO.kvh", "a+b"));
    const TreeReplacement r =
        remove_from_hierarchy_file(stream, "DEMO.kvh", "3", RemovalScope::subordinates_only);
    EXPECT_TRUE(r.tree_replaced());
    EXPECT_TRUE(stream.appends());
}

TEST(HierarchyReplacement, NothingChangedLeavesTheFileAlone) {
    struct Case {
        const char* name;
        std::string key;
        RemovalScope scope;
        RemovalStatus status;
    };
    // The first case reports `removed` although there was nothing to take away, so that status
    // alone does not mean the file was replaced. "0" is the key of an emptied slot and gives
    // `not_a_node`, while "5" matches no record and gives `node_missing`.
    const std::vector<Case> cases = {
        {"no subordinates", "4", RemovalScope::subordinates_only, RemovalStatus::removed},
        {"a key the file lacks", "5", RemovalScope::node_and_subordinates,
         RemovalStatus::node_missing},
        {"an empty slot", "0", RemovalScope::node_and_subordinates, RemovalStatus::not_a_node},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        write_file("DEMO.kvh", four_with_subordinates());
        const auto before = std::filesystem::last_write_time("DEMO.kvh");
        Stream stream(StreamKind::hierarchy);
        ASSERT_TRUE(stream.open("DEMO.kvh", "r+b"));
        const TreeReplacement r = remove_from_hierarchy_file(stream, "DEMO.kvh", c.key, c.scope);
        EXPECT_EQ(r.removal, c.status);
        EXPECT_FALSE(r.fault);
        EXPECT_EQ(read_file("DEMO.kvh"), four_with_subordinates());
        // Writing the same tree again would also give equal bytes; the unchanged time shows that
        // no replacement took place.
        EXPECT_EQ(std::filesystem::last_write_time("DEMO.kvh"), before);
    }
}

TEST(HierarchyReplacement, AFaultOnTheWayLeavesTheOldFileWhole) {
    struct Case {
        const char* name;
        FileOp op;
        unsigned long nth;
        FileFault what;
        ReplacementStep failed;
    };
    const std::vector<Case> cases = {
        {"reading the file", FileOp::read, 1, FileFault::fail, ReplacementStep::read},
        {"creating the new file", FileOp::open, 1, FileFault::fail, ReplacementStep::write},
        {"writing it", FileOp::write, 1, FileFault::fail, ReplacementStep::write},
        {"a disk that fills up", FileOp::write, 1, FileFault::short_write, ReplacementStep::write},
        {"pushing it to the disk", FileOp::flush, 1, FileFault::fail, ReplacementStep::write},
        // The new file is closed only after its rename, and the rename is
        // an operation of the plan of its own.
        {"renaming it over the file", FileOp::rename, 1, FileFault::fail, ReplacementStep::replace},
        {"opening the new tree", FileOp::open, 2, FileFault::fail, ReplacementStep::reopen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const HierarchyBytes old_file = four_with_subordinates();
        write_file("DEMO.kvh", old_file);
        HierarchyBytes expected = old_file;
        (void)remove_node(expected, "2");
        Stream stream(StreamKind::hierarchy);
        ASSERT_TRUE(stream.open("DEMO.kvh", "r+b"));
        FaultInjection faults;
        ActiveFaults active(faults);
        // Armed after the stream was opened, so that open is not counted: open 1 creates the new
        // file and open 2 opens the replaced one. Arming the plan earlier would shift both cases.
        faults.files.arm({StreamKind::hierarchy, c.op}, c.nth, c.what);
        const TreeReplacement r = remove_from_hierarchy_file(stream, "DEMO.kvh", "2",
                                                             RemovalScope::node_and_subordinates);
        ASSERT_TRUE(r.fault);
        EXPECT_EQ(r.fault->step, c.failed);
        EXPECT_FALSE(std::filesystem::exists("DEMO.kvh.new"));
        // The rename divides the outcomes. Until it succeeds the old file must be intact and the
        // tally empty, since lowering counts for references still in the tree would leave them too
        // low. After it the new tree stands, even though a fault is reported.
        if (c.failed == ReplacementStep::reopen) {
            // The new tree is in place: its counts are to be lowered.
            EXPECT_TRUE(r.tree_replaced());
            EXPECT_EQ(read_file("DEMO.kvh"), expected);
        } else {
            EXPECT_FALSE(r.tree_replaced());
            EXPECT_EQ(read_file("DEMO.kvh"), old_file);
            EXPECT_TRUE(r.tally.deltas.empty());
        }
    }
}

TEST(HierarchyReplacement, TheFileKeepsTheCaseOfItsNameAndItsPermissions) {
    ScratchFolder folder;
    // The name on disk differs from the requested one in case alone. The permissions are set
    // explicitly, so that a new file created with wider defaults would be noticed.
    write_file("demo.KVH", four_with_subordinates());
    std::filesystem::permissions(
        "demo.KVH", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    Stream stream(StreamKind::hierarchy);
    ASSERT_TRUE(stream.open("DEMO.kvh", "r+b"));
    const TreeReplacement r =
        remove_from_hierarchy_file(stream, "DEMO.kvh", "1", RemovalScope::node_and_subordinates);
    EXPECT_TRUE(r.tree_replaced());
    // This needs a file system with case-sensitive names: a new tree left under the requested name
    // would be found here.
    EXPECT_FALSE(std::filesystem::exists("DEMO.kvh"));
    // The first slot held "1" before, so "0" shows that this is the new tree.
    EXPECT_EQ(stored_keys(read_file("demo.KVH"))[0], "0");
    EXPECT_EQ(std::filesystem::status("demo.KVH").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace vod
