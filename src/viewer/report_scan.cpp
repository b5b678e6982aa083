// Passing over display lines in blocks.
//
// The file is read a megabyte at a time into one buffer, and looked at 64
// bytes at a time: one mask of the newlines in them, one of the bytes that
// can end or cut a line otherwise (form feeds and NUL bytes). Where there
// are none of the latter, every newline ends a display line, and a line
// longer than 160 bytes is cut into pieces of exactly 160, which can be
// counted without looking at them again: the lines of a block are counted
// all at once. Where a form feed or a NUL byte comes up, or near the end of
// the buffer or of the file, lines are taken one at a time by the line
// reader's own rule (display_line), which the block count agrees with.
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
constexpr std::size_t buffer_bytes = std::size_t{1} << 20;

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

// The pass, with the block classifier of one build; inlined into each.
template <BlockMasks (*classify)(const std::uint8_t*)>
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
    return scan_lines<classify_avx2>(file, from, count, limit, progress);
}
#endif

}  // namespace

ReportScan scan_report_lines(ReportFile& file, std::int64_t from, std::int64_t count,
                             std::int64_t limit, ScanProgress* progress) {
#if defined(VOD_SCAN_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    if (avx2) return scan_lines_avx2(file, from, count, limit, progress);
#endif
    return scan_lines<classify>(file, from, count, limit, progress);
}

}  // namespace vod
