// Changing several files of a folder together, and settling what a killed
// writer left: the intent record's steps taken, a planted record refused, a
// live writer's files left alone, killed runs' temporaries removed.
#include "os/file_set_change.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "context/application_change.hpp"
#include "os/exclusive_temporary.hpp"
#include "os/file_creation.hpp"
#include "os/file_replacement.hpp"
#include "player/played_application.hpp"
#include "scratch_folder.hpp"

namespace vod {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;

void write_text(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

std::string text_of(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

int hidden_files() {
    int n = 0;
    for (const auto& e : fs::directory_iterator("."))
        if (e.path().filename().string().starts_with(".")) ++n;
    return n;
}

// What a writer killed after its record was in place leaves behind.
void leave_record(const std::string& record_text) {
    write_text("DEMO.kvv", "old items");
    write_text("DEMO.kvh", "old hierarchy");
    write_text(".DEMO.kvv.new-aaaaaa", "new items");
    write_text(".DEMO.kvh.new-bbbbbb", "new hierarchy");
    write_text("DEMO.kv-change", record_text);
}

const std::string whole_record =
    "vod-file-set 1\n"
    "rename .DEMO.kvh.new-bbbbbb DEMO.kvh\n"
    "rename .DEMO.kvv.new-aaaaaa DEMO.kvv\n"
    "remove DEMO.kvh.bak\n"
    "end\n";

TEST(FileSetChange, ChangesEveryFileAndLeavesNothingBehind) {
    ScratchFolder folder;
    write_text("DEMO.kvv", "old items");
    write_text("DEMO.kvh.bak", "an older copy");
    const FileSetEntry entries[] = {
        {"DEMO.kvv", StreamKind::item, bytes_of("new items"), std::nullopt},
        {"DEMO.kvh", StreamKind::hierarchy, bytes_of("new hierarchy"), std::nullopt},
        {"DEMO.kvh.bak", StreamKind::other, std::nullopt, std::nullopt},
    };
    const FileSetResult result = change_files_together("", "DEMO.kv-change", entries);
    EXPECT_EQ(result.status, FileSetStatus::changed);
    EXPECT_EQ(text_of("DEMO.kvv"), "new items");
    EXPECT_EQ(text_of("DEMO.kvh"), "new hierarchy");
    EXPECT_FALSE(fs::exists("DEMO.kvh.bak"));
    EXPECT_FALSE(fs::exists("DEMO.kv-change"));
    EXPECT_EQ(hidden_files(), 0);
}

TEST(FileSetChange, ALinkInThePlaceOfOneFileChangesNone) {
    ScratchFolder folder;
    write_text("DEMO.kvv", "old items");
    fs::create_symlink("elsewhere", "DEMO.kvh");  // dangling
    const FileSetEntry entries[] = {
        {"DEMO.kvv", StreamKind::item, bytes_of("new items"), std::nullopt},
        {"DEMO.kvh", StreamKind::hierarchy, bytes_of("new hierarchy"), std::nullopt},
    };
    const FileSetResult result = change_files_together("", "DEMO.kv-change", entries);
    EXPECT_EQ(result.status, FileSetStatus::not_regular);
    EXPECT_EQ(result.file, "DEMO.kvh");
    EXPECT_EQ(text_of("DEMO.kvv"), "old items");
    EXPECT_FALSE(fs::exists("elsewhere"));
    EXPECT_EQ(hidden_files(), 0);
}

// A link the author made to an existing file is written through: its
// target, in another folder, is replaced, and the link stays a link.
TEST(FileSetChange, ALinkToAnExistingFileReplacesItsTarget) {
    ScratchFolder folder;
    fs::create_directory("shared");
    write_text("shared/real.kvv", "old items");
    fs::create_symlink("shared/real.kvv", "DEMO.kvv");
    write_text("DEMO.kvh", "old hierarchy");
    const FileSetEntry entries[] = {
        {"DEMO.kvv", StreamKind::item, bytes_of("new items"), std::nullopt},
        {"DEMO.kvh", StreamKind::hierarchy, bytes_of("new hierarchy"), std::nullopt},
    };
    const FileSetResult result = change_files_together("", "DEMO.kv-change", entries);
    EXPECT_EQ(result.status, FileSetStatus::changed);
    EXPECT_TRUE(fs::is_symlink("DEMO.kvv"));
    EXPECT_EQ(fs::read_symlink("DEMO.kvv"), "shared/real.kvv");
    EXPECT_EQ(text_of("shared/real.kvv"), "new items");
    EXPECT_EQ(text_of("DEMO.kvh"), "new hierarchy");
    EXPECT_EQ(hidden_files(), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator("shared"), fs::directory_iterator()), 1);
}

// A record left by a writer killed in a change through a link: the
// temporary beside the link's target is renamed over the target.
TEST(FileSetChange, SettlingFollowsALinkToTheTemporaryBesideItsTarget) {
    ScratchFolder folder;
    fs::create_directory("shared");
    write_text("shared/real.kvv", "old items");
    fs::create_symlink("shared/real.kvv", "DEMO.kvv");
    write_text("shared/.real.kvv.new-aaaaaa", "new items");
    write_text("shared/.real.kvv.new-zzzzzz", "a killed run's temporary");
    write_text("DEMO.kvh", "old hierarchy");
    write_text(".DEMO.kvh.new-bbbbbb", "new hierarchy");
    write_text("DEMO.kv-change",
               "vod-file-set 1\n"
               "rename .real.kvv.new-aaaaaa DEMO.kvv\n"
               "rename .DEMO.kvh.new-bbbbbb DEMO.kvh\n"
               "end\n");
    const SettleResult settled = settle_application("", "DEMO");
    EXPECT_EQ(settled.outcome, SettleOutcome::completed);
    EXPECT_EQ(settled.temporaries_removed, 1);
    EXPECT_TRUE(fs::is_symlink("DEMO.kvv"));
    EXPECT_EQ(text_of("shared/real.kvv"), "new items");
    EXPECT_EQ(text_of("DEMO.kvh"), "new hierarchy");
    EXPECT_EQ(hidden_files(), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator("shared"), fs::directory_iterator()), 1);
}

TEST(FileSetChange, SettlingTakesTheStepsAKilledWriterLeft) {
    ScratchFolder folder;
    leave_record(whole_record);
    write_text("DEMO.kvh.bak", "a copy");
    write_text(".DEMO.kvv.bak.new-cccccc", "a killed run's temporary");
    const SettleResult settled = settle_application("", "demo");  // any case
    EXPECT_EQ(settled.outcome, SettleOutcome::completed);
    EXPECT_EQ(settled.temporaries_removed, 1);
    EXPECT_EQ(text_of("DEMO.kvv"), "new items");
    EXPECT_EQ(text_of("DEMO.kvh"), "new hierarchy");
    EXPECT_FALSE(fs::exists("DEMO.kvh.bak"));
    EXPECT_FALSE(fs::exists("DEMO.kv-change"));
    EXPECT_EQ(hidden_files(), 0);
    // Settled again, there is nothing to do.
    EXPECT_EQ(settle_application("", "DEMO").outcome, SettleOutcome::nothing);
}

TEST(FileSetChange, ARecordThatIsNotWholeOrNamesOtherFilesTakesNoStep) {
    const char* planted[] = {
        "vod-file-set 1\nrename .DEMO.kvv.new-aaaaaa DEMO.kvv\n",  // no end
        "vod-file-set 1\nremove notes.txt\nend\n",
        "vod-file-set 1\nremove ../DEMO.kvv\nend\n",
        "vod-file-set 1\nrename .DEMO.kvv.new-aaaaaa DEMO.kvh\nend\n",
        "vod-file-set 1\nrename .DEMO.kvv.new-aaaaaa /etc/DEMO.kvv\nend\n",
        "vod-file-set 2\nend\n",
        // Only the .bak copies are ever removed.
        "vod-file-set 1\nremove DEMO.kvv\nend\n",
        "vod-file-set 1\nremove demo.KVH\nend\n",
        // Bytes after the end line.
        "vod-file-set 1\nrename .DEMO.kvv.new-aaaaaa DEMO.kvv\nend\nremove DEMO.kvh.bak\n",
        "vod-file-set 1\nend\n\n",
    };
    for (const char* text : planted) {
        SCOPED_TRACE(text);
        ScratchFolder folder;
        leave_record(text);
        write_text("notes.txt", "mine");
        EXPECT_EQ(settle_application("", "DEMO").outcome, SettleOutcome::damaged);
        EXPECT_EQ(text_of("DEMO.kvv"), "old items");
        EXPECT_EQ(text_of("DEMO.kvh"), "old hierarchy");
        EXPECT_EQ(text_of("notes.txt"), "mine");
    }
}

TEST(FileSetChange, ALiveWritersRecordAndTemporariesAreLeftAlone) {
    ScratchFolder folder;
    leave_record(whole_record);
    const int record = ::open("DEMO.kv-change", O_RDONLY);
    ASSERT_EQ(::flock(record, LOCK_EX), 0);
    EXPECT_EQ(settle_application("", "DEMO").outcome, SettleOutcome::busy);
    EXPECT_EQ(text_of("DEMO.kvv"), "old items");
    EXPECT_TRUE(fs::exists(".DEMO.kvv.new-aaaaaa"));
    ::close(record);

    // A writer before its record: its temporary is locked and stays.
    fs::remove("DEMO.kv-change");
    ExclusiveTemporary live = create_exclusive_temporary("", "DEMO.kvh.bak", 0600);
    ASSERT_TRUE(live.fd.valid());
    const SettleResult settled = settle_application("", "DEMO");
    EXPECT_EQ(settled.outcome, SettleOutcome::nothing);
    EXPECT_EQ(settled.temporaries_removed, 2);  // the two a killed run left
    EXPECT_TRUE(fs::exists(live.name));
    live.fd.reset();
}

// Every program's own new versions (os/file_replacement.hpp) share the
// names of these temporaries: held until renamed, they are left alone by a
// settling in another program; once let go, they are a killed writer's.
TEST(FileSetChange, AReplacementHeldUntilItsRenameIsLeftAlone) {
    ScratchFolder folder;
    std::string name;
    {
        FileReplacement next("DEMO.kvh", StreamKind::hierarchy, 0644);
        ASSERT_TRUE(next.made());
        name = next.name();
        EXPECT_TRUE(name.starts_with(".DEMO.kvh.new-"));
        EXPECT_EQ(settle_application("", "DEMO").temporaries_removed, 0);
        EXPECT_TRUE(fs::exists(name));
        next.hand_over();  // let go without its rename, as a killed writer does
    }
    EXPECT_EQ(settle_application("", "DEMO").temporaries_removed, 1);
    EXPECT_FALSE(fs::exists(name));
}

TEST(FileSetChange, TemporaryNamesCannotBePlanted) {
    ScratchFolder folder;
    const ExclusiveTemporary t = create_exclusive_temporary("", "DEMO.kvv", 0600);
    ASSERT_TRUE(t.fd.valid());
    EXPECT_TRUE(is_temporary_name_of(t.name, "DEMO.kvv"));
    EXPECT_TRUE(is_temporary_name_of(t.name, "demo.KVV"));
    EXPECT_FALSE(is_temporary_name_of(t.name, "DEMO.kvh"));
    EXPECT_FALSE(is_temporary_name_of(".DEMO.kvv.new-abc/ef", "DEMO.kvv"));
}

// A reader reads through a leftover change, as its record says, and leaves
// it for a writer: the record and its temporaries stay.
TEST(FileSetReading, AReaderReadsTheNewVersionAndWritesNothing) {
    ScratchFolder folder;
    leave_record(whole_record);
    write_text("DEMO.kvh.bak", "a copy");
    const ApplicationPair pair = read_application_pair("", "demo");
    EXPECT_EQ(pair.change, LeftChange::pending);
    EXPECT_EQ(std::string(pair.items.bytes.begin(), pair.items.bytes.end()), "new items");
    EXPECT_EQ(std::string(pair.hierarchy.bytes.begin(), pair.hierarchy.bytes.end()),
              "new hierarchy");
    EXPECT_EQ(text_of("DEMO.kvv"), "old items");
    EXPECT_TRUE(fs::exists("DEMO.kv-change"));
    EXPECT_TRUE(fs::exists(".DEMO.kvv.new-aaaaaa"));
    EXPECT_TRUE(fs::exists("DEMO.kvh.bak"));

    // Half the steps taken: the renamed file and the temporary still there.
    fs::rename(".DEMO.kvh.new-bbbbbb", "DEMO.kvh");
    const ApplicationPair half = read_application_pair("", "DEMO");
    EXPECT_EQ(std::string(half.items.bytes.begin(), half.items.bytes.end()), "new items");
    EXPECT_EQ(std::string(half.hierarchy.bytes.begin(), half.hierarchy.bytes.end()),
              "new hierarchy");

    // The player is a reader too.
    (void)load_played_application("DEMO");
    EXPECT_EQ(text_of("DEMO.kvv"), "old items");
    EXPECT_TRUE(fs::exists("DEMO.kv-change"));
}

TEST(FileSetReading, ARecordThatIsNoRecordIsPassedOver) {
    ScratchFolder folder;
    leave_record("vod-file-set 1\nrename .DEMO.kvv.new-aaaaaa DEMO.kvv\nend\nmore\n");
    const ApplicationPair pair = read_application_pair("", "DEMO");
    EXPECT_EQ(pair.change, LeftChange::damaged);
    EXPECT_EQ(std::string(pair.items.bytes.begin(), pair.items.bytes.end()), "old items");
    EXPECT_TRUE(fs::exists("DEMO.kv-change"));
}

// Whatever a writer does while the pair is read, both files come back in one
// version.
TEST(FileSetReading, APairReadBesideAWriterIsNeverMixed) {
    ScratchFolder folder;
    write_text("DEMO.kvv", "items 0");
    write_text("DEMO.kvh", "hierarchy 0");
    std::atomic<bool> stop = false;
    std::atomic<int> changes = 0;
    std::thread writer([&] {
        for (int n = 1; !stop; ++n) {
            const std::string v = std::to_string(n);
            const FileSetEntry entries[] = {
                {"DEMO.kvv", StreamKind::item, bytes_of("items " + v), std::nullopt},
                {"DEMO.kvh", StreamKind::hierarchy, bytes_of("hierarchy " + v), std::nullopt},
            };
            if (change_files_together("", "DEMO.kv-change", entries).status ==
                FileSetStatus::changed)
                ++changes;
        }
    });
    int mixed = 0;
    int moving = 0;
    for (int i = 0; i < 3000 || changes < 50; ++i) {
        const ApplicationPair pair = read_application_pair("", "DEMO");
        if (pair.change == LeftChange::moving) {
            ++moving;
            continue;
        }
        const std::string items(pair.items.bytes.begin(), pair.items.bytes.end());
        const std::string hierarchy(pair.hierarchy.bytes.begin(), pair.hierarchy.bytes.end());
        if (items.size() < 6 || hierarchy.size() < 10 || items.substr(6) != hierarchy.substr(10)) {
            ++mixed;
            ADD_FAILURE() << "read \"" << items << "\" with \"" << hierarchy << "\"";
        }
    }
    stop = true;
    writer.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_GT(changes, 0);
    // A reading that could not settle says so; it is rare, never the rule.
    EXPECT_LT(moving, 300);
}

}  // namespace
}  // namespace vod
