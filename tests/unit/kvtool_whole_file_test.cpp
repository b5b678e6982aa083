/*
 * Checks how files are replaced and read as a whole, what is refused when a path is not a regular
 * file, and how a program is looked up in a search path. Each test makes a ScratchFolder first and
 * then uses relative names, so that object must live until the test ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "os/program_search.hpp"
#include "os/whole_file.hpp"
#include "scratch_folder.hpp"

namespace vod {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

TEST(WholeFile, WritesBesideThenRenamesKeepingThePermissions) {
    testing_support::ScratchFolder folder("whole-file");
    ASSERT_EQ(write_whole_file("A.kvh", Bytes{1, 2, 3}), WriteStatus::written);
    ::chmod("A.kvh", 0640);
    // Shorter than the first content, so bytes left over from the old file would show.
    ASSERT_EQ(write_whole_file("A.kvh", Bytes{9}), WriteStatus::written);
    const WholeFile back = read_whole_file("A.kvh");
    EXPECT_EQ(back.status, ReadStatus::read);
    EXPECT_EQ(back.bytes, Bytes{9});
    struct stat st {};
    ASSERT_EQ(::stat("A.kvh", &st), 0);
    // The new content must carry the 0640 set above; the mask drops the file type bits that stat
    // puts in the same field.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST(WholeFile, RefusesWhatIsNotARegularFile) {
    testing_support::ScratchFolder folder("whole-file");
    fs::create_directory("folder");
    // Nothing writes to this pipe, so opening it for reading in the plain way would wait forever.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    ASSERT_EQ(write_whole_file("real", Bytes{5}), WriteStatus::written);
    fs::create_symlink("elsewhere", "dangling");
    for (const char* name : {"folder", "pipe", "dangling"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(write_whole_file(name, Bytes{1}), WriteStatus::not_regular);
        EXPECT_FALSE(replaceable_path(name));
    }
    EXPECT_FALSE(fs::exists("elsewhere"));  // a dangling link is never followed
    EXPECT_EQ(read_whole_file("folder").status, ReadStatus::not_regular);
    EXPECT_EQ(read_whole_file("pipe").status, ReadStatus::not_regular);  // and does not block
    EXPECT_EQ(read_whole_file("missing").status, ReadStatus::missing);
    EXPECT_EQ(read_whole_file("real").bytes, Bytes{5});
    EXPECT_TRUE(replaceable_path("real"));
    // A name that does not exist yet may be written, so it counts as replaceable.
    EXPECT_TRUE(replaceable_path("missing"));
    EXPECT_EQ(write_whole_file("no/such/folder/file", Bytes{1}), WriteStatus::cannot_create);
}

TEST(ProgramSearch, FindsTheFirstExecutableFileInPath) {
    testing_support::ScratchFolder folder("program-search");
    fs::create_directories("a");
    fs::create_directories("b");
    // A folder with the program's name, which the search has to pass over.
    fs::create_directories("c/lp");
    ASSERT_EQ(write_whole_file("a/lp", Bytes{'#'}), WriteStatus::written);  // not executable
    ASSERT_EQ(write_whole_file("b/lp", Bytes{'#'}), WriteStatus::written);
    ::chmod("b/lp", 0755);
    EXPECT_EQ(find_in_path("lp", "c:a:b"), "b/lp");
    EXPECT_EQ(find_in_path("lp", "c:a"), std::nullopt);
    // The name holds a slash and is executable from here, but it is neither searched for nor taken
    // as a path.
    EXPECT_EQ(find_in_path("b/lp", "b"), std::nullopt);
    ::chdir("b");
    // An empty entry in the path means the current folder, now b. The change of folder comes last
    // because the lookups above use paths relative to the scratch folder.
    EXPECT_EQ(find_in_path("lp", "/nonexistent::"), "./lp");
}

}  // namespace
}  // namespace vod
