// The rules every writer of the project keeps for the files it makes: a new
// file is created exclusively and a dangling link in its place is refused
// (the link's target is never made); an existing file reached through a
// link the author made is written through, and a replacement replaces the
// link's target, never the link; replacements get fresh random names. And
// the writer lock of an application: one holder at a time, kept across
// renames of the files, gone when its holder is killed.
#include <gtest/gtest.h>
#include <signal.h>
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

std::string read_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_text(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

bool is_link(const std::string& name) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(name, ec));
}

// Every way a program writes a file, each writing "new" into `name`.
struct Writer {
    const char* what;
    std::function<bool(const std::string&)> write;
};

const std::vector<Writer>& writers() {
    static const std::vector<Writer> all{
        {"a stream in a+b",
         [](const std::string& name) {
             Stream s(StreamKind::item);
             const std::string text = "new";
             return s.open(name, "a+b") == FileStatus::ok && s.truncate(0) == FileStatus::ok &&
                    s.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()),
                                      text.size())) == FileStatus::ok &&
                    s.sync_data() == FileStatus::ok;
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
        ScratchFolder folder("file-rules");
        fs::create_directory("outside");
        fs::create_symlink("outside/planted", "DEMO.kvs");
        EXPECT_FALSE(w.write("DEMO.kvs"));
        EXPECT_FALSE(fs::exists("outside/planted"));
        EXPECT_TRUE(is_link("DEMO.kvs"));
    }
    ScratchFolder folder("file-rules");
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
    ASSERT_EQ(stream.open("DEMO.kvh", "r+b"), FileStatus::ok);
    const TreeReplacement r =
        remove_from_hierarchy_file(stream, "DEMO.kvh", "1", RemovalScope::node_and_subordinates);
    ASSERT_TRUE(r.tree_replaced());
    EXPECT_EQ(r.failed, ReplacementStep::none);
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

TEST(ApplicationLock, OneHolderAtATimeWhateverTheCaseOfTheId) {
    ScratchFolder folder("app-lock");
    ApplicationLock first;
    ApplicationLock second;
    ASSERT_EQ(first.take("", "demo"), LockStatus::held);
    EXPECT_EQ(second.take("", "DEMO"), LockStatus::in_use);
    EXPECT_EQ(second.take("", "OTHER"), LockStatus::held);
    first.release();
    EXPECT_EQ(second.take("", "Demo"), LockStatus::held);
    EXPECT_EQ(lock_file_name("dir/", "demo"), "dir/DEMO.kvl");
}

TEST(ApplicationLock, HoldsAcrossRenamesOfTheApplicationsFiles) {
    ScratchFolder folder("app-lock");
    write_text("DEMO.kvh", "old");
    ApplicationLock holder;
    ASSERT_EQ(holder.take("", "DEMO"), LockStatus::held);
    ASSERT_EQ(write_whole_file("DEMO.kvh", std::vector<std::uint8_t>{'n'}), WriteStatus::written);
    fs::rename("DEMO.kvh", "DEMO.old");
    ApplicationLock other;
    EXPECT_EQ(other.take("", "DEMO"), LockStatus::in_use);
}

TEST(ApplicationLock, GoesWithAHolderThatIsKilled) {
    ScratchFolder folder("app-lock");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ApplicationLock held;
        const char answer = held.take("", "DEMO") == LockStatus::held ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    ApplicationLock mine;
    EXPECT_EQ(mine.take("", "DEMO"), LockStatus::in_use);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(mine.take("", "DEMO"), LockStatus::held);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(ApplicationLock, TheLockFileIsNeverALink) {
    ScratchFolder folder("app-lock");
    fs::create_symlink("elsewhere", "DEMO.kvl");
    ApplicationLock lock;
    EXPECT_EQ(lock.take("", "DEMO"), LockStatus::cannot_lock);
    EXPECT_FALSE(fs::exists("elsewhere"));
    write_text("target", "");
    fs::create_symlink("target", "LINKED.kvl");
    EXPECT_EQ(lock.take("", "LINKED"), LockStatus::cannot_lock);
}

}  // namespace
}  // namespace vod
