/*
 * Builds replacement folders on a real file system and compares what is on disk afterwards with an
 * expected set of paths. The paths are relative and here() lists the working directory, so a
 * ScratchFolder is declared first and the exact comparisons count on starting from an empty
 * directory. New content is written under folder() and put in place by commit(). Inner blocks end
 * the replacement's life before the tree is listed, so a temporary left behind by commit() or by
 * the destructor would show up as one entry too many.
 */
#include "os/folder_replacement.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "scratch_folder.hpp"

namespace vod {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) {
    // A bare name such as "file" has an empty parent, and there is then no directory to create.
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path());
    // The stream is a temporary, so the text is flushed and the file closed by the end of this
    // statement, before a test looks at it.
    std::ofstream(path) << text;
}

// Folders are listed as well as files. The iterator does not enter linked directories by default,
// so a link counts as one entry and its target's content is not repeated under it.
std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.insert(e.path().lexically_relative(folder).generic_string());
    return names;
}

std::set<std::string> here() {
    return entries(".");
}

TEST(FolderReplacement, TakesThePlaceOfTheOldFolderWhole) {
    testing_support::ScratchFolder scratch;
    write("site/old.txt", "old");
    write("site/files/0.js", "old");
    {
        FolderReplacement next("site", StreamKind::other);
        ASSERT_TRUE(next.made());
        // The name is appended without a separator, so folder() has to end in one. Otherwise the
        // file would land beside the temporary folder and not in it.
        write(next.folder() + "index.html", "new");
        write(next.folder() + "files/1.js", "new");
        // Until the commit the old folder stands as it was.
        EXPECT_TRUE(fs::exists("site/old.txt"));
        EXPECT_EQ(next.commit(), FolderReplaceStatus::replaced);
    }
    // Neither old.txt nor files/0.js may survive: the old tree is replaced, not merged, even where
    // both trees have a files/ folder.
    EXPECT_EQ(here(),
              (std::set<std::string>{"site", "site/index.html", "site/files", "site/files/1.js"}));
}

TEST(FolderReplacement, MakesANewFolderAndLeavesNothingWhenNotCommitted) {
    testing_support::ScratchFolder scratch;
    {
        FolderReplacement next("sub/site/", StreamKind::other);
        ASSERT_FALSE(next.made());  // no folder sub/ to make it in
    }
    fs::create_directory("sub");
    {
        FolderReplacement next("sub/site/", StreamKind::other);
        ASSERT_TRUE(next.made());
        write(next.folder() + "a", "a");
        EXPECT_EQ(next.commit(), FolderReplaceStatus::replaced);
    }
    EXPECT_EQ(here(), (std::set<std::string>{"sub", "sub/site", "sub/site/a"}));
    {
        // The same target without its trailing slash. Its content "b" is dropped when the object
        // goes out of scope without a commit, and the committed "a" stays.
        FolderReplacement given_up("sub/site", StreamKind::other);
        write(given_up.folder() + "b", "b");
    }
    EXPECT_EQ(here(), (std::set<std::string>{"sub", "sub/site", "sub/site/a"}));
}

TEST(FolderReplacement, RefusesWhatIsNoFolderAndNeverFollowsALink) {
    testing_support::ScratchFolder scratch;
    write("file", "mine");
    fs::create_directory("real");
    fs::create_directory_symlink("real", "link");
    for (const char* target : {"file", "link"}) {
        FolderReplacement next(target, StreamKind::other);
        // The temporary can be made whatever the target is, so the refusal comes from commit().
        ASSERT_TRUE(next.made());
        EXPECT_EQ(next.commit(), FolderReplaceStatus::cannot_replace) << target;
    }
    EXPECT_EQ(here(), (std::set<std::string>{"file", "real", "link"}));
    EXPECT_TRUE(fs::is_symlink("link"));
}

// What a killed run left beside the target goes, unless a live writer
// holds it; names that only look alike, and links, stay.
TEST(FolderReplacement, RemovesTheTemporariesOfAKilledRunOnly) {
    testing_support::ScratchFolder scratch;
    // The names removed have six characters after the dash. "toolong0" has eight and ".other"
    // belongs to another target, while "held00" and "link00" fit the pattern and are spared for
    // the lock and for being a link.
    write(".site.new-aB3dE9/files/0.js", "left");
    write(".site.old-Zz0000/index.html", "left");
    write(".site.new-held00/index.html", "live");
    write(".site.new-toolong0/x", "not ours");
    write(".other.new-aB3dE9/x", "not ours");
    fs::create_directory("elsewhere");
    write("elsewhere/keep", "keep");
    fs::create_directory_symlink("elsewhere", ".site.new-link00");
    // flock ties the lock to this open file description, so it also conflicts with a second open
    // made by this same process. The descriptor has to stay open until the replacement is done, as
    // closing it gives up the lock.
    const int held = ::open(".site.new-held00", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    {
        FolderReplacement next("site", StreamKind::other);
        ASSERT_TRUE(next.made());
        EXPECT_EQ(next.stale_removed(), 2);
        EXPECT_EQ(next.commit(), FolderReplaceStatus::replaced);
    }
    ::close(held);
    EXPECT_FALSE(fs::exists(".site.new-aB3dE9"));
    EXPECT_FALSE(fs::exists(".site.old-Zz0000"));
    EXPECT_TRUE(fs::exists(".site.new-held00/index.html"));
    EXPECT_TRUE(fs::exists(".site.new-toolong0/x"));
    EXPECT_TRUE(fs::exists(".other.new-aB3dE9/x"));
    EXPECT_TRUE(fs::is_symlink(".site.new-link00"));
    EXPECT_TRUE(fs::exists("elsewhere/keep"));
}

TEST(FolderReplacement, ATreeIsRemovedWithoutFollowingItsLinks) {
    testing_support::ScratchFolder scratch;
    write("outside/keep", "keep");
    write("tree/a/b", "x");
    fs::create_directory_symlink("../outside", "tree/a/out");
    EXPECT_TRUE(remove_folder_tree("tree", StreamKind::other));
    EXPECT_FALSE(fs::exists("tree"));
    EXPECT_TRUE(fs::exists("outside/keep"));
}

}  // namespace
}  // namespace vod
