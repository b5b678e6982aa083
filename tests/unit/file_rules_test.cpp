// The rules every writer of the project keeps for the files it makes: a new
// file is created exclusively and a dangling link in its place is refused
// (the link's target is never made); an existing file reached through a
// link the author made is written through, and a replacement replaces the
// link's target, never the link; replacements get fresh random names. And
// the writer lock of an application: one holder at a time, kept across
// renames of the files, gone when its holder is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "context/hierarchy_replacement.hpp"
#include "hierarchy_files.hpp"
#include "os/application_lock.hpp"
#include "os/file_creation.hpp"
#include "os/file_replacement.hpp"
#include "os/files.hpp"
#include "os/streams.hpp"
#include "os/whole_file.hpp"
#include "scratch_folder.hpp"

namespace vod {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;

// A missing file reads as an empty string, not as an error, so comparing with the expected text
// also shows that the file is there.
std::string read_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Follows links and empties an existing file. The stream closes on return, so the text is in the
// file for whatever opens it next.
void write_text(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

bool is_link(const std::string& name) {
    std::error_code ec;
    // symlink_status looks at the name itself and does not follow it, so a dangling link still
    // counts as a link. With the error code a missing name gives false instead of throwing.
    return fs::is_symlink(fs::symlink_status(name, ec));
}

// Every way a program writes a file, each writing "new" into `name`.
struct Writer {
    // Shown by SCOPED_TRACE, to tell which writer a failure belongs to.
    const char* what;
    std::function<bool(const std::string&)> write;
};

const std::vector<Writer>& writers() {
    static const std::vector<Writer> all{
        {"a stream in a+b",
         [](const std::string& name) {
             Stream s(StreamKind::item);
             const std::string text = "new";
             return s.open(name, "a+b").has_value() && s.truncate(0).has_value() &&
                    s.write(
                         std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
                        .has_value() &&
                    s.sync_data().has_value();
         }},
        {"a whole file",
         [](const std::string& name) {
             return write_whole_file(name, std::vector<std::uint8_t>{'n', 'e', 'w'}) ==
                    WriteStatus::written;
         }},
        {"a copy",
         [](const std::string& name) {
             write_text("source.txt", "new");
             return copy_file("source.txt", name);
         }},
    };
    return all;
}

TEST(FileRules, ADanglingLinkIsRefusedByEveryWriter) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.what);
        // A folder for each writer: the links and files made for one must not be there for the
        // next, where create_symlink would throw on a name already taken.
        ScratchFolder folder("file-rules");
        // The folder of the link's target exists, so an ordinary creating open would succeed
        // through the link. The refusal therefore comes from the rule and not from a missing path.
        fs::create_directory("outside");
        fs::create_symlink("outside/planted", "DEMO.kvs");
        EXPECT_FALSE(w.write("DEMO.kvs"));
        EXPECT_FALSE(fs::exists("outside/planted"));
        // The link must not be swapped for a regular file either.
        EXPECT_TRUE(is_link("DEMO.kvs"));
    }
    ScratchFolder folder("file-rules");
    // create_empty_file writes no text, so it does not fit the table of writers and is tried
    // apart.
    fs::create_symlink("planted", "EMPTY.kvh");
    EXPECT_FALSE(create_empty_file("EMPTY.kvh"));
    EXPECT_FALSE(fs::exists("planted"));
}

TEST(FileRules, ALinkToAnExistingFileIsWrittenThroughAndStaysALink) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.what);
        ScratchFolder folder("file-rules");
        fs::create_directory("shared");
        write_text("shared/DEMO.kvv", "old");
        fs::create_symlink("shared/DEMO.kvv", "DEMO.kvv");
        EXPECT_TRUE(w.write("DEMO.kvv"));
        EXPECT_EQ(read_text("shared/DEMO.kvv"), "new");
        // A rename onto the link's own name would leave the right text but a regular file here.
        EXPECT_TRUE(is_link("DEMO.kvv"));
        // Nothing is left beside the target or the link.
        EXPECT_EQ(std::distance(fs::directory_iterator("shared"), fs::directory_iterator()), 1);
    }
}

TEST(FileRules, AMissingFileIsCreatedAndNothingElse) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.what);
        ScratchFolder folder("file-rules");
        EXPECT_TRUE(w.write("NEW.kvv"));
        EXPECT_EQ(read_text("NEW.kvv"), "new");
        EXPECT_FALSE(is_link("NEW.kvv"));
    }
}

TEST(FileRules, TheHierarchyReplacementReplacesTheLinksTargetUnderAFreshName) {
    ScratchFolder folder("file-rules");
    fs::create_directory("shared");
    const auto before = testing_support::hierarchy_file({{"1", 1}, {"11", 2}, {"2", 3}}, 0);
    {
        std::ofstream out("shared/DEMO.kvh", std::ios::binary);
        out.write(reinterpret_cast<const char*>(before.data()), static_cast<long>(before.size()));
    }
    fs::create_symlink("shared/DEMO.kvh", "DEMO.kvh");
    // The old fixed name of the new version, planted as a link to a victim.
    write_text("victim", "precious");
    fs::create_symlink("victim", "DEMO.kvh.new");
    fs::create_symlink("victim", "shared/DEMO.kvh.new");
    Stream stream(StreamKind::hierarchy);
    ASSERT_TRUE(stream.open("DEMO.kvh", "r+b"));
    const TreeReplacement r =
        remove_from_hierarchy_file(stream, "DEMO.kvh", "1", RemovalScope::node_and_subordinates);
    ASSERT_TRUE(r.tree_replaced());
    EXPECT_FALSE(r.fault);
    EXPECT_EQ(read_text("victim"), "precious");
    EXPECT_TRUE(is_link("DEMO.kvh"));
    EXPECT_TRUE(is_link("DEMO.kvh.new"));
    EXPECT_NE(read_text("shared/DEMO.kvh"), std::string(before.begin(), before.end()));
    EXPECT_EQ(std::distance(fs::directory_iterator("shared"), fs::directory_iterator()), 2);
}

TEST(FileRules, ReplacementNamesAreFreshEachTime) {
    ScratchFolder folder("file-rules");
    const FileReplacement a("DEMO.kvh", StreamKind::hierarchy, 0644);
    const FileReplacement b("DEMO.kvh", StreamKind::hierarchy, 0644);
    ASSERT_TRUE(a.made());
    ASSERT_TRUE(b.made());
    EXPECT_NE(a.name(), b.name());
    EXPECT_TRUE(a.name().starts_with(".DEMO.kvh.new-"));
}

// --- the writer lock -----------------------------------------------------------

LockStatus take(ApplicationLock& lock, const std::string& folder, const char* id,
                LockHolder as = LockHolder::designer) {
    return lock.take(folder, id, as).status;
}

TEST(ApplicationLock, OneHolderAtATimeWhateverTheCaseOfTheId) {
    ScratchFolder folder("app-lock");
    ApplicationLock first;
    ApplicationLock second;
    ASSERT_EQ(take(first, "", "demo"), LockStatus::held);
    EXPECT_EQ(take(second, "", "DEMO"), LockStatus::in_use);
    EXPECT_EQ(take(second, "", "OTHER"), LockStatus::held);
    first.release();
    EXPECT_EQ(take(second, "", "Demo"), LockStatus::held);
    EXPECT_EQ(lock_file_name("dir/", "demo"), "dir/DEMO.kvl");
}

TEST(ApplicationLock, HoldsAcrossRenamesOfTheApplicationsFiles) {
    ScratchFolder folder("app-lock");
    write_text("DEMO.kvh", "old");
    ApplicationLock holder;
    ASSERT_EQ(take(holder, "", "DEMO"), LockStatus::held);
    ASSERT_EQ(write_whole_file("DEMO.kvh", std::vector<std::uint8_t>{'n'}), WriteStatus::written);
    fs::rename("DEMO.kvh", "DEMO.old");
    ApplicationLock other;
    EXPECT_EQ(take(other, "", "DEMO"), LockStatus::in_use);
}

TEST(ApplicationLock, GoesWithAHolderThatIsKilled) {
    ScratchFolder folder("app-lock");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ApplicationLock held;
        const char answer = take(held, "", "DEMO") == LockStatus::held ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    ApplicationLock mine;
    EXPECT_EQ(take(mine, "", "DEMO"), LockStatus::in_use);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(take(mine, "", "DEMO"), LockStatus::held);
    ::close(ready[0]);
    ::close(ready[1]);
}

// Anything but a regular file at the lock's name is refused and left alone,
// with the reason.
TEST(ApplicationLock, TheLockFileIsARegularFileNeverReachedThroughALink) {
    ScratchFolder folder("app-lock");
    write_text("target", "");
    fs::create_symlink("elsewhere", "DANGLING.kvl");
    fs::create_symlink("target", "LINKED.kvl");
    fs::create_directory("FOLDER.kvl");
    ASSERT_EQ(::mkfifo("FIFO.kvl", 0600), 0);
    const struct {
        const char* id;
        const char* reason;
    } cases[] = {
        {"DANGLING", "a symbolic link, which is never followed"},
        {"LINKED", "a symbolic link, which is never followed"},
        {"FOLDER", "not a regular file"},
        {"FIFO", "not a regular file"},
    };
    for (const auto& c : cases) {
        ApplicationLock lock;
        const LockOutcome outcome = lock.take("", c.id, LockHolder::kvtool);
        EXPECT_EQ(outcome.status, LockStatus::cannot_lock) << c.id;
        EXPECT_EQ(lock_refusal_reason(outcome), c.reason) << c.id;
        EXPECT_EQ(outcome.file, std::string(c.id) + ".kvl");
        EXPECT_FALSE(lock.held());
    }
    EXPECT_FALSE(fs::exists("elsewhere"));
    EXPECT_TRUE(fs::is_directory("FOLDER.kvl"));
    EXPECT_TRUE(fs::is_fifo("FIFO.kvl"));
    EXPECT_EQ(read_text("target"), "");
}

// The one who tries is told who holds the lock.
TEST(ApplicationLock, TellsWhoHoldsIt) {
    ScratchFolder folder("app-lock");
    for (const LockHolder holder : {LockHolder::designer, LockHolder::kvtool}) {
        ApplicationLock first;
        ApplicationLock second;
        ASSERT_EQ(take(first, "", "DEMO", holder), LockStatus::held);
        const LockOutcome outcome = second.take("", "DEMO", LockHolder::designer);
        EXPECT_EQ(outcome.status, LockStatus::in_use);
        EXPECT_EQ(outcome.holder, holder);
    }
}

// The lock file goes with its holder, but only the file it locked: one put
// at the name since is left.
TEST(ApplicationLock, TheHolderRemovesItsLockFileWhenItLeaves) {
    ScratchFolder folder("app-lock");
    {
        ApplicationLock lock;
        ASSERT_EQ(take(lock, "", "DEMO"), LockStatus::held);
        EXPECT_TRUE(fs::is_regular_file("DEMO.kvl"));
    }
    EXPECT_FALSE(fs::exists("DEMO.kvl"));
    ApplicationLock lock;
    ASSERT_EQ(take(lock, "", "DEMO"), LockStatus::held);
    fs::rename("DEMO.kvl", "moved");
    write_text("DEMO.kvl", "someone else's");
    lock.release();
    EXPECT_EQ(read_text("DEMO.kvl"), "someone else's");
}

// Removing the lock file while it is held lets no second writer in.
TEST(ApplicationLock, ARemovedLockFileLetsNoSecondWriterIn) {
    ScratchFolder folder("app-lock");
    ApplicationLock first;
    ASSERT_EQ(take(first, "", "DEMO"), LockStatus::held);
    fs::remove("DEMO.kvl");
    ApplicationLock second;
    EXPECT_EQ(take(second, "", "DEMO"), LockStatus::in_use);
    first.release();
    EXPECT_EQ(take(second, "", "DEMO"), LockStatus::held);
}

// Taking the lock held already keeps it: no moment in which another could
// take it.
TEST(ApplicationLock, TakingTheSameLockAgainKeepsIt) {
    ScratchFolder folder("app-lock");
    ApplicationLock lock;
    ASSERT_EQ(take(lock, "", "DEMO"), LockStatus::held);
    struct stat before {};
    ASSERT_EQ(::stat("DEMO.kvl", &before), 0);
    ASSERT_EQ(take(lock, "", "demo"), LockStatus::held);
    struct stat after {};
    ASSERT_EQ(::stat("DEMO.kvl", &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

// Two folders whose files are links to one pair are one application,
// whichever name each gives it; and a link to a folder is that folder.
TEST(ApplicationLock, TheLockFollowsTheFilesThroughLinks) {
    ScratchFolder folder("app-lock");
    fs::create_directories("b");
    fs::create_directories("a");
    write_text("b/DEMO.kvv", "items");
    write_text("b/DEMO.kvh", "hierarchy");
    fs::create_symlink("../b/DEMO.kvv", "a/DEMO.kvv");
    fs::create_symlink("../b/DEMO.kvh", "a/DEMO.kvh");
    fs::create_symlink("../b/DEMO.kvh", "a/OTHER.kvh");
    fs::create_directory_symlink("b", "c");
    ApplicationLock designer_in_b;
    ASSERT_EQ(take(designer_in_b, "b/", "DEMO"), LockStatus::held);
    for (const auto& [where, id] :
         {std::pair{"a/", "DEMO"}, std::pair{"a/", "other"}, std::pair{"c/", "DEMO"}}) {
        ApplicationLock other;
        EXPECT_EQ(take(other, where, id, LockHolder::kvtool), LockStatus::in_use) << where << id;
    }
    designer_in_b.release();
    ApplicationLock in_a;
    ASSERT_EQ(take(in_a, "a/", "DEMO"), LockStatus::held);
    ApplicationLock in_b;
    EXPECT_EQ(take(in_b, "b/", "demo"), LockStatus::in_use);
}

}  // namespace
}  // namespace vod
