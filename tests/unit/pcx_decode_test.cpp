// The in-place pieces of the .PCX loader: the decoder's stops, both builds
// of the decoder against the plain loop, the plane reordering and the
// right-edge merge, against plain reference versions.

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "formats/pcx_loader.hpp"
#include "formats/pcx_run_length.hpp"
#include "pcx_reference.hpp"

namespace vod {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::plain_decode_run_length;

using RunLength = std::size_t (*)(std::span<std::uint8_t>, std::size_t&, std::size_t, std::size_t,
                                  std::size_t);
struct Build {
    const char* name;
    RunLength decode;
};
// "fast" is the build the processor gets (AVX2 where it has it).
const Build builds[] = {{"plain", plain_decode_run_length},
                        {"fast", decode_pcx_run_length},
                        {"sse2", decode_pcx_run_length_sse2},
                        {"portable", decode_pcx_run_length_portable}};

struct DecodeCase {
    const char* name;
    Bytes input;
    std::size_t out_end;
    Bytes expected_output;  // the first bytes of the block after decoding
    std::size_t expected_unconsumed;
};

// Input placed far from the output, so only the stops are exercised.
TEST(PcxDecode, LiteralsRunsAndStops) {
    const std::vector<DecodeCase> cases = {
        {"literals", {0x01, 0x02, 0xBF}, 8, {0x01, 0x02, 0xBF}, 0},
        {"a run", {0xC3, 0x55, 0x07}, 8, {0x55, 0x55, 0x55, 0x07}, 0},
        {"a run of 0 writes nothing", {0xC0, 0x55, 0x07}, 8, {0x07}, 0},
        {"a run byte closing the chunk", {0x01, 0xC4}, 8, {0x01}, 1},
        {"output past the image area is dropped", {0xC5, 0x11, 0x22}, 3, {0x11, 0x11, 0x11}, 0},
        {"a value byte of C0h or more", {0xC2, 0xFF}, 8, {0xFF, 0xFF}, 0},
    };
    for (const Build& build : builds)
        for (const DecodeCase& c : cases) {
            SCOPED_TRACE(testing::Message() << build.name << ": " << c.name);
            Bytes work(64, 0xEE);
            const std::size_t in_start = 32;
            std::copy(c.input.begin(), c.input.end(), work.begin() + in_start);
            std::size_t out = 0;
            const std::size_t unconsumed =
                build.decode(work, out, c.out_end, in_start, c.input.size());
            EXPECT_EQ(unconsumed, c.expected_unconsumed);
            EXPECT_EQ(out, c.expected_output.size());
            EXPECT_EQ(Bytes(work.begin(), work.begin() + static_cast<long>(out)),
                      c.expected_output);
            // Nothing written between the output and the input, nor past out_end.
            for (std::size_t i = out; i < in_start; ++i) ASSERT_EQ(work[i], 0xEE) << i;
        }
}

// A run that outgrows the gap covers its own value byte: the decoder stops
// right after it and hands back the input behind the value.
TEST(PcxDecode, RunOverInputStopsAtTheOverrun) {
    for (const Build& build : builds) {
        SCOPED_TRACE(build.name);
        Bytes work(16, 0);
        // Input at 4: a run of 10 of 0x33, then three literals.
        const Bytes input = {0xCA, 0x33, 0x01, 0x02, 0x03};
        std::copy(input.begin(), input.end(), work.begin() + 4);
        std::size_t out = 0;
        const std::size_t unconsumed = build.decode(work, out, 16, 4, input.size());
        EXPECT_EQ(unconsumed, 3u);  // the three literals are read again
        EXPECT_EQ(out, 10u);
        for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(work[i], 0x33) << i;
    }
}

// Without an overrun the inverted value byte stays in the input and the
// decoder goes on.
TEST(PcxDecode, RunJustShortOfItsValueByteGoesOn) {
    for (const Build& build : builds) {
        SCOPED_TRACE(build.name);
        Bytes work(16, 0);
        const Bytes input = {0xC5, 0x33, 0x01};  // at 4: the run ends at 4 (the run byte)
        std::copy(input.begin(), input.end(), work.begin() + 4);
        std::size_t out = 0;
        EXPECT_EQ(build.decode(work, out, 16, 4, input.size()), 0u);
        EXPECT_EQ(out, 6u);
        EXPECT_EQ(work[5], 0x01);  // the literal was written after the run
    }
}

// Kinds of data: as a photo-like picture gives (mostly literals and runs of
// one), areas of one colour (long runs only), and anything at all.
Bytes data_of_kind(int kind, std::size_t n, std::mt19937& random) {
    Bytes d(n);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned r = random();
        switch (kind) {
            case 0:  // photo-like
                d[i] = r % 4 == 0 ? static_cast<std::uint8_t>(r % 3 == 0 ? 0xC2 : 0xC1)
                                  : static_cast<std::uint8_t>(r >> 8);
                break;
            case 1:  // runs only
                d[i] = i % 2 == 0 ? static_cast<std::uint8_t>(0xC0 | (r % 64))
                                  : static_cast<std::uint8_t>(r >> 8);
                break;
            case 2:  // run bytes in long sequences
                d[i] = static_cast<std::uint8_t>(r % 8 < 6 ? 0xC0 | (r >> 8) : r >> 8);
                break;
            default:
                d[i] = static_cast<std::uint8_t>(r >> 8);
                break;
        }
    }
    return d;
}

// Both builds of the decoder give what the plain loop gives, in place: the
// input at the block's tail (as the loader puts a chunk), far from the
// output or just behind it, so that the wide windows, the careful tokens
// near the ends and the overrun stop all come up.
TEST(PcxDecode, BothBuildsMatchThePlainLoopInPlace) {
    std::mt19937 random(4711);
    for (int round = 0; round < 1500; ++round) {
        const int kind = round % 4;
        const std::size_t size = 64 + random() % (round % 10 == 0 ? 200000 : 9000);
        const std::size_t in_count = 1 + random() % std::min<std::size_t>(size - 1, 61440);
        const std::size_t in_start = size - in_count - random() % (size - in_count);
        const std::size_t out_start = random() % (in_start + 1);
        const std::size_t out_end = out_start + random() % (size - out_start + 1);
        Bytes block = data_of_kind(3, size, random);
        const Bytes input = data_of_kind(kind, in_count, random);
        std::copy(input.begin(), input.end(), block.begin() + static_cast<long>(in_start));

        Bytes plain = block;
        std::size_t plain_out = out_start;
        const std::size_t plain_left =
            plain_decode_run_length(plain, plain_out, out_end, in_start, in_count);
        for (const Build& build : builds) {
            SCOPED_TRACE(testing::Message() << build.name << ", round " << round);
            Bytes work = block;
            std::size_t out = out_start;
            const std::size_t left = build.decode(work, out, out_end, in_start, in_count);
            ASSERT_EQ(left, plain_left);
            ASSERT_EQ(out, plain_out);
            ASSERT_TRUE(std::equal(work.begin() + static_cast<long>(out_start),
                                   work.begin() + static_cast<long>(out),
                                   plain.begin() + static_cast<long>(out_start)));
            // Nothing written at or past out_end outside the input.
            for (std::size_t k = out_end; k < size; ++k)
                if (k < in_start || k >= in_start + in_count) {
                    ASSERT_EQ(work[k], block[k]) << k;
                }
        }
    }
}

// The run bytes of 64 bytes, found by either build, are those of C0h or more;
// the tokens among them alternate through each unbroken sequence.
TEST(PcxDecode, RunBytesAndTokensOfAWindow) {
    std::mt19937 random(99);
    for (int round = 0; round < 3000; ++round) {
        const Bytes bytes = data_of_kind(round % 4, 64, random);
        std::uint64_t want_bytes = 0, want_tokens = 0;
        for (std::size_t k = 0; k < 64; ++k)
            if (bytes[k] >= 0xC0) want_bytes |= std::uint64_t{1} << k;
        for (std::size_t k = 0; k < 64; ++k)
            if (bytes[k] >= 0xC0) {
                want_tokens |= std::uint64_t{1} << k;
                ++k;  // its value
            }
        ASSERT_EQ(pcx_run_bytes_wide(bytes.data()), want_bytes) << round;
        ASSERT_EQ(pcx_run_bytes_portable(bytes.data()), want_bytes) << round;
        ASSERT_EQ(pcx_run_tokens(want_bytes), want_tokens) << round;
    }
    // Sequences that end at the last bit, and the whole mask.
    EXPECT_EQ(pcx_run_tokens(~std::uint64_t{0}), 0x5555555555555555u);
    EXPECT_EQ(pcx_run_tokens(std::uint64_t{3} << 62), std::uint64_t{1} << 62);
    EXPECT_EQ(pcx_run_tokens(std::uint64_t{1} << 63), std::uint64_t{1} << 63);
    EXPECT_EQ(pcx_run_tokens(0b0110), 0b0010u);
}

// Dropping decoded bytes: runs that go past the count leave their copies.
TEST(PcxDecode, DroppingStopsAtTheCount) {
    struct Case {
        const char* name;
        Bytes input;
        std::uint64_t count;
        std::size_t in;
        std::uint64_t dropped;
        PcxStop stop;
        std::size_t run_left;
    };
    const std::vector<Case> cases = {
        {"literals", {1, 2, 3, 4}, 3, 3, 3, PcxStop::output_full, 0},
        {"a run cut by the count", {0xC5, 9, 1}, 2, 2, 2, PcxStop::output_full, 3},
        {"a run that ends at the count", {0xC5, 9, 1}, 5, 2, 5, PcxStop::output_full, 0},
        {"input used before the count", {1, 0xC2, 9}, 10, 3, 3, PcxStop::input_used, 0},
        {"a run byte last", {1, 0xC2}, 10, 1, 1, PcxStop::split_run, 0},
        {"runs of nothing", {0xC0, 1, 0xC0, 2}, 1, 4, 0, PcxStop::input_used, 0},
        {"nothing to drop", {0xC5, 9}, 0, 0, 0, PcxStop::output_full, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PcxDropStep d = drop_pcx_bytes(c.input, 0, c.input.size(), c.count);
        EXPECT_EQ(d.in, c.in);
        EXPECT_EQ(d.dropped, c.dropped);
        EXPECT_EQ(d.stop, c.stop);
        EXPECT_EQ(d.run_left, c.run_left);
        if (c.run_left > 0) {
            EXPECT_EQ(d.run_value, 9);
        }
    }
}

Bytes numbered_lines(std::int64_t lines, std::size_t bpl) {
    Bytes b(static_cast<std::size_t>(lines) * bpl);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(i / bpl * 7 + i % bpl);
    return b;
}

TEST(PcxReorder, EveryShapeMatchesTheReference) {
    for (int planes : {1, 2, 3, 4, 5, 8}) {
        for (int rows : {1, 2, 3, 7, 16, 61, 480, 4097}) {
            for (int bpl : {1, 2, 3, 80}) {
                if (rows > 1000 && bpl > 2) continue;
                SCOPED_TRACE(testing::Message()
                             << planes << " planes, " << rows << " rows, " << bpl);
                PcxHeader h{};
                h.xmax = static_cast<std::uint16_t>(bpl * 8 - 1);
                h.ymax = static_cast<std::uint16_t>(rows - 1);
                h.planes = static_cast<std::uint8_t>(planes);
                h.bytes_per_line = static_cast<std::uint16_t>(bpl);
                const PcxLayout l = pcx_layout(h, 4);
                const Bytes file_order =
                    numbered_lines(l.plane_lines, static_cast<std::size_t>(bpl));
                Bytes work(static_cast<std::size_t>(l.work_size), 0);
                std::copy(file_order.begin(), file_order.end(), work.begin());
                reorder_picture_planes(work, l);
                for (int p = 0; p < planes; ++p)
                    for (int r = 0; r < rows; ++r)
                        for (int j = 0; j < bpl; ++j)
                            ASSERT_EQ(
                                work[(static_cast<std::size_t>(p) * rows + r) * bpl + j],
                                file_order[(static_cast<std::size_t>(r) * planes + p) * bpl + j])
                                << "plane " << p << " row " << r;
            }
        }
    }
}

// The merge of the last 16 pixels of each line with the screen column.
TEST(PcxMask, PaddingDecidesWhichBitsComeFromTheScreen) {
    struct Case {
        int width;
        int bpl;
        std::uint16_t picture_kept;  // mask over the last two bytes
    };
    const std::vector<Case> cases = {
        {32, 4, 0xFFFF},  // no padding: nothing merged
        {31, 4, 0xFFFE},  // padding 1
        {25, 4, 0xFF80},  // padding 7
        {24, 4, 0xFF00},  // padding 8
        {17, 4, 0x8000},  // padding 15
        {16, 4, 0x0000},  // padding 16: both bytes from the screen
        {3, 4, 0x0000},   // padding 29: still only the last 16 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        PcxHeader h{};
        h.xmax = static_cast<std::uint16_t>(c.width - 1);
        h.ymax = 1;  // two rows
        h.planes = 4;
        h.bytes_per_line = static_cast<std::uint16_t>(c.bpl);
        const PcxLayout l = pcx_layout(h, 4);
        Bytes work(static_cast<std::size_t>(l.work_size), 0xAA);
        const Bytes column(static_cast<std::size_t>(l.shown_lines) * 2, 0x55);
        mask_right_edge(work, l, column);
        for (std::int64_t i = 0; i < l.shown_lines; ++i) {
            const std::size_t end = static_cast<std::size_t>((i + 1) * c.bpl);
            const std::uint16_t got =
                static_cast<std::uint16_t>(work[end - 2] << 8 | work[end - 1]);
            const std::uint16_t want =
                static_cast<std::uint16_t>((0xAAAA & c.picture_kept) | (0x5555 & ~c.picture_kept));
            ASSERT_EQ(got, want) << "line " << i;
            ASSERT_EQ(work[end - 3], 0xAA);  // the bytes before are the picture's
        }
    }
}

// A line of one byte holds only the second half of the column; the byte
// before it belongs to the line above and must not change.
TEST(PcxMask, OneByteLinesTakeOnlyTheSecondColumnByte) {
    PcxHeader h{};
    h.xmax = 2;  // 3 pixels wide: padding 5
    h.ymax = 2;
    h.planes = 4;
    h.bytes_per_line = 1;
    const PcxLayout l = pcx_layout(h, 4);
    Bytes work(static_cast<std::size_t>(l.work_size), 0xFF);
    Bytes column(static_cast<std::size_t>(l.shown_lines) * 2);
    for (std::size_t i = 0; i < column.size(); ++i) column[i] = i % 2 ? 0x00 : 0xFF;
    mask_right_edge(work, l, column);
    for (std::int64_t i = 0; i < l.shown_lines; ++i)
        EXPECT_EQ(work[static_cast<std::size_t>(i)], 0xE0) << i;
}

TEST(PcxLayout, HostileHeadersGiveSizesThatHoldTogether) {
    struct Case {
        const char* name;
        int xmin, xmax, ymin, ymax, planes, bpl;
        std::int64_t rows, image_bytes;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"640 x 480", 0, 639, 0, 479, 4, 80, 480, 153600, true},
        {"xmax below xmin", 10, 5, 0, 9, 4, 2, 10, 80, true},
        {"ymax below ymin", 0, 15, 9, 5, 4, 2, 0, 0, true},
        {"no planes", 0, 15, 0, 9, 0, 2, 10, 0, true},
        {"255 planes", 0, 15, 0, 9, 255, 2, 10, 5100, true},
        {"no bytes per line", 0, 15, 0, 9, 4, 0, 10, 0, true},
        {"plane lines past 16 bits", 0, 15, 0, 65535, 4, 2, 65536, 524288, true},
        {"past memory", 0, 65535, 0, 65535, 255, 65535, 65536, 255LL * 65536 * 65535, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcxHeader h{};
        h.xmin = static_cast<std::uint16_t>(c.xmin);
        h.xmax = static_cast<std::uint16_t>(c.xmax);
        h.ymin = static_cast<std::uint16_t>(c.ymin);
        h.ymax = static_cast<std::uint16_t>(c.ymax);
        h.planes = static_cast<std::uint8_t>(c.planes);
        h.bytes_per_line = static_cast<std::uint16_t>(c.bpl);
        const PcxLayout l = pcx_layout(h, 4);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.image_bytes, c.image_bytes);
        EXPECT_EQ(pcx_fits_memory(l), c.fits);
        // The block holds the three parts and every line the driver shows.
        EXPECT_GE(l.work_size, l.flags_offset + l.plane_lines);
        EXPECT_GE(l.work_size, l.shown_lines * l.bytes_per_line);
    }
}

// What a 640 x 480 screen of 4 planes keeps of a picture put at (x, y), and
// the block that takes: never more than the screen's size and a chunk.
TEST(PcxLayout, AScreenKeepsWhatFallsOnIt) {
    struct Case {
        const char* name;
        int width, rows, planes, bpl, x, y;
        PcxKept kept;  // first_row, rows, planes, first_byte, bytes_per_line
    };
    const std::vector<Case> cases = {
        {"fits", 640, 480, 4, 80, 0, 0, {0, 480, 4, 0, 80, 0, 0, false}},
        {"smaller", 300, 20, 4, 38, 0, 0, {0, 20, 4, 0, 38, 0, 0, false}},
        {"wider", 4000, 30, 4, 500, 0, 0, {0, 30, 4, 0, 80, 0, 0, true}},
        {"taller", 640, 3000, 4, 80, 0, 0, {0, 480, 4, 0, 80, 0, 0, false}},
        {"more planes", 64, 10, 8, 8, 0, 0, {0, 10, 4, 0, 8, 0, 0, true}},
        {"fewer planes", 64, 10, 1, 8, 0, 0, {0, 10, 1, 0, 8, 0, 0, false}},
        {"put lower right", 640, 480, 4, 80, 100, 400, {0, 80, 4, 0, 68, 0, 0, true}},
        {"put off the screen", 64, 10, 4, 8, 700, 0, {0, 10, 4, 0, 0, 0, 0, true}},
        {"put above and left", 640, 480, 4, 80, -20, -30, {30, 450, 4, 2, 78, 0, 0, true}},
        {"hostile: 32000 x 65536", 32000, 65536, 4, 4000, 0, 0, {0, 480, 4, 0, 80, 0, 0, true}},
        {"hostile: all fields full",
         65535,
         65535,
         255,
         65535,
         0,
         0,
         {0, 480, 4, 0, 80, 0, 0, true}},
    };
    const PcxScreen screen{640, 480, 4, 0, 0};
    const std::int64_t screen_bytes = 640 / 8 * 480 * 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcxHeader h{};
        h.xmax = static_cast<std::uint16_t>(c.width - 1);
        h.ymax = static_cast<std::uint16_t>(c.rows - 1);
        h.planes = static_cast<std::uint8_t>(c.planes);
        h.bytes_per_line = static_cast<std::uint16_t>(c.bpl);
        PcxScreen at = screen;
        at.x_px = c.x;
        at.y_px = c.y;
        const PcxLayout l = pcx_layout(h, at);
        EXPECT_EQ(l.kept.first_row, c.kept.first_row);
        EXPECT_EQ(l.kept.rows, c.kept.rows);
        EXPECT_EQ(l.kept.planes, c.kept.planes);
        EXPECT_EQ(l.kept.first_byte, c.kept.first_byte);
        EXPECT_EQ(l.kept.bytes_per_line, c.kept.bytes_per_line);
        EXPECT_EQ(l.kept.gapped, c.kept.gapped);
        EXPECT_EQ(l.kept.image_bytes, c.kept.rows * c.kept.planes * c.kept.bytes_per_line);
        // Byte-exact with the whole picture's quantities.
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.image_bytes, std::int64_t{c.rows} * c.planes * c.bpl);
        EXPECT_TRUE(pcx_fits_memory(l));
        EXPECT_LE(l.work_size, screen_bytes + static_cast<std::int64_t>(pcx_chunk_size));
        EXPECT_GE(l.work_size, l.flags_offset + l.kept.plane_lines);
        EXPECT_GE(l.work_size, l.shown_lines * l.kept.bytes_per_line);
    }
}

TEST(PcxHeader, FieldsAreReadLittleEndianAtTheirOffsets) {
    std::array<std::uint8_t, pcx_header_size> bytes{};
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    const PcxHeader h = parse_pcx_header(bytes);
    EXPECT_EQ(h.xmin, 0x0504);
    EXPECT_EQ(h.ymin, 0x0706);
    EXPECT_EQ(h.xmax, 0x0908);
    EXPECT_EQ(h.ymax, 0x0B0A);
    for (std::size_t i = 0; i < h.colour_map.size(); ++i) EXPECT_EQ(h.colour_map[i], 16 + i);
    EXPECT_EQ(h.planes, 65);
    EXPECT_EQ(h.bytes_per_line, 0x4342);
}

}  // namespace
}  // namespace vod
