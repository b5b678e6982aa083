// Loading whole files: the chunked in-place decoding must give exactly what
// a plain decoder of the whole file gives, for pictures of every shape and
// for hostile data; read and memory failures give their result codes.

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "formats/pcx_loader.hpp"
#include "formats/pcx_writer.hpp"
#include "os/faults.hpp"
#include "os/memory.hpp"
#include "os/streams.hpp"
#include "pcx_reference.hpp"
#include "scratch_folder.hpp"

namespace vod {
namespace {

using testing_support::planar_image;
using testing_support::random_picture;
using testing_support::reference_decode;
using Bytes = std::vector<std::uint8_t>;

Bytes image_area(const PcxPicture& p) {
    return Bytes(p.work->data(), p.work->data() + p.layout.image_bytes);
}

// Counts reads and seeks and can fail the n-th read or every seek. Reads
// past `read_limit` fail, so that a loader that would read for ever ends
// (with cannot_read) instead of hanging its test.
class CountingSource final : public PcxSource {
public:
    explicit CountingSource(const Bytes& bytes) : inner_(bytes) {}
    int reads = 0;
    int seeks = 0;
    int fail_read = 0;  // 1-based; 0 never
    int read_limit = 100000;
    bool fail_seek = false;
    bool fail_length = false;
    std::size_t read(std::uint8_t* to, std::size_t count) override {
        ++reads;
        if (reads == fail_read || reads > read_limit) return count / 2;
        return inner_.read(to, count);
    }
    bool seek_back(std::size_t count) override {
        ++seeks;
        return !fail_seek && inner_.seek_back(count);
    }
    std::int64_t length() override { return fail_length ? -1 : inner_.length(); }

private:
    PcxMemorySource inner_;
};

struct LoaderTest : ::testing::Test {
    void TearDown() override { clear_allocation_failures(); }

    FaultInjection faults;
    ActiveFaults active_faults{faults};
};

TEST_F(LoaderTest, PicturesOfEveryShapeDecodeToTheirPixels) {
    struct Shape {
        int width, height, flat_every;
    };
    // Widths on and off 16-pixel steps, heights past 64 KB of image, rows of
    // one colour whose runs expand faster than the input is read.
    const std::vector<Shape> shapes = {{1, 1, 0},     {7, 3, 0},     {16, 16, 0},  {300, 200, 0},
                                       {640, 480, 0}, {640, 480, 8}, {33, 700, 2}, {1000, 90, 5}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        const PcxImage image = random_picture(s.width, s.height, 7, s.flat_every);
        const Bytes file = encode_pcx(image);
        PcxMemorySource source(file);
        const PcxPicture picture = load_pcx_picture(source, 4);
        ASSERT_EQ(picture.code, PcxResult::shown);
        EXPECT_EQ(image_area(picture), planar_image(image, (s.width + 15) / 16 * 2));
    }
}

// The work block is not cleared when it is allocated: a one-plane picture
// loaded for four planes still has planes 1 to 3 all 0, even in memory
// that held other bytes just before (the same size, freed just before, is
// what the allocator hands out next).
TEST_F(LoaderTest, PlanesTheFileLacksAreZeroInUsedMemory) {
    Bytes file(pcx_header_size, 0);
    file[8] = 63;  // xmax: 64 pixels
    file[10] = 9;  // ymax: 10 rows
    file[65] = 1;  // one plane
    file[66] = 8;  // bytes per line
    for (int i = 0; i < 80; ++i) file.push_back(static_cast<std::uint8_t>(0x11 + i));
    const PcxLayout l = pcx_layout(parse_pcx_header(std::span(file).first<pcx_header_size>()), 4);
    ASSERT_EQ(l.shown_lines * l.kept.bytes_per_line, 320);
    for (int round = 0; round < 3; ++round) {
        { std::vector<std::uint8_t> used(static_cast<std::size_t>(l.work_size), 0xFF); }
        PcxMemorySource source(file);
        const PcxPicture picture = load_pcx_picture(source, 4);
        ASSERT_EQ(picture.code, PcxResult::shown);
        const std::uint8_t* work = picture.work->data();
        for (int k = 0; k < 80; ++k) ASSERT_EQ(work[k], 0x11 + k) << k;
        for (int k = 80; k < 320; ++k) ASSERT_EQ(work[k], 0) << k;
    }
}

// One colour all over, and data after the image: the chunk is long and
// every pair of input bytes becomes 63 output bytes, so the runs overtake
// the input read into the block's tail and are read again.
TEST_F(LoaderTest, RunsThatOvertakeTheirInputAreReadAgain) {
    PcxImage image{640, 480, Bytes(640 * 480, 9), ega_default_palette()};
    Bytes file = encode_pcx(image);
    file.resize(file.size() + 60000, 0x21);
    CountingSource source(file);
    const PcxPicture picture = load_pcx_picture(source, 4);
    ASSERT_EQ(picture.code, PcxResult::shown);
    EXPECT_EQ(image_area(picture), planar_image(image, 80));
    EXPECT_GT(source.seeks, 0);
}

// Data that does not compress comes in several chunks of at most F000h.
TEST_F(LoaderTest, LongDataComesInChunksThatSplitRuns) {
    // 61439 literals, then runs: the first chunk ends on a run byte.
    Bytes file(pcx_header_size, 0);
    file[8] = 0x7F;
    file[9] = 0x02;  // xmax 639
    file[10] = 0xDF;
    file[11] = 0x01;  // ymax 479
    file[65] = 4;
    file[66] = 80;
    for (int i = 0; i < 61439; ++i) file.push_back(static_cast<std::uint8_t>(i % 0xC0));
    for (int i = 0; i < 3000; ++i) {
        file.push_back(static_cast<std::uint8_t>(0xC1 + i % 62));
        file.push_back(static_cast<std::uint8_t>(i));
    }
    CountingSource source(file);
    const PcxPicture picture = load_pcx_picture(source, 4);
    ASSERT_EQ(picture.code, PcxResult::shown);
    EXPECT_EQ(image_area(picture), reference_decode(file));
    EXPECT_GE(source.reads, 3);  // the header and at least two chunks
}

// Random bytes under random small headers: whatever the data, the chunked
// decoding agrees with the plain decoder and stays inside its block (the
// sanitizer build watches the block's edges).
TEST_F(LoaderTest, ArbitraryDataAgreesWithThePlainDecoder) {
    unsigned state = 12345;
    const auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7FFF; };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Bytes file(pcx_header_size, 0);
        const unsigned width = next() % 200, rows = next() % 40, planes = next() % 6,
                       bpl = next() % 30;
        file[8] = static_cast<std::uint8_t>(width);
        file[10] = static_cast<std::uint8_t>(rows);
        file[65] = static_cast<std::uint8_t>(planes);
        file[66] = static_cast<std::uint8_t>(bpl);
        const unsigned length = next() % 3000;
        const bool runs_heavy = round % 3 == 0;
        for (unsigned i = 0; i < length; ++i)
            file.push_back(static_cast<std::uint8_t>(runs_heavy ? 0xC0 | next() : next()));
        PcxMemorySource source(file);
        const PcxPicture picture = load_pcx_picture(source, 4);
        ASSERT_EQ(picture.code, PcxResult::shown);
        ASSERT_EQ(image_area(picture), reference_decode(file));
    }
}

TEST_F(LoaderTest, ShortFilesAndFailedReadsCannotBeRead) {
    const Bytes good = encode_pcx(random_picture(640, 480, 3));
    struct Case {
        const char* name;
        std::size_t keep;  // bytes of the file kept
        int fail_read;
        bool fail_length;
        PcxResult expected;
    };
    const std::vector<Case> cases = {
        {"empty file", 0, 0, false, PcxResult::cannot_read},
        {"header cut short", 127, 0, false, PcxResult::cannot_read},
        {"header only", 128, 0, false, PcxResult::shown},
        {"data cut short", 5000, 0, false, PcxResult::shown},
        {"the first chunk's read fails", good.size(), 2, false, PcxResult::cannot_read},
        {"a later chunk's read fails", good.size(), 3, false, PcxResult::cannot_read},
        {"the length cannot be taken", good.size(), 0, true, PcxResult::cannot_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file(good.begin(), good.begin() + static_cast<long>(c.keep));
        CountingSource source(file);
        source.fail_read = c.fail_read;
        source.fail_length = c.fail_length;
        const PcxPicture picture = load_pcx_picture(source, 4);
        EXPECT_EQ(picture.code, c.expected);
        EXPECT_EQ(picture.work != nullptr, c.expected == PcxResult::shown);
        if (c.expected == PcxResult::shown) {
            EXPECT_EQ(image_area(picture), reference_decode(file));
        }
    }
}

TEST_F(LoaderTest, AFailedSeekBackCannotBeRead) {
    PcxImage image{640, 480, Bytes(640 * 480, 9), ega_default_palette()};
    Bytes file = encode_pcx(image);
    file.resize(file.size() + 60000, 0x21);
    CountingSource source(file);
    source.fail_seek = true;
    EXPECT_EQ(load_pcx_picture(source, 4).code, PcxResult::cannot_read);
}

TEST_F(LoaderTest, TheWorkBlockThatCannotBeHadIsNotEnoughMemory) {
    const Bytes file = encode_pcx(random_picture(64, 64, 1));
    fail_allocation_at(1);
    PcxMemorySource source(file);
    EXPECT_EQ(load_pcx_picture(source, 4).code, PcxResult::no_memory);
}

// A header asking for about a terabyte is refused before any allocation.
TEST_F(LoaderTest, HugeHeadersAreRefusedBeforeAllocating) {
    Bytes file(pcx_header_size + 16, 0);
    file[8] = file[9] = 0xFF;
    file[10] = file[11] = 0xFF;
    file[65] = 0xFF;
    file[66] = file[67] = 0xFF;
    const unsigned long calls = allocation_calls();
    PcxMemorySource source(file);
    EXPECT_EQ(load_pcx_picture(source, 4).code, PcxResult::no_memory);
    EXPECT_EQ(allocation_calls(), calls);
}

// Runs that never produce anything, a trailing 256-colour palette and a run
// byte as the very last byte all end the decoding with the picture as far as
// the data goes.
TEST_F(LoaderTest, EndlessAndTrailingDataEnd) {
    const PcxImage image = random_picture(40, 30, 5);
    const Bytes plain = encode_pcx(image);
    struct Case {
        const char* name;
        Bytes tail;
    };
    Bytes empty_runs;
    for (int i = 0; i < 200000; ++i) {
        empty_runs.push_back(0xC0);
        empty_runs.push_back(0x12);
    }
    Bytes palette_256(769, 0x0C);
    const std::vector<Case> cases = {
        {"runs of nothing", empty_runs},
        {"a 256-colour palette", palette_256},
        {"a lone run byte", {0xC7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool before_the_data : {false, true}) {
            Bytes file(plain.begin(), plain.begin() + pcx_header_size);
            if (before_the_data) file.insert(file.end(), c.tail.begin(), c.tail.end());
            file.insert(file.end(), plain.begin() + pcx_header_size, plain.end());
            if (!before_the_data) file.insert(file.end(), c.tail.begin(), c.tail.end());
            PcxMemorySource source(file);
            const PcxPicture picture = load_pcx_picture(source, 4);
            ASSERT_EQ(picture.code, PcxResult::shown);
            EXPECT_EQ(image_area(picture), reference_decode(file));
            if (!before_the_data) {
                EXPECT_EQ(image_area(picture), planar_image(image, 6));
            }
        }
    }
}

// A stream is read at offsets from its start into the block, on a file as
// in memory, whatever its own position and buffer hold.
TEST_F(LoaderTest, FileStreamsAreReadAtOffsets) {
    Bytes bytes = encode_pcx(random_picture(300, 200, 6, 3));
    const Bytes want = reference_decode(bytes);
    testing_support::ScratchFolder folder{"vod_pcx_streams"};
    {
        std::ofstream out("P.PCX", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    Bytes memory = bytes;
    for (bool in_memory : {false, true}) {
        SCOPED_TRACE(in_memory ? "in memory" : "on a file");
        Stream stream(StreamKind::picture);
        ASSERT_TRUE(in_memory ? stream.open_memory(memory, "rb") : stream.open("P.PCX", "rb"));
        // Bytes taken through the stream first fill its buffer and move it.
        std::uint8_t taken[10];
        ASSERT_EQ(std::fread(taken, 1, 10, stream.get()), 10u);
        PcxFileSource source(stream);
        const PcxPicture p = load_pcx_picture(source, 4);
        ASSERT_EQ(p.code, PcxResult::shown);
        EXPECT_EQ(image_area(p), want);
    }
}

// Every read of a picture stream passes the fault plans: a planned failure
// of any of them (the header, each chunk) gives cannot_read and no block, a
// failing length too.
TEST_F(LoaderTest, AFailingStreamReadGivesCannotRead) {
    // Larger than two chunks, so that the load takes several reads.
    Bytes bytes = encode_pcx(random_picture(640, 480, 4));
    ASSERT_GT(bytes.size(), 2 * pcx_chunk_size + pcx_header_size);
    const Bytes want = reference_decode(bytes);
    unsigned long reads = 0;
    {
        FaultInjection counting;
        ActiveFaults with(counting);
        Stream stream(StreamKind::picture);
        ASSERT_TRUE(stream.open_memory(bytes, "rb"));
        const unsigned long before = counting.files.operations();
        PcxFileSource source(stream);
        const PcxPicture p = load_pcx_picture(source, 4);
        ASSERT_EQ(p.code, PcxResult::shown);
        EXPECT_EQ(image_area(p), want);
        reads = counting.files.operations() - before - 1;  // the length is a seek
    }
    ASSERT_GE(reads, 3u);
    struct Case {
        FileOp op;
        unsigned long n;
    };
    std::vector<Case> cases{{FileOp::seek, 1}};
    for (unsigned long n = 1; n <= reads; ++n) cases.push_back({FileOp::read, n});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(file_op_name(c.op)) + " " + std::to_string(c.n));
        FaultInjection plan;
        ActiveFaults with(plan);
        plan.files.arm({StreamKind::picture, c.op}, c.n, FileFault::fail);
        Stream stream(StreamKind::picture);
        ASSERT_TRUE(stream.open_memory(bytes, "rb"));
        PcxFileSource source(stream);
        const PcxPicture p = load_pcx_picture(source, PcxScreen{640, 480, 4, 0, 0});
        EXPECT_EQ(p.code, PcxResult::cannot_read);
        EXPECT_FALSE(p.work);
    }
}

// A file that ends in a run byte before the picture is full: the run's
// value never comes. The loader shows what the file has and stops; reading
// the last byte again and again would never end.
TEST_F(LoaderTest, AFileEndingInARunByteLoadsAndEnds) {
    std::ifstream in(VOD_TEST_DATA_DIR "/run_byte_at_end.pcx", std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(file.size(), pcx_header_size + 6);
    ASSERT_EQ(file.back(), 0xC5);
    for (int planes : {4, 1}) {
        SCOPED_TRACE(planes);
        CountingSource source(file);
        source.read_limit = 20;
        const PcxPicture picture = planes == 4
                                       ? load_pcx_picture(source, PcxScreen{640, 480, 4, 0, 0})
                                       : load_pcx_picture(source, 4);
        ASSERT_EQ(picture.code, PcxResult::shown);
        EXPECT_LE(source.reads, 4);  // the header, the data, the run byte once more
        EXPECT_EQ(image_area(picture), reference_decode(file));
    }
}

// The part a screen keeps, taken from the whole picture's reference decoding
// (planes x rows x bytes per line, reordered).
Bytes kept_part(const Bytes& whole, const PcxLayout& l) {
    const PcxKept& k = l.kept;
    Bytes out;
    for (int p = 0; p < k.planes; ++p)
        for (std::int64_t r = 0; r < k.rows; ++r)
            for (std::int64_t b = 0; b < k.bytes_per_line; ++b)
                out.push_back(whole[static_cast<std::size_t>(
                    ((p * l.rows) + k.first_row + r) * l.bytes_per_line + k.first_byte + b)]);
    return out;
}

// Loading for a screen keeps exactly the part of the whole picture that
// falls on it, wherever the picture is put, with the block within the
// screen's size and one chunk.
TEST_F(LoaderTest, AScreenLoadKeepsThePartOfTheWholePicture) {
    struct Shape {
        int width, height, planes, bpl, flat_every;
    };
    const std::vector<Shape> shapes = {
        {700, 500, 4, 88, 0}, {4000, 30, 4, 500, 3}, {100, 900, 4, 14, 2},  {64, 40, 8, 8, 0},
        {640, 480, 4, 80, 5}, {200, 600, 1, 26, 0},  {1000, 700, 5, 126, 4}};
    const std::vector<std::pair<int, int>> places = {{0, 0}, {333, 100}, {-200, -50}, {-3, 7}};
    for (const Shape& s : shapes) {
        PcxWriteOptions options;
        options.planes = s.planes;
        options.bytes_per_line = s.bpl;
        const Bytes file = encode_pcx(random_picture(s.width, s.height, 3, s.flat_every), options);
        const Bytes whole = reference_decode(file);
        for (const auto& [x, y] : places) {
            SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << " x " << s.planes
                                            << " at " << x << ", " << y);
            CountingSource source(file);
            const PcxPicture picture = load_pcx_picture(source, PcxScreen{640, 480, 4, x, y});
            ASSERT_EQ(picture.code, PcxResult::shown);
            const PcxLayout& l = picture.layout;
            const Bytes got(picture.work->data(), picture.work->data() + l.kept.image_bytes);
            EXPECT_EQ(got, kept_part(whole, l));
            if (x % 8 == 0) {
                EXPECT_LE(picture.work->size(), 640u / 8 * 480 * 4 + pcx_chunk_size);
            }
        }
    }
}

// Random data under random headers, loaded for screens of every size: the
// kept part agrees with the plain decoder of the whole file.
TEST_F(LoaderTest, ArbitraryDataForAScreenAgreesWithThePlainDecoder) {
    std::mt19937 random(2024);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Bytes file(pcx_header_size, 0);
        const unsigned width = random() % 400, rows = random() % 60, planes = random() % 7,
                       bpl = random() % 60;
        file[8] = static_cast<std::uint8_t>(width);
        file[9] = static_cast<std::uint8_t>(width >> 8);
        file[10] = static_cast<std::uint8_t>(rows);
        file[65] = static_cast<std::uint8_t>(planes);
        file[66] = static_cast<std::uint8_t>(bpl);
        const unsigned length = random() % 5000;
        for (unsigned i = 0; i < length; ++i)
            file.push_back(static_cast<std::uint8_t>(round % 3 == 0 ? 0xC0 | random() : random()));
        const PcxScreen screen{static_cast<int>(8 + random() % 300),
                               static_cast<int>(random() % 50), static_cast<int>(1 + random() % 4),
                               static_cast<int>(random() % 200) - 100,
                               static_cast<int>(random() % 40) - 20};
        PcxMemorySource source(file);
        const PcxPicture picture = load_pcx_picture(source, screen);
        ASSERT_EQ(picture.code, PcxResult::shown);
        const PcxLayout& l = picture.layout;
        const Bytes got(picture.work->data(), picture.work->data() + l.kept.image_bytes);
        ASSERT_EQ(got, kept_part(reference_decode(file), l));
    }
}

// A header that declares 32000 x 65536 pixels in a file of 148 bytes: the
// whole picture would take a gigabyte; for the screen the block stays
// within the screen's size and one chunk.
TEST_F(LoaderTest, AHugeHeaderForTheScreenTakesAScreensWorth) {
    Bytes file(pcx_header_size, 0);
    file[8] = static_cast<std::uint8_t>(31999 & 0xFF);
    file[9] = static_cast<std::uint8_t>(31999 >> 8);
    file[10] = file[11] = 0xFF;  // ymax 65535
    file[65] = 4;
    file[66] = static_cast<std::uint8_t>(4000 & 0xFF);
    file[67] = static_cast<std::uint8_t>(4000 >> 8);
    for (int i = 0; i < 20; ++i) file.push_back(static_cast<std::uint8_t>(i % 2 ? 0x5A : 0xC9));
    ASSERT_EQ(file.size(), 148u);
    EXPECT_GT(pcx_layout(parse_pcx_header(std::span<const std::uint8_t, pcx_header_size>(
                             file.data(), pcx_header_size)),
                         4)
                  .work_size,
              std::int64_t{1} << 29);
    CountingSource source(file);
    const PcxPicture picture = load_pcx_picture(source, PcxScreen{640, 480, 4, 0, 0});
    ASSERT_EQ(picture.code, PcxResult::shown);
    EXPECT_LE(picture.work->size(), 640u / 8 * 480 * 4 + pcx_chunk_size);
    // Ten runs of 9 copies of 5Ah start the first line; the rest is blank.
    const Bytes got(picture.work->data(), picture.work->data() + picture.layout.kept.image_bytes);
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], i < 80 ? 0x5A : 0) << i;
}

}  // namespace
}  // namespace vod
