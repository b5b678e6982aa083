// Passing over display lines in blocks.
//
// The file is read 256 KB at a time into one buffer (small enough that the
// read's copy is still in the core's own cache when it is looked at, large
// enough that the reads' own cost is small), and looked at 64
// bytes at a time: one mask of the newlines in them, one of the bytes that
// can end or cut a line otherwise (form feeds and NUL bytes). Where there
// are none of the latter, every newline ends a display line, and a line
// longer than 160 bytes is cut into pieces of exactly 160, which can be
// counted without looking at them again: the lines of a block are counted
// all at once. Where a form feed or a NUL byte comes up, or near the end of
// the buffer or of the file, lines are taken one at a time by the line
// reader's own rule (display_line), which the block count agrees with.
// Blocks go 8 at a time without a branch for each (run_blocks).
//
// SSE2 compares 16 bytes at once where the build targets x86-64; elsewhere
// 64-bit words do the same. On x86-64 the pass is built a second time for
// processors with AVX2, which compares 32 bytes at once and counts bits in
// one instruction (the baseline has no popcount instruction: a library call
// for each block would cost more than the rest of the block's work); the
// processor's own build is chosen at the first pass.

#include "viewer/report_scan.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VOD_SCAN_AVX2 1
#endif

namespace vod {
namespace {

constexpr std::size_t piece = report_line_limit;  // 160
constexpr std::size_t block = 64;
constexpr std::size_t buffer_bytes = std::size_t{1} << 18;

struct BlockMasks {
    std::uint64_t newlines = 0;
    std::uint64_t others = 0;  // form feeds and NUL bytes
};

#if defined(__SSE2__)
BlockMasks classify(const std::uint8_t* at) {
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i form_feed = _mm_set1_epi8('\f');
    const __m128i zero = _mm_setzero_si128();
    BlockMasks m;
    for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * k));
        const auto nl = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, newline)));
        const auto other = static_cast<std::uint16_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, form_feed), _mm_cmpeq_epi8(x, zero))));
        m.newlines |= std::uint64_t{nl} << (16 * k);
        m.others |= std::uint64_t{other} << (16 * k);
    }
    return m;
}
#else
// Bit 7 of each byte of the result is set exactly where the byte of x is 0.
std::uint64_t zero_bytes(std::uint64_t x) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
    return ~(((x & low7) + low7) | x | low7);
}

// Bit 7 of each byte, gathered into 8 bits in the bytes' order.
std::uint64_t gather(std::uint64_t high_bits) {
    return ((high_bits >> 7) * 0x0102040810204080u) >> 56;
}

BlockMasks classify(const std::uint8_t* at) {
    BlockMasks m;
    for (int k = 0; k < 8; ++k) {
        std::uint64_t x = 0;
        std::memcpy(&x, at + 8 * k, 8);
        if constexpr (std::endian::native == std::endian::big) {
            std::uint64_t swapped = 0;
            for (int b = 0; b < 8; ++b) swapped |= ((x >> (8 * b)) & 0xFF) << (8 * (7 - b));
            x = swapped;
        }
        const std::uint64_t nl = zero_bytes(x ^ 0x0A0A0A0A0A0A0A0Au);
        const std::uint64_t other = zero_bytes(x ^ 0x0C0C0C0C0C0C0C0Cu) | zero_bytes(x);
        m.newlines |= gather(nl) << (8 * k);
        m.others |= gather(other) << (8 * k);
    }
    return m;
}
#endif

#if defined(VOD_SCAN_AVX2)
[[gnu::target("avx2,popcnt,bmi,bmi2,lzcnt")]] inline BlockMasks classify_avx2(
    const std::uint8_t* at) {
    const __m256i newline = _mm256_set1_epi8('\n');
    const __m256i form_feed = _mm256_set1_epi8('\f');
    const __m256i zero = _mm256_setzero_si256();
    BlockMasks m;
    for (int k = 0; k < 2; ++k) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 * k));
        const auto nl =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, newline)));
        const auto other = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpeq_epi8(x, form_feed), _mm256_cmpeq_epi8(x, zero))));
        m.newlines |= std::uint64_t{nl} << (32 * k);
        m.others |= std::uint64_t{other} << (32 * k);
    }
    return m;
}
#endif

// The bytes of the file from `base` on, as far as they have been read.
class ScanBuffer {
public:
    ScanBuffer(ReportFile& file, std::int64_t from, std::int64_t limit)
        : file_(file),
          base_(from),
          limit_(limit),
          // No more than the bytes up to the limit; never cleared, as only
          // what is read into it is looked at.
          size_(static_cast<std::size_t>(
              std::clamp<std::int64_t>(limit - from, 1, static_cast<std::int64_t>(buffer_bytes)))),
          bytes_(new std::uint8_t[size_]) {
        if (!file_.seek(from)) failed_ = true;
    }

    // Reads on so that at least `want` bytes from `position` are there, or
    // all there are; keeps nothing before `position`. False when a read
    // failed.
    bool ensure(std::int64_t position, std::size_t want) {
        if (failed_) return false;
        if (position < base_) return false;
        while (!ended_ && end() - position < static_cast<std::int64_t>(want)) {
            const auto keep_from = static_cast<std::size_t>(position - base_);
            if (keep_from > 0) {
                std::memmove(bytes_.get(), bytes_.get() + keep_from, valid_ - keep_from);
                valid_ -= keep_from;
                base_ = position;
            }
            const std::int64_t room_to_limit = limit_ - end();
            const std::size_t room =
                std::min<std::int64_t>(static_cast<std::int64_t>(size_ - valid_),
                                       std::max<std::int64_t>(room_to_limit, 0));
            if (room == 0) {
                ended_ = true;
                break;
            }
            const std::size_t got = file_.read_block(bytes_.get() + valid_, room);
            valid_ += got;
            if (got < room) {
                if (file_.read_failed()) {
                    failed_ = true;
                    return false;
                }
                ended_ = true;
            }
        }
        return true;
    }

    std::int64_t end() const { return base_ + static_cast<std::int64_t>(valid_); }
    bool ended() const { return ended_; }
    const std::uint8_t* at(std::int64_t position) const {
        return bytes_.get() + (position - base_);
    }

private:
    ReportFile& file_;
    std::int64_t base_ = 0;
    std::int64_t limit_ = 0;
    std::size_t size_ = 0;
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t valid_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace

DisplayLine display_line(const std::uint8_t* bytes, std::size_t available) {
    DisplayLine line;
    const std::size_t take = std::min(available, piece);
    const void* newline = std::memchr(bytes, '\n', take);
    const std::size_t n =
        newline != nullptr
            ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(newline) - bytes) + 1
            : take;
    line.length = n;
    line.ended_line = newline != nullptr;
    line.hit_end = newline == nullptr && n < piece;
    // A form feed ends the line only before the text's end (its first NUL).
    const void* nul = std::memchr(bytes, 0, n);
    const std::size_t text =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - bytes)
                       : n;
    if (const void* ff = std::memchr(bytes, '\f', text)) {
        const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - bytes);
        line.length = at + 1;
        line.ended_line = true;
        // The bytes read after it are given back with a seek, which clears
        // the end-of-file indicator.
        if (n - at - 1 > 0) line.hit_end = false;
    }
    return line;
}

void display_text(const std::uint8_t* bytes, const DisplayLine& line, LineText& text) {
    const std::size_t n = std::min(line.length, static_cast<std::size_t>(report_line_limit));
    std::memcpy(text.data(), bytes, n);
    text[n] = '\0';
    std::size_t length = strnlen(text.data(), n);
    if (void* ff = std::memchr(text.data(), '\f', length)) {
        const auto at = static_cast<std::size_t>(static_cast<char*>(ff) - text.data());
        text[at] = '\n';
        text[at + 1] = '\0';
        length = at + 1;
    }
    std::replace(text.begin(), text.begin() + static_cast<long>(length), '\t', ' ');
}

namespace {

// Where a run of blocks whose lines all end at their newlines stopped.
struct BlockRun {
    const std::uint8_t* at = nullptr;    // the first block not passed
    const std::uint8_t* line = nullptr;  // the start of the line being passed
    std::int64_t lines = 0;              // lines passed, those before included
};

// Blocks are passed 8 at a time where they can be (run_blocks).
constexpr std::int64_t group = 8 * static_cast<std::int64_t>(block);
constexpr auto longest = static_cast<std::int64_t>(piece);

// The newlines of the block at offset `b` of a group, taken without a
// branch: counted into `n`, the line's start (`start`, an offset from the
// group's start, before it for a line begun earlier) moved to after the
// last of them, and `reaches_piece` set where the line gets to 160 bytes
// before its newline or the block's end. The bit counts give 64 for no
// bits; they are the build's instructions where it has them, which the
// compiler does not split into a case of their own for zero (a branch).
template <typename Bits>
[[gnu::always_inline]] inline void follow_newlines(std::uint64_t newlines, std::int64_t b,
                                                   std::int64_t& start, std::int64_t& n,
                                                   bool& reaches_piece) {
    reaches_piece |= b + Bits::trailing_zeros(newlines) - start >= longest;
    n += std::popcount(newlines);
    // After the last newline where there is one (fewer than 64 leading
    // zeros), by a mask rather than a branch.
    const int leading = Bits::leading_zeros(newlines);
    const std::int64_t after_last = b + (static_cast<std::int64_t>(block) - leading);
    const std::int64_t has_newline = (leading >> 6) - 1;  // 0 or all ones
    start += (after_last - start) & has_newline;
}

struct PortableScan {
    static BlockMasks classify_block(const std::uint8_t* at) { return classify(at); }
    static int trailing_zeros(std::uint64_t x) { return std::countr_zero(x); }
    static int leading_zeros(std::uint64_t x) { return std::countl_zero(x); }

    // A group of 8 blocks: true when it can be passed whole (no form feed,
    // no NUL byte, no line reaching 160 bytes), with `start` and `n` as
    // follow_newlines leaves them.
    static bool pass_group(const std::uint8_t* at, std::int64_t& start, std::int64_t& n) {
        std::uint64_t others = 0;
        bool reaches_piece = false;
#pragma GCC unroll 8
        for (std::int64_t b = 0; b < group; b += static_cast<std::int64_t>(block)) {
            const BlockMasks m = classify(at + b);
            others |= m.others;
            follow_newlines<PortableScan>(m.newlines, b, start, n, reaches_piece);
        }
        return others == 0 && !reaches_piece;
    }
};

// Passes 64-byte blocks from `at` while a whole block is there before `end`,
// it holds no form feed or NUL byte, and every line of it ends at one of its
// newlines short of the count; `line` is where the line being passed starts.
//
// Lines of a report differ in length, so whether a block holds a newline,
// and where, is as good as random: a branch on it would be mispredicted
// every few blocks, which costs more than the rest of the block's work.
// So blocks are taken 8 at a time with no branch for each (pass_group), and
// what needs the block-by-block rule (a form feed or a NUL byte, a line
// reaching 160 bytes) is one test for the 8. Where that test fails, or the
// count is near, the same blocks go by the rule one at a time. Kept apart
// from the rest of the pass so that its state stays in registers.
template <typename Scan>
[[gnu::always_inline]] inline BlockRun run_blocks(const std::uint8_t* at, const std::uint8_t* end,
                                                  const std::uint8_t* line, std::int64_t lines,
                                                  std::int64_t count) {
    for (;;) {
        while (end - at >= group && count - lines > group) {
            std::int64_t start = line - at;
            std::int64_t n = 0;
            if (!Scan::pass_group(at, start, n)) break;
            line = at + start;
            at += group;
            lines += n;
        }
        // Block by block, to the end of the group that could not be passed
        // whole (or of what is there).
        const std::uint8_t* group_end = at + std::min<std::ptrdiff_t>(group, end - at);
        for (; group_end - at >= static_cast<std::ptrdiff_t>(block); at += block) {
            const BlockMasks m = Scan::classify_block(at);
            if (m.others != 0) return BlockRun{at, line, lines};
            if (m.newlines == 0) continue;
            const std::uint8_t* first = at + std::countr_zero(m.newlines);
            const int n = std::popcount(m.newlines);
            if (first - line >= longest || lines + n >= count) return BlockRun{at, line, lines};
            lines += n;
            line = at + (63 - std::countl_zero(m.newlines)) + 1;
        }
        if (end - at < static_cast<std::ptrdiff_t>(block)) return BlockRun{at, line, lines};
    }
}

[[gnu::noinline]] BlockRun run_blocks_base(const std::uint8_t* at, const std::uint8_t* end,
                                           const std::uint8_t* line, std::int64_t lines,
                                           std::int64_t count) {
    return run_blocks<PortableScan>(at, end, line, lines, count);
}

#if defined(VOD_SCAN_AVX2)
struct Avx2Scan {
    [[gnu::target("avx2")]] static BlockMasks classify_block(const std::uint8_t* at) {
        return classify_avx2(at);
    }
    [[gnu::target("bmi,lzcnt")]] static int trailing_zeros(std::uint64_t x) {
        return static_cast<int>(_tzcnt_u64(x));
    }
    [[gnu::target("bmi,lzcnt")]] static int leading_zeros(std::uint64_t x) {
        return static_cast<int>(_lzcnt_u64(x));
    }

    // As PortableScan's, with the form feeds and NUL bytes of the 8 blocks
    // gathered in one register: the least of each byte and the byte with
    // its form feed bits flipped is 0 exactly at a NUL byte or a form feed.
    [[gnu::target("avx2,popcnt,bmi,bmi2,lzcnt")]] static bool pass_group(const std::uint8_t* at,
                                                                         std::int64_t& start,
                                                                         std::int64_t& n) {
        const __m256i newline = _mm256_set1_epi8('\n');
        const __m256i form_feed = _mm256_set1_epi8('\f');
        __m256i least = _mm256_set1_epi8(-1);
        bool reaches_piece = false;
#pragma GCC unroll 8
        for (std::int64_t b = 0; b < group; b += static_cast<std::int64_t>(block)) {
            const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + b));
            const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + b + 32));
            least = _mm256_min_epu8(least, _mm256_min_epu8(x0, _mm256_xor_si256(x0, form_feed)));
            least = _mm256_min_epu8(least, _mm256_min_epu8(x1, _mm256_xor_si256(x1, form_feed)));
            const auto low =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x0, newline)));
            const auto high =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x1, newline)));
            follow_newlines<Avx2Scan>(std::uint64_t{high} << 32 | low, b, start, n, reaches_piece);
        }
        const int others = _mm256_movemask_epi8(_mm256_cmpeq_epi8(least, _mm256_setzero_si256()));
        return others == 0 && !reaches_piece;
    }
};

[[gnu::target("avx2,popcnt,bmi,bmi2,lzcnt"), gnu::noinline]] BlockRun run_blocks_avx2(
    const std::uint8_t* at, const std::uint8_t* end, const std::uint8_t* line, std::int64_t lines,
    std::int64_t count) {
    return run_blocks<Avx2Scan>(at, end, line, lines, count);
}
#endif

// The pass, with the block classifier of one build; inlined into each.
template <BlockMasks (*classify)(const std::uint8_t*),
          BlockRun (*run)(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                          std::int64_t, std::int64_t)>
[[gnu::always_inline]] inline ReportScan scan_lines(ReportFile& file, std::int64_t from,
                                                    std::int64_t count, std::int64_t limit,
                                                    ScanProgress* progress) {
    ReportScan scan;
    scan.position = from;
    if (count <= 0) return scan;
    ScanBuffer buffer(file, from, limit);
    std::int64_t p = from;  // the start of the line being passed
    std::int64_t lines = 0;
    bool hit_end = false;
    const auto done = [&] {
        scan.position = p;
        scan.lines = lines;
        scan.hit_end = hit_end;
        return scan;
    };
    // Pieces of 160 bytes of a line without newlines, form feeds or NUL
    // bytes, from p up to `to`; true when the count is reached.
    const auto pieces_before = [&](std::int64_t to) {
        while (to - p >= static_cast<std::int64_t>(piece)) {
            p += static_cast<std::int64_t>(piece);
            hit_end = false;
            if (++lines == count) return true;
        }
        return false;
    };

    for (;;) {
        if (!buffer.ensure(p, block + piece)) {
            scan.failed = true;
            return done();
        }
        if (progress != nullptr) progress->scanned(p);
        // Blocks of 64 bytes from the line's start while they lie in what
        // is read (every byte of the block before the end or the limit).
        std::int64_t q = p;
        while (q + static_cast<std::int64_t>(block) <= buffer.end()) {
            const std::uint8_t* const origin = buffer.at(q);
            const BlockRun passed =
                run(origin, buffer.at(buffer.end()), buffer.at(p), lines, count);
            if (passed.lines != lines) hit_end = false;
            lines = passed.lines;
            p = q + (passed.line - origin);
            q += passed.at - origin;
            if (q + static_cast<std::int64_t>(block) > buffer.end()) break;
            // A block the run stopped at: a form feed or a NUL byte in it, a
            // line of more than 160 bytes ending in it, or the count reached.
            const BlockMasks m = classify(buffer.at(q));
            if (m.others != 0) break;
            std::uint64_t newlines = m.newlines;
            if (newlines != 0) {
                const std::int64_t first = q + std::countr_zero(newlines);
                const int n = std::popcount(newlines);
                if (first - p < static_cast<std::int64_t>(piece) && lines + n < count) {
                    // Every line of the block ends at one of its newlines.
                    lines += n;
                    p = q + (63 - std::countl_zero(newlines)) + 1;
                    hit_end = false;
                } else {
                    while (newlines != 0) {
                        const std::int64_t at = q + std::countr_zero(newlines);
                        newlines &= newlines - 1;
                        if (pieces_before(at)) return done();
                        p = at + 1;
                        hit_end = false;
                        if (++lines == count) return done();
                    }
                }
            }
            q += static_cast<std::int64_t>(block);
        }
        // What the blocks passed over of a long line, in whole pieces.
        if (pieces_before(q)) return done();
        if (!buffer.ensure(p, piece)) {
            scan.failed = true;
            return done();
        }
        // One line by the reader's rule: a form feed or a NUL byte is near,
        // or the end of what is read.
        const std::int64_t available = buffer.end() - p;
        if (available <= 0 && buffer.ended()) {
            scan.at_end = true;
            return done();
        }
        const DisplayLine line = display_line(
            buffer.at(p), static_cast<std::size_t>(std::max<std::int64_t>(available, 0)));
        p += static_cast<std::int64_t>(line.length);
        hit_end = line.hit_end;
        if (++lines == count) return done();
    }
}

#if defined(VOD_SCAN_AVX2)
[[gnu::target("avx2,popcnt,bmi,bmi2,lzcnt")]] ReportScan scan_lines_avx2(ReportFile& file,
                                                                         std::int64_t from,
                                                                         std::int64_t count,
                                                                         std::int64_t limit,
                                                                         ScanProgress* progress) {
    return scan_lines<classify_avx2, run_blocks_avx2>(file, from, count, limit, progress);
}
#endif

}  // namespace

ReportScan scan_report_lines(ReportFile& file, std::int64_t from, std::int64_t count,
                             std::int64_t limit, ScanProgress* progress) {
#if defined(VOD_SCAN_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    if (avx2) return scan_lines_avx2(file, from, count, limit, progress);
#endif
    return scan_report_lines_baseline(file, from, count, limit, progress);
}

ReportScan scan_report_lines_baseline(ReportFile& file, std::int64_t from, std::int64_t count,
                                      std::int64_t limit, ScanProgress* progress) {
    return scan_lines<classify, run_blocks_base>(file, from, count, limit, progress);
}

}  // namespace vod
