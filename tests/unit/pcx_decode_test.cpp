// The in-place pieces of the .PCX loader: the decoder's stops, the plane
// reordering and the right-edge merge, against plain reference versions.

#include <gtest/gtest.h>

#include <numeric>

#include "pcx_reference.hpp"
#include "viewer/pcx_loader.hpp"

namespace vod {
namespace {

using Bytes = std::vector<std::uint8_t>;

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
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes work(64, 0xEE);
        const std::size_t in_start = 32;
        std::copy(c.input.begin(), c.input.end(), work.begin() + in_start);
        std::size_t out = 0;
        const std::size_t unconsumed =
            decode_pcx_run_length(work, out, c.out_end, in_start, c.input.size());
        EXPECT_EQ(unconsumed, c.expected_unconsumed);
        EXPECT_EQ(out, c.expected_output.size());
        EXPECT_EQ(Bytes(work.begin(), work.begin() + static_cast<long>(out)), c.expected_output);
        // Nothing written between the output and the input, nor past out_end.
        for (std::size_t i = out; i < in_start; ++i) ASSERT_EQ(work[i], 0xEE) << i;
    }
}

// A run that outgrows the gap covers its own value byte: the decoder stops
// right after it and hands back the input behind the value.
TEST(PcxDecode, RunOverInputStopsAtTheOverrun) {
    Bytes work(16, 0);
    // Input at 4: a run of 10 of 0x33, then three literals.
    const Bytes input = {0xCA, 0x33, 0x01, 0x02, 0x03};
    std::copy(input.begin(), input.end(), work.begin() + 4);
    std::size_t out = 0;
    const std::size_t unconsumed = decode_pcx_run_length(work, out, 16, 4, input.size());
    EXPECT_EQ(unconsumed, 3u);  // the three literals are read again
    EXPECT_EQ(out, 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(work[i], 0x33) << i;
}

// Without an overrun the inverted value byte stays in the input and the
// decoder goes on.
TEST(PcxDecode, RunJustShortOfItsValueByteGoesOn) {
    Bytes work(16, 0);
    const Bytes input = {0xC5, 0x33, 0x01};  // at 4: the run ends at 4 (the run byte)
    std::copy(input.begin(), input.end(), work.begin() + 4);
    std::size_t out = 0;
    EXPECT_EQ(decode_pcx_run_length(work, out, 16, 4, input.size()), 0u);
    EXPECT_EQ(out, 6u);
    EXPECT_EQ(work[5], 0x01);  // the literal was written after the run
}

Bytes numbered_lines(std::int64_t lines, std::size_t bpl) {
    Bytes b(static_cast<std::size_t>(lines) * bpl);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(i / bpl * 7 + i % bpl);
    return b;
}

TEST(PcxReorder, EveryShapeMatchesTheReference) {
    for (int planes : {1, 2, 3, 4, 5, 8}) {
        for (int rows : {1, 2, 3, 7, 16, 61}) {
            for (int bpl : {1, 2, 3, 80}) {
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

TEST(PcxHeader, FieldsAreReadLittleEndianAtTheirOffsets) {
    std::array<std::uint8_t, pcx_header_size> bytes{};
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    const PcxHeader h = parse_pcx_header(bytes);
    EXPECT_EQ(h.xmin, 0x0504);
    EXPECT_EQ(h.ymin, 0x0706);
    EXPECT_EQ(h.xmax, 0x0908);
    EXPECT_EQ(h.ymax, 0x0B0A);
    EXPECT_EQ(h.colour_map[0], 16);
    EXPECT_EQ(h.colour_map[47], 63);
    EXPECT_EQ(h.planes, 65);
    EXPECT_EQ(h.bytes_per_line, 0x4342);
}

}  // namespace
}  // namespace vod
