/*
 * Runs whole-file writes and single replacements in a scratch folder and checks what is left on
 * disk: the contents of A.txt, its mode and the number of entries beside it. The fault cases first
 * write an old version, then arm one fault and write again, so the outcome shows how far the
 * second write got. The other tests drive a replacement by hand through write, sync and commit, or
 * compare the recorded calls with the expected order. File names are relative, so a scratch folder
 * has to exist before anything is written.
 */
#include "os/file_replacement.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os/faults.hpp"
#include "os/whole_file.hpp"
#include "scratch_folder.hpp"

namespace vod {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

Bytes bytes_of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string read_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Counts names starting with a dot too, since the iterator skips only "." and "..", so a leftover
// temporary raises the count.
long entries_here() {
    return std::distance(fs::directory_iterator("."), fs::directory_iterator());
}

unsigned mode_of(const std::string& name) {
    struct stat st {};
    // The mask drops the file type and keeps the permission, set-id and sticky bits; a failed stat
    // gives 0.
    return ::stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Every step of a whole-file write passes the fault plan: a fault at any of
// them leaves the old file whole and nothing beside it, but for the push of
// the folder, which comes after the rename.
TEST(FileReplacement, AFaultAtAnyStepLeavesTheOldFileAndNothingBeside) {
    struct Case {
        const char* name;
        FileOp op;
        // Which matching call fails, counted from 1: flush 1 is the push of the file, flush 2 that
        // of the folder.
        unsigned long nth;
        FileFault what;
        WriteStatus status;
        const char* left;
    };
    const std::vector<Case> cases = {
        {"making the new file", FileOp::open, 1, FileFault::fail, WriteStatus::cannot_create,
         "old"},
        {"writing it", FileOp::write, 1, FileFault::fail, WriteStatus::cannot_write, "old"},
        {"a disk that fills up", FileOp::write, 1, FileFault::short_write,
         WriteStatus::cannot_write, "old"},
        {"pushing it to the disk", FileOp::flush, 1, FileFault::fail, WriteStatus::cannot_write,
         "old"},
        {"renaming it over the file", FileOp::rename, 1, FileFault::fail,
         WriteStatus::cannot_replace, "old"},
        {"pushing the folder", FileOp::flush, 2, FileFault::fail, WriteStatus::cannot_replace,
         "the new contents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchFolder folder("replacement");
        // Written before the plan is active; otherwise the fault would strike this write and there
        // would be no old file to keep.
        ASSERT_EQ(write_whole_file("A.txt", bytes_of("old")), WriteStatus::written);
        FaultInjection faults;
        ActiveFaults active(faults);
        faults.files.arm({StreamKind::other, c.op}, c.nth, c.what);
        EXPECT_EQ(write_whole_file("A.txt", bytes_of("the new contents")), c.status);
        EXPECT_EQ(read_text("A.txt"), c.left);
        EXPECT_EQ(entries_here(), 1);
    }
}

TEST(FileReplacement, OneNotCommittedIsRolledBackWhenItGoes) {
    testing_support::ScratchFolder folder("replacement");
    ASSERT_EQ(write_whole_file("A.txt", bytes_of("old")), WriteStatus::written);
    {
        FileReplacement next("A.txt", StreamKind::other, 0644);
        ASSERT_TRUE(next.made());
        ASSERT_TRUE(next.write(bytes_of("new")));
        ASSERT_TRUE(next.sync());
        EXPECT_TRUE(fs::exists(next.path()));
        // A.txt and the uncommitted new version beside it.
        EXPECT_EQ(entries_here(), 2);
    }
    EXPECT_EQ(read_text("A.txt"), "old");
    EXPECT_EQ(entries_here(), 1);
}

TEST(FileReplacement, TheNewFileHasTheModeAskedForWhateverTheUmask) {
    testing_support::ScratchFolder folder("replacement");
    // This mask would cut 0640 down to 0600 at creation, so finding 0640 later proves the mode
    // does not depend on it.
    const mode_t saved = ::umask(077);
    {
        FileReplacement next("A.txt", StreamKind::other, 0640);
        ASSERT_TRUE(next.write(bytes_of("new")));
        EXPECT_EQ(next.commit(), ReplacementStatus::replaced);
    }
    ::umask(saved);
    EXPECT_EQ(mode_of("A.txt"), 0640u);
    EXPECT_EQ(replacement_mode("A.txt"), 0640u);
    EXPECT_EQ(replacement_mode("missing"), creation_mode());
    EXPECT_EQ(read_text("A.txt"), "new");
}

// The record of file changes hears of every call, in the order made: the
// power-cut test's own record comes from the system calls, this one from
// the program, and the two must tell one story.
TEST(FileReplacement, EveryCallIsRecorded) {
    testing_support::ScratchFolder folder("replacement");
    FaultInjection faults;
    ASSERT_TRUE(faults.record.configure("record"));
    {
        // The inner scope ends the recording before the record is read back, so it holds this one
        // write.
        ActiveFaults active(faults);
        ASSERT_EQ(write_whole_file("A.txt", bytes_of("new")), WriteStatus::written);
    }
    std::vector<std::string> verbs;
    std::istringstream lines(read_text("record"));
    // The verb is the text before the first tab; a line without a tab is kept whole.
    for (std::string line; std::getline(lines, line);)
        verbs.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(verbs, (std::vector<std::string>{"open", "write", "sync", "rename", "syncdir"}));
    EXPECT_EQ(read_text("A.txt"), "new");
}

}  // namespace
}  // namespace vod
