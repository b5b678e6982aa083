// The operating-system layer: program paths, names matched whatever their
// case, directory search, copying, and starting other programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "os/directory.hpp"
#include "os/files.hpp"
#include "os/process.hpp"
#include "os/streams.hpp"
#include "scratch_folder.hpp"

namespace vod {
namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh directory of its own, made current.
class InTempDir : public ::testing::Test {
protected:
    // Uses the name exactly as spelled, with no matching across cases, so each test decides which
    // entry exists on disk. An existing file is emptied first, and binary mode keeps the bytes
    // unchanged.
    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // mismatch in the caller's comparison.
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Directories and links are listed as well as files, in their exact spelling, so comparing the
    // whole set reveals a stray second entry that differs only in case.
    static std::set<std::string> entries() {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator("."))
            names.insert(e.path().filename().string());
        return names;
    }
    // Gives an absolute path, because the start functions do not search for a bare name. The
    // interpreter line and the execute permission are both needed for the system to start the
    // script directly.
    static std::string make_script(const std::string& name, const std::string& body) {
        write(name, "#!/bin/sh\n" + body + "\n");
        fs::permissions(name, fs::perms::owner_all);
        return (fs::current_path() / name).string();
    }

    testing_support::ScratchFolder folder_{"vod-os-test"};
};

TEST(SplitProgramPath, SplitsAsDosDoes) {
    struct Case {
        const char* path;
        ProgramPath want;
    };
    // In each row the four parts joined together give back the input. The directory keeps its
    // closing separator, and the extension starts at the last dot after the last separator: the
    // dot in kv.d makes none, while vod.tar.EXE yields only .EXE.
    const Case cases[] = {
        {"D:\\KV\\VOVUV.EXE", {"D:", "\\KV\\", "VOVUV", ".EXE"}},
        {"E:\\VOD.EXE", {"E:", "\\", "VOD", ".EXE"}},
        {"E:VOD.EXE", {"E:", "", "VOD", ".EXE"}},
        {"/opt/kv/vod", {"", "/opt/kv/", "vod", ""}},
        {"/vod", {"", "/", "vod", ""}},
        {"vod", {"", "", "vod", ""}},
        {"/opt/kv.d/vod", {"", "/opt/kv.d/", "vod", ""}},
        {"/opt/kv/vod.tar.EXE", {"", "/opt/kv/", "vod.tar", ".EXE"}},
        {"C:/mixed\\seps/vod.exe", {"C:", "/mixed\\seps/", "vod", ".exe"}},
        {"1:\\vod", {"", "1:\\", "vod", ""}},  // not a drive letter
    };
    for (const Case& c : cases) {
        const ProgramPath got = split_program_path(c.path);
        EXPECT_EQ(got.drive, c.want.drive) << c.path;
        EXPECT_EQ(got.directory, c.want.directory) << c.path;
        EXPECT_EQ(got.name, c.want.name) << c.path;
        EXPECT_EQ(got.extension, c.want.extension) << c.path;
    }
}

TEST(OwnExecutablePath, IsTheRealRunningFile) {
    // The argument matches no part of the expected result, so the file name check below proves
    // that the path does not come from it.
    const std::string path = own_executable_path("not-this");
    ASSERT_TRUE(fs::path(path).is_absolute()) << path;
    EXPECT_TRUE(fs::is_regular_file(path));
    // Ties the test to the name of its own binary: renaming the test program means changing this
    // string too.
    EXPECT_EQ(fs::path(path).filename(), "os_test");
    // canonical resolves links and dot components, so equality means the returned path was already
    // fully resolved.
    EXPECT_EQ(fs::canonical(path), fs::path(path));
}

using AnyCase = InTempDir;

TEST_F(AnyCase, MatchesExistingFileWhateverItsCase) {
    struct Case {
        std::vector<std::string> present;
        std::string wanted;
        std::optional<std::string> found;
    };
    // When two spellings exist, the exact one wins. The whole name has to match, so DEMO.KVVX is
    // not found for demo.kvv.
    const Case cases[] = {
        {{"DEMO.KVV"}, "demo.kvv", "DEMO.KVV"},
        {{"demo.kvv"}, "DEMO.KVV", "demo.kvv"},
        {{"DEMO.KVV", "demo.kvv"}, "demo.kvv", "demo.kvv"},
        {{"DEMO.KVV", "demo.kvv"}, "DEMO.KVV", "DEMO.KVV"},
        {{"Demo.Kvv"}, "dEMO.kVV", "Demo.Kvv"},
        {{"DEMO.KVH"}, "demo.kvv", std::nullopt},
        {{"DEMO.KVVX"}, "demo.kvv", std::nullopt},
        {{}, "demo.kvv", std::nullopt},
    };
    for (const Case& c : cases) {
        // All the cases share one folder, so it is cleared each time. Otherwise DEMO.KVV from the
        // first case would still be there in the second and win as the exact match over the
        // expected demo.kvv.
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        for (const std::string& name : c.present) write(name, "x");
        EXPECT_EQ(find_file_any_case(c.wanted), c.found) << c.wanted;
        EXPECT_EQ(file_exists_any_case(c.wanted), c.found.has_value()) << c.wanted;
        // With no match the wanted name comes back unchanged, which lets a caller use the result
        // as the name of a file still to be created.
        EXPECT_EQ(existing_name_or(c.wanted), c.found.value_or(c.wanted)) << c.wanted;
    }
}

TEST_F(AnyCase, IgnoresWhatIsNotARegularFile) {
    fs::create_directory("DEMO.kvv");
    EXPECT_FALSE(find_file_any_case("demo.kvv"));
    EXPECT_FALSE(find_file_any_case("DEMO.kvv"));
    // The link's name matches, but its target does not exist, so it does not count as a file.
    fs::create_symlink("nowhere", "demo.KVH");
    EXPECT_FALSE(file_exists_any_case("demo.kvh"));
    EXPECT_FALSE(find_file_any_case(""));
}

TEST_F(AnyCase, LooksInTheDirectoryTheNameGives) {
    fs::create_directory("pics");
    write("pics/CITY.PCX", "x");
    // The directory part stays as given, and only the last component takes its spelling from the
    // disk.
    EXPECT_EQ(find_file_any_case("pics/city.pcx"), "pics/CITY.PCX");
    EXPECT_FALSE(find_file_any_case("city.pcx"));
    EXPECT_FALSE(find_file_any_case("nodir/city.pcx"));
}

using Streams = InTempDir;

TEST_F(Streams, OpenWritesIntoTheExistingFileOfAnotherCase) {
    write("DEMO.KVV", "ab");
    Stream stream;
    ASSERT_TRUE(stream.open("demo.kvv", "a+b"));
    EXPECT_TRUE(stream.is_open());
    std::fputs("cd", stream.get());
    // Closing flushes the buffered "cd", so it has to come before the file is read back.
    EXPECT_TRUE(stream.close());
    EXPECT_FALSE(stream.is_open());
    EXPECT_EQ(read("DEMO.KVV"), "abcd");
    EXPECT_EQ(entries(), (std::set<std::string>{"DEMO.KVV"}));
}

TEST_F(Streams, ModesAreTakenAsGiven) {
    Stream stream;
    // Mode rb never creates, so a missing file is an access error and the stream stays closed,
    // ready for the next open.
    EXPECT_EQ(stream.open("new.kvv", "rb"), Failure{FileError::access_error});
    EXPECT_FALSE(stream.is_open());
    EXPECT_FALSE(fs::exists("new.kvv"));
    ASSERT_TRUE(stream.open("new.kvv", "a+b"));  // creates
    EXPECT_TRUE(fs::exists("new.kvv"));
    // Replaces the contents while the stream is still open. Nothing was written through that
    // stream, so closing it on the reopen adds nothing to 0123.
    write("new.kvv", "0123");
    // r+b starts at the first byte and does not truncate, so X replaces the 0 and gives X123.
    // Append mode would have given 0123X.
    ASSERT_TRUE(stream.open("NEW.KVV", "r+b"));  // reopening closes the first
    std::fputc('X', stream.get());
    EXPECT_TRUE(stream.close());
    EXPECT_EQ(read("new.kvv"), "X123");
    EXPECT_EQ(entries(), (std::set<std::string>{"new.kvv"}));
}

TEST_F(Streams, NeverMakesASecondEntryBesideADirectoryOfAnotherCase) {
    fs::create_directory("DEMO.KVV");
    Stream stream;
    // The directory is no regular file to match, yet creating demo.kvv beside it would leave two
    // names differing only in case, so the open has to fail.
    EXPECT_FALSE(stream.open("demo.kvv", "a+b"));
    EXPECT_EQ(entries(), (std::set<std::string>{"DEMO.KVV"}));
}

TEST_F(Streams, CloseReportsWhetherAStreamWasOpen) {
    Stream stream;
    EXPECT_EQ(stream.close(), Failure{FileError::not_open});
    fs::create_directory("DIR.kvv");
    EXPECT_FALSE(stream.open("DIR.kvv", "a+b"));
    EXPECT_EQ(stream.close(), Failure{FileError::not_open});
}

using DirectorySearch = InTempDir;

TEST_F(DirectorySearch, FindsRegularFilesByExtensionWhateverTheCase) {
    std::set<std::string> expected;
    const char* const extensions[] = {".kvv", ".KVV", ".Kvv", ".kVv"};
    // Remainders by 3 and by 4 together pair both prefixes with all four extensions, and the
    // number keeps names unique: 0 gives APP0.kvv, 1 gives app1.KVV, 3 gives APP3.kVv.
    for (int i = 0; i < 400; ++i) {
        const std::string name =
            (i % 3 == 0 ? "APP" : "app") + std::to_string(i) + extensions[i % 4];
        write(name, "");
        expected.insert(name);
    }
    // Near misses: longer, shorter or different extensions, no dot, the extension not last, and
    // .kvv alone, which has no name before its dot.
    for (const char* other :
         {"APP.KVH", "app.kvvx", "appkvv", "app.kv", "app.kvv.bak", ".kvv", "app.kvs"})
        write(other, "");
    fs::create_directory("DEMO.kvv");
    fs::create_symlink("missing-target", "dangling.kvv");
    write("LOCKED.KVV", "");
    // A file without any permissions is still listed, so the search must not depend on being able
    // to open what it finds.
    fs::permissions("LOCKED.KVV", fs::perms::none);
    expected.insert("LOCKED.KVV");
    for (const std::string odd : {"new\nline.kvv", "blank name.KVV", "\xff\xfe.kvv", "a.b.kvv"}) {
        write(odd, "");
        expected.insert(odd);
    }

    const std::vector<std::string> found = find_files_with_extension(".kvv");
    // The set comparison below ignores order and would hide duplicates; the count catches a name
    // returned twice.
    EXPECT_EQ(found.size(), expected.size());
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), expected);
}

TEST_F(DirectorySearch, EmptyDirectoryGivesNothing) {
    EXPECT_TRUE(find_files_with_extension(".kvv").empty());
}

using Files = InTempDir;

TEST_F(Files, CopyGivesTheSameBytesAndReplacesTheTarget) {
    std::string bytes;
    // Stepping by 7 runs through all 256 byte values, zero and line ends included, so a copy that
    // treated the data as text would show.
    for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>(i * 7));
    write("SRC.kvv", bytes);
    // The old target is longer than the source, so leftover z bytes would reveal a target that was
    // not truncated.
    write("dst.kvv", std::string(5000, 'z'));
    ASSERT_TRUE(copy_file("SRC.kvv", "dst.kvv"));
    EXPECT_EQ(read("dst.kvv"), bytes);
    ASSERT_TRUE(copy_file("src.KVV", "new.kvv"));  // source of another case
    EXPECT_EQ(read("new.kvv"), bytes);
}

TEST_F(Files, CopyWritesIntoTheExistingTargetOfAnotherCase) {
    write("src.kvg", "new");
    write("DST.KVG", "old contents");
    ASSERT_TRUE(copy_file("src.kvg", "dst.kvg"));
    EXPECT_EQ(read("DST.KVG"), "new");
    EXPECT_FALSE(fs::exists("dst.kvg"));
    EXPECT_EQ(entries(), (std::set<std::string>{"src.kvg", "DST.KVG"}));
}

TEST_F(Files, CopyFailures) {
    write("src.kvv", "x");
    fs::create_directory("adir");
    EXPECT_FALSE(copy_file("missing.kvv", "dst.kvv"));
    EXPECT_FALSE(fs::exists("dst.kvv"));
    EXPECT_FALSE(copy_file("src.kvv", "nodir/dst.kvv"));
    EXPECT_FALSE(copy_file("src.kvv", "adir"));
    EXPECT_FALSE(copy_file("adir", "dst.kvv"));
    // SRC.KVV resolves to src.kvv itself. Emptying the target before noticing this would destroy
    // the source, hence the check of its contents afterwards.
    EXPECT_FALSE(copy_file("src.kvv", "SRC.KVV"));  // the same file
    EXPECT_EQ(read("src.kvv"), "x");
}

TEST_F(Files, CreateEmptyAndSize) {
    // A missing file gives -1, which keeps it distinct from an empty one at 0.
    EXPECT_EQ(file_size("t.kvh"), -1);
    ASSERT_TRUE(create_empty_file("t.kvh"));
    EXPECT_EQ(file_size("t.kvh"), 0);
    write("T.KVG", "12345");
    EXPECT_EQ(file_size("t.kvg"), 5);
    ASSERT_TRUE(create_empty_file("t.kvg"));  // empties the existing one
    EXPECT_EQ(file_size("T.KVG"), 0);
    EXPECT_FALSE(fs::exists("t.kvg"));
    EXPECT_FALSE(create_empty_file("nodir/t.kvh"));
}

using Processes = InTempDir;

// Programs that cannot start, with the reason each start function gives.
TEST_F(Processes, FailureKinds) {
    write("plain.txt", "not a program");
    fs::permissions("plain.txt", fs::perms::owner_read | fs::perms::owner_write);
    // Executable, but in no format the system can start. The expected failure also rules out
    // falling back to a shell, as execvp does.
    write("noformat", "no interpreter line, no binary header\n");
    fs::permissions("noformat", fs::perms::owner_all);
    fs::create_directory("adir");
    struct Case {
        std::string program;
        StartFailure want;
    };
    const Case cases[] = {
        {"missing-program", StartFailure::not_found}, {"nodir/program", StartFailure::not_found},
        {"plain.txt/x", StartFailure::not_found},     {"plain.txt", StartFailure::not_executable},
        {"noformat", StartFailure::not_executable},   {"adir", StartFailure::not_executable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run_child(c.program, {c.program}), c.want) << "run_child " << c.program;
        // replace_process returns only on failure, so this test process survives these calls.
        EXPECT_EQ(replace_process(c.program, {c.program}), c.want)
            << "replace_process " << c.program;
    }
}

TEST_F(Processes, ChildGetsItsArgumentsWithoutAShell) {
    // The script writes its own path and each argument followed by a bar, then exits with 7, or
    // with 9 if the environment variable did not reach it.
    const std::string program = make_script(
        "child",
        "printf '%s|' \"$0\" \"$@\" > args.out; [ \"$VOD_OS_TEST\" = kept ] || exit 9; exit 7");
    ::setenv("VOD_OS_TEST", "kept", 1);
    int status = -1;
    // A shell would split "a b;c" and expand $HOME; both must arrive untouched. The status and
    // args.out are read straight afterwards, so run_child has to wait for the child to end.
    ASSERT_EQ(run_child(program, {program, "ID", "a b;c", "$HOME", "/SPAWNED"}, &status),
              StartFailure::none);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(read("args.out"), program + "|ID|a b;c|$HOME|/SPAWNED|");
    ::unsetenv("VOD_OS_TEST");
}

TEST_F(Processes, ChildIsNotLookedForOnThePath) {
    // A bare name is taken relative to the current directory, which holds no such file here, even
    // though true is a standard command.
    EXPECT_EQ(run_child("true", {"true"}), StartFailure::not_found);
    EXPECT_EQ(replace_process("true", {"true"}), StartFailure::not_found);
}

TEST_F(Processes, ReplacedProcessRunsTheProgramWithItsArguments) {
    const std::string program = make_script("gen",
                                            "[ \"$1\" = DEMO ] && [ \"$2\" = /SPAWNED ] && [ "
                                            "\"$VOD_OS_TEST\" = kept ] && exit 5; exit 1");
    ::setenv("VOD_OS_TEST", "kept", 1);
    // Success replaces the calling process, so gtest runs this in a child process, which inherits
    // the variable set above. Code 5 means the script saw both arguments and the variable; 1 means
    // one was wrong.
    EXPECT_EXIT(replace_process(program, {program, "DEMO", "/SPAWNED"}),
                ::testing::ExitedWithCode(5), "");
    ::unsetenv("VOD_OS_TEST");
}

}  // namespace
}  // namespace vod
