// Loading whole files: the chunked in-place decoding must give exactly what
// a plain decoder of the whole file gives, for pictures of every shape and
// for hostile data; read and memory failures give their result codes.

#include <gtest/gtest.h>

#include "os/faults.hpp"
#include "os/memory.hpp"
#include "pcx_reference.hpp"
#include "viewer/pcx_loader.hpp"
#include "viewer/pcx_writer.hpp"

namespace vod {
namespace {

using testing_support::planar_image;
using testing_support::random_picture;
using testing_support::reference_decode;
using Bytes = std::vector<std::uint8_t>;

Bytes image_area(const PcxPicture& p) {
    return Bytes(p.work->data(), p.work->data() + p.layout.image_bytes);
}

// Counts reads and seeks and can fail the n-th read or every seek.
class CountingSource final : public PcxSource {
public:
    explicit CountingSource(const Bytes& bytes) : inner_(bytes) {}
    int reads = 0;
    int seeks = 0;
    int fail_read = 0;  // 1-based; 0 never
    bool fail_seek = false;
    bool fail_length = false;
    std::size_t read(std::uint8_t* to, std::size_t count) override {
        ++reads;
        if (reads == fail_read) return count / 2;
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
        ASSERT_EQ(picture.code, pcx_result::shown);
        EXPECT_EQ(image_area(picture), planar_image(image, (s.width + 15) / 16 * 2));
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
    ASSERT_EQ(picture.code, pcx_result::shown);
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
    ASSERT_EQ(picture.code, pcx_result::shown);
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
        ASSERT_EQ(picture.code, pcx_result::shown);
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
        int expected;
    };
    const std::vector<Case> cases = {
        {"empty file", 0, 0, false, pcx_result::cannot_read},
        {"header cut short", 127, 0, false, pcx_result::cannot_read},
        {"header only", 128, 0, false, pcx_result::shown},
        {"data cut short", 5000, 0, false, pcx_result::shown},
        {"the first chunk's read fails", good.size(), 2, false, pcx_result::cannot_read},
        {"a later chunk's read fails", good.size(), 3, false, pcx_result::cannot_read},
        {"the length cannot be taken", good.size(), 0, true, pcx_result::cannot_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file(good.begin(), good.begin() + static_cast<long>(c.keep));
        CountingSource source(file);
        source.fail_read = c.fail_read;
        source.fail_length = c.fail_length;
        const PcxPicture picture = load_pcx_picture(source, 4);
        EXPECT_EQ(picture.code, c.expected);
        EXPECT_EQ(picture.work != nullptr, c.expected == pcx_result::shown);
        if (c.expected == pcx_result::shown) {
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
    EXPECT_EQ(load_pcx_picture(source, 4).code, pcx_result::cannot_read);
}

TEST_F(LoaderTest, TheWorkBlockThatCannotBeHadIsNotEnoughMemory) {
    const Bytes file = encode_pcx(random_picture(64, 64, 1));
    fail_allocation_at(1);
    PcxMemorySource source(file);
    EXPECT_EQ(load_pcx_picture(source, 4).code, pcx_result::no_memory);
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
    EXPECT_EQ(load_pcx_picture(source, 4).code, pcx_result::no_memory);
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
            ASSERT_EQ(picture.code, pcx_result::shown);
            EXPECT_EQ(image_area(picture), reference_decode(file));
            if (!before_the_data) {
                EXPECT_EQ(image_area(picture), planar_image(image, 6));
            }
        }
    }
}

}  // namespace
}  // namespace vod
