// Streams: only regular files are opened, at once whatever the name is; the
// operations answer their statuses; the fault plans reach every operation,
// also those stdio makes on the stream's std::FILE*; a stream in memory
// behaves as one on a file.

#include "os/streams.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scratch_folder.hpp"

namespace vod {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct StreamsTest : ::testing::Test {
    testing_support::ScratchFolder folder{"vod_streams"};
    FaultInjection faults;
    ActiveFaults active{faults};

    static void write(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// A FIFO nobody writes to, a folder, a device and a socket: each refused at
// once in every mode (a FIFO opened the ordinary way would wait for ever),
// and no file is made beside them.
TEST_F(StreamsTest, OnlyRegularFilesOpen) {
    ASSERT_EQ(::mkfifo("PIPE.kvv", 0600), 0);
    fs::create_directory("FOLDER.kvv");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "SOCKET.kvv");
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink("/dev/null", "DEVICE.kvv");
    write("PLAIN.kvv", "x");
    fs::create_symlink("PLAIN.kvv", "LINK.kvv");

    struct Case {
        const char* name;
        bool regular;
    };
    const Case cases[] = {{"PIPE.kvv", false},   {"FOLDER.kvv", false}, {"SOCKET.kvv", false},
                          {"DEVICE.kvv", false}, {"PLAIN.kvv", true},   {"LINK.kvv", true}};
    for (const Case& c : cases) {
        for (const char* mode : {"rb", "r+b", "a+b"}) {
            Stream stream(StreamKind::report);
            const FileResult<void> status = stream.open(c.name, mode);
            if (c.regular) {
                EXPECT_EQ(status, FileResult<void>{}) << c.name << " " << mode;
                EXPECT_TRUE(stream.is_open());
            } else {
                EXPECT_FALSE(status) << c.name << " " << mode;
                EXPECT_FALSE(stream.is_open());
            }
        }
    }
    // Whatever could be opened and looked at is named for what it is.
    Stream fifo;
    EXPECT_EQ(fifo.open("PIPE.kvv", "rb"), Failure{FileError::not_regular});
    EXPECT_EQ(fifo.open("DEVICE.kvv", "a+b"), Failure{FileError::not_regular});
    EXPECT_EQ(fifo.open("FOLDER.kvv", "rb"), Failure{FileError::not_regular});
    ::close(sock);
    EXPECT_EQ(read("PLAIN.kvv"), "x");
}

TEST_F(StreamsTest, ReadsAnswerWholeShortOrFailed) {
    write("R.kvv", "abcdef");
    Stream stream(StreamKind::item);
    ASSERT_TRUE(stream.open("R.kvv", "rb"));
    std::array<std::uint8_t, 4> four{};
    EXPECT_TRUE(stream.read(four));
    EXPECT_EQ(std::string(four.begin(), four.end()), "abcd");
    EXPECT_EQ(stream.read(four), Failure{FileError::end_of_file});
    EXPECT_EQ(stream.position(), FileResult<std::int64_t>{6});
    EXPECT_TRUE(stream.seek(0, SeekFrom::start));
    faults.files.arm({StreamKind::item, FileOp::read}, 1, FileFault::fail);
    EXPECT_EQ(stream.read(four), Failure{FileError::read_error});
    EXPECT_TRUE(stream.read(four)) << "a read error is reported once";
    EXPECT_EQ(stream.length(), FileResult<std::int64_t>{6});
    // Writing to a stream opened for reading fails.
    EXPECT_EQ(stream.write(four), Failure{FileError::write_error});
    EXPECT_EQ(read("R.kvv"), "abcdef");
}

// Each planned fault, on a stream in "a+b": what it leaves in the file.
TEST_F(StreamsTest, PlannedWriteFaults) {
    struct Case {
        const char* setting;
        FileResult<void> write, flush;
        const char* file;
    };
    const Case cases[] = {
        {"item:write:1", Failure{FileError::write_error}, FileResult<void>{}, "base"},
        {"item:short-write:1", Failure{FileError::write_error}, FileResult<void>{}, "baseABC"},
        {"item:flush:1", FileResult<void>{}, Failure{FileError::write_error}, "baseABCDEF"},
        {"report:write:1", FileResult<void>{}, FileResult<void>{}, "baseABCDEF"},
    };
    const Bytes six{'A', 'B', 'C', 'D', 'E', 'F'};
    for (const Case& c : cases) {
        write("W.kvv", "base");
        FaultInjection plan;
        ActiveFaults with(plan);
        ASSERT_TRUE(plan.files.configure(c.setting, FileFault::fail));
        Stream stream(StreamKind::item);
        ASSERT_TRUE(stream.open("W.kvv", "a+b"));
        EXPECT_EQ(stream.write(six), c.write) << c.setting;
        EXPECT_EQ(stream.flush(), c.flush) << c.setting;
        EXPECT_TRUE(stream.close());
        EXPECT_EQ(read("W.kvv"), c.file) << c.setting;
    }
}

TEST_F(StreamsTest, TruncateTakesAPartialWriteBack) {
    write("T.kvv", "0123");
    Stream stream(StreamKind::item);
    ASSERT_TRUE(stream.open("T.kvv", "a+b"));
    faults.files.arm({StreamKind::item, FileOp::write}, 1, FileFault::short_write);
    EXPECT_EQ(stream.write(Bytes{'a', 'b', 'c', 'd'}), Failure{FileError::write_error});
    EXPECT_EQ(read("T.kvv"), "0123ab");
    EXPECT_TRUE(stream.truncate(4));
    EXPECT_EQ(read("T.kvv"), "0123");
    EXPECT_TRUE(stream.write(Bytes{'e'}));
    EXPECT_EQ(read("T.kvv"), "0123e");
}

// The report reader reads through stdio: its reads, seeks and closes pass
// the same plan.
TEST_F(StreamsTest, TheStdioStreamPassesThePlanToo) {
    write("P.PCX", std::string(100, 'p'));
    Stream stream(StreamKind::picture);
    ASSERT_TRUE(stream.open("P.PCX", "rb"));
    faults.files.arm({StreamKind::picture, FileOp::read}, 1, FileFault::fail);
    char bytes[10];
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, stream.get()), 0u);
    EXPECT_NE(std::ferror(stream.get()), 0);
    std::clearerr(stream.get());
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, stream.get()), sizeof bytes);
    faults.files.arm({StreamKind::picture, FileOp::seek}, 1, FileFault::fail);
    EXPECT_NE(std::fseek(stream.get(), 0, SEEK_END), 0);
    faults.files.arm({StreamKind::picture, FileOp::close}, 1, FileFault::fail);
    EXPECT_EQ(stream.close(), Failure{FileError::access_error});
    EXPECT_FALSE(stream.is_open());
}

// Reads at offsets, on a file and in memory alike: what comes, what they
// answer, and that the stream's own position (here after a read through
// stdio, its buffer full) stays where it was.
TEST_F(StreamsTest, ReadsAtOffsetsLeaveThePositionAlone) {
    const std::string text = "0123456789";
    write("O.PCX", text);
    Bytes memory(text.begin(), text.end());
    struct Case {
        std::int64_t offset;
        std::size_t count;
        FileResult<void> status;
        const char* got;
    };
    const Case cases[] = {
        {0, 4, FileResult<void>{}, "0123"},
        {7, 3, FileResult<void>{}, "789"},
        {8, 4, Failure{FileError::end_of_file}, "89"},
        {10, 1, Failure{FileError::end_of_file}, ""},
        {50, 2, Failure{FileError::end_of_file}, ""},
        {-1, 2, Failure{FileError::read_error}, ""},
        {3, 0, FileResult<void>{}, ""},
    };
    for (bool in_memory : {false, true}) {
        SCOPED_TRACE(in_memory ? "in memory" : "on a file");
        Stream stream(StreamKind::picture);
        ASSERT_TRUE(in_memory ? stream.open_memory(memory, "rb") : stream.open("O.PCX", "rb"));
        char first[2];
        ASSERT_EQ(std::fread(first, 1, 2, stream.get()), 2u);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.offset);
            Bytes to(c.count, '.');
            std::size_t got = 99;
            EXPECT_EQ(stream.read_at(c.offset, to, got), c.status);
            EXPECT_EQ(std::string(to.begin(), to.begin() + static_cast<std::ptrdiff_t>(got)),
                      c.got);
        }
        char next[3];
        ASSERT_EQ(std::fread(next, 1, 3, stream.get()), 3u);
        EXPECT_EQ(std::string(next, 3), "234");
    }
}

// A read at an offset is a read of the fault plans: a planned failure is a
// read_error with nothing read, and the next read goes ahead. A stream
// opened only for writing cannot be read; a closed one is not open.
TEST_F(StreamsTest, ReadsAtOffsetsPassThePlan) {
    write("F.PCX", "abcdef");
    Bytes memory{'a', 'b', 'c', 'd', 'e', 'f'};
    for (bool in_memory : {false, true}) {
        SCOPED_TRACE(in_memory ? "in memory" : "on a file");
        Stream stream(StreamKind::picture);
        ASSERT_TRUE(in_memory ? stream.open_memory(memory, "rb") : stream.open("F.PCX", "rb"));
        const unsigned long before = faults.files.operations();
        faults.files.arm({StreamKind::picture, FileOp::read}, 2, FileFault::fail);
        std::array<std::uint8_t, 3> three{};
        std::size_t got = 0;
        EXPECT_TRUE(stream.read_at(0, three, got));
        EXPECT_EQ(stream.read_at(3, three, got), Failure{FileError::read_error});
        EXPECT_EQ(got, 0u);
        EXPECT_TRUE(stream.read_at(3, three, got));
        EXPECT_EQ(std::string(three.begin(), three.end()), "def");
        EXPECT_EQ(faults.files.operations() - before, 3u);
        ASSERT_TRUE(stream.close());
        EXPECT_EQ(stream.read_at(0, three, got), Failure{FileError::not_open});
    }
    Bytes written;
    Stream writing(StreamKind::picture);
    ASSERT_TRUE(writing.open_memory(written, "wb"));
    ASSERT_TRUE(writing.write(Bytes{'x', 'y'}));
    std::array<std::uint8_t, 2> two{};
    std::size_t got = 0;
    EXPECT_EQ(writing.read_at(0, two, got), Failure{FileError::read_error});
    ASSERT_TRUE(writing.open("F.PCX", "ab"));
    EXPECT_EQ(writing.read_at(0, two, got), Failure{FileError::read_error});
}

TEST_F(StreamsTest, APlannedOpenFailureOpensNothing) {
    faults.files.arm({StreamKind::application, FileOp::open}, 1, FileFault::fail);
    Stream stream(StreamKind::application);
    EXPECT_EQ(stream.open("NEW.kvs", "a+b"), Failure{FileError::access_error});
    EXPECT_FALSE(fs::exists("NEW.kvs"));
    EXPECT_TRUE(stream.open("NEW.kvs", "a+b"));
    EXPECT_TRUE(fs::exists("NEW.kvs"));
}

TEST_F(StreamsTest, AStreamInMemoryActsLikeAFile) {
    Bytes bytes{'x', 'y'};
    Stream stream(StreamKind::item);
    ASSERT_TRUE(stream.open_memory(bytes, "a+b"));
    EXPECT_TRUE(stream.appends());
    EXPECT_TRUE(stream.seek(0, SeekFrom::start));
    EXPECT_TRUE(stream.write(Bytes{'z'}));  // at the end all the same
    EXPECT_EQ(bytes, (Bytes{'x', 'y', 'z'}));
    EXPECT_EQ(stream.seek(-1, SeekFrom::start), Failure{FileError::access_error});
    ASSERT_TRUE(stream.open_memory(bytes, "r+b"));
    EXPECT_FALSE(stream.appends());
    EXPECT_TRUE(stream.seek(1, SeekFrom::start));
    EXPECT_TRUE(stream.write(Bytes{'Y'}));
    EXPECT_EQ(bytes, (Bytes{'x', 'Y', 'z'}));
    std::array<std::uint8_t, 2> two{};
    EXPECT_TRUE(stream.seek(2, SeekFrom::start));
    EXPECT_EQ(stream.read(two), Failure{FileError::end_of_file});
    EXPECT_EQ(stream.length(), FileResult<std::int64_t>{3});
    EXPECT_TRUE(stream.truncate(1));
    EXPECT_EQ(bytes, (Bytes{'x'}));
    ASSERT_TRUE(stream.open_memory(bytes, "rb"));
    EXPECT_EQ(stream.write(Bytes{'w'}), Failure{FileError::write_error});
    EXPECT_EQ(bytes, (Bytes{'x'}));
    ASSERT_TRUE(stream.open_memory(bytes, "wb"));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(stream.read(two), Failure{FileError::read_error});
}

}  // namespace
}  // namespace vod
