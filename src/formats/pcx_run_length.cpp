// The run-length decoder of the .PCX loader.
//
// Most of the output is written in windows of 64 input bytes. A window
// starts only where it is safe as a whole: its input is all there, and the
// output it can make (at most 2017 bytes from 64 input bytes, plus the 64
// bytes a wide store may write beyond a token) stays inside the stretch and
// below the input. Inside a window nothing is checked per byte: the run
// bytes of the window are found at once as a 64-bit mask, each stretch of
// literals is copied 16 bytes at a time and each run is written with 16-byte
// stores, the bytes written beyond a token being overwritten by the next.
// The overrun stop cannot happen in such a window, as no write reaches the
// input.
//
// Three builds share this code: SSE2 (x86-64's baseline), AVX2 (chosen at
// the first call where the processor has it: one 32-byte store where SSE2
// needs two, 32 bytes compared at once) and 64-bit words (any processor).
//
// Where a window is not safe (near the end of the stretch, of the input, or
// where the output has caught up with the input), tokens are decoded one at
// a time as the plain loop does: the value byte of a run is inverted in
// place before the run is written, and a value byte that reads back as the
// value has been covered by the run, which is the overrun stop.

#include "formats/pcx_run_length.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VOD_PCX_AVX2 1
#endif

#include "formats/pcx_loader.hpp"

namespace vod {
namespace {

constexpr std::uint8_t run_flag = 0xC0;
constexpr std::size_t window = 64;
// Input a window may read: its 64 bytes, the value of a run in its last
// byte, and the 64 bytes a literal copy that starts inside it may take.
constexpr std::size_t window_input = 2 * window;
// Output a window may write from its first output byte on: 32 runs of 63
// and one literal, and 64 bytes of stores beyond the last token.
constexpr std::size_t window_output = 2017 + 64 + 31;

std::uint64_t load_word(const std::uint8_t* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int k = 0; k < 8; ++k) swapped |= ((word >> (8 * k)) & 0xFF) << (8 * (7 - k));
        word = swapped;
    }
    return word;
}

void copy16(std::uint8_t* to, const std::uint8_t* from) {
    std::memcpy(to, from, 16);
}

std::uint64_t run_bytes_portable(const std::uint8_t* at) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) {
        const std::uint64_t word = load_word(at + 8 * k);
        // Bit 7 of a byte stays set where bits 7 and 6 both are.
        const std::uint64_t high = word & (word << 1) & 0x8080808080808080u;
        // One bit a byte, gathered into the top byte in the bytes' order.
        const std::uint64_t gathered = ((high >> 7) * 0x0102040810204080u) >> 56;
        bits |= gathered << (8 * k);
    }
    return bits;
}

// Within each unbroken sequence of run bytes the tokens are its first
// byte, its third, and so on; the others are values. The sequences that
// start on odd bits are found and added to the mask: the carries run
// through each sequence and flip the even/odd pattern where it starts on
// an odd bit. (The escaped characters of a text whose escape character
// escapes itself are found the same way.)
inline std::uint64_t run_tokens(std::uint64_t run_bytes) {
    constexpr std::uint64_t even_bits = 0x5555555555555555u;
    const std::uint64_t follows_run = run_bytes << 1;
    const std::uint64_t odd_starts = run_bytes & ~even_bits & ~follows_run;
    const std::uint64_t flipped = (odd_starts + run_bytes) << 1;
    const std::uint64_t values = (even_bits ^ flipped) & follows_run;
    return run_bytes & ~values;
}

struct PortableOps {
    static std::uint64_t classify(const std::uint8_t* at) { return run_bytes_portable(at); }
    static void fill16(std::uint8_t* to, std::uint8_t value) {
        const std::uint64_t pattern = value * std::uint64_t{0x0101010101010101};
        std::memcpy(to, &pattern, 8);
        std::memcpy(to + 8, &pattern, 8);
    }
    static void fill32(std::uint8_t* to, std::uint8_t value) {
        fill16(to, value);
        fill16(to + 16, value);
    }
    static void copy32(std::uint8_t* to, const std::uint8_t* from) {
        copy16(to, from);
        copy16(to + 16, from + 16);
    }
    static std::uint8_t* runs_window(const std::uint8_t* in, std::uint8_t* out);
};

#if defined(__SSE2__)
// Sixteen copies of every byte value: a run's store is a load from here.
struct alignas(16) Fills {
    std::uint8_t bytes[256][16];
    constexpr Fills() : bytes{} {
        for (int v = 0; v < 256; ++v)
            for (int k = 0; k < 16; ++k) bytes[v][k] = static_cast<std::uint8_t>(v);
    }
};
constexpr Fills fills{};

std::uint64_t run_bytes_sse2(const std::uint8_t* at) {
    const __m128i flag = _mm_set1_epi8(static_cast<char>(run_flag));
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * k));
        // x >= C0h, unsigned: the larger of x and C0h is x.
        const __m128i is_run = _mm_cmpeq_epi8(_mm_max_epu8(x, flag), x);
        bits |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(is_run)))
                << (16 * k);
    }
    return bits;
}

struct WideOps {
    static std::uint64_t classify(const std::uint8_t* at) { return run_bytes_sse2(at); }
    static void fill16(std::uint8_t* to, std::uint8_t value) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_load_si128(reinterpret_cast<const __m128i*>(fills.bytes[value])));
    }
    static void fill32(std::uint8_t* to, std::uint8_t value) {
        const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(fills.bytes[value]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), v);
    }
    static void copy32(std::uint8_t* to, const std::uint8_t* from) {
        copy16(to, from);
        copy16(to + 16, from + 16);
    }
    static std::uint8_t* runs_window(const std::uint8_t* in, std::uint8_t* out);
};
#else
using WideOps = PortableOps;
#endif

#if defined(VOD_PCX_AVX2)
#define VOD_AVX2_TARGET gnu::target("avx2,bmi,bmi2,popcnt,lzcnt")
struct Avx2Ops {
    [[VOD_AVX2_TARGET]] static std::uint64_t classify(const std::uint8_t* at) {
        const __m256i flag = _mm256_set1_epi8(static_cast<char>(run_flag));
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        const auto low = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(a, flag), a)));
        const auto high = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(b, flag), b)));
        return std::uint64_t{low} | std::uint64_t{high} << 32;
    }
    [[VOD_AVX2_TARGET]] static void fill16(std::uint8_t* to, std::uint8_t value) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_set1_epi8(static_cast<char>(value)));
    }
    [[VOD_AVX2_TARGET]] static void fill32(std::uint8_t* to, std::uint8_t value) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                            _mm256_set1_epi8(static_cast<char>(value)));
    }
    [[VOD_AVX2_TARGET]] static void copy32(std::uint8_t* to, const std::uint8_t* from) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
    }
    static std::uint8_t* runs_window(const std::uint8_t* in, std::uint8_t* out);
};
#endif

// A window of 32 runs, written from `out`; returns the new end of output.
// Kept out of the window's loop, which it would only make longer.
template <class Ops>
[[gnu::always_inline]] inline std::uint8_t* decode_runs_window(const std::uint8_t* in,
                                                               std::uint8_t* out) {
    for (std::size_t r = 0; r < window; r += 2) {
        const std::size_t count = in[r] & 0x3F;
        const std::uint8_t value = in[r + 1];
        Ops::fill32(out, value);
        Ops::fill32(out + 32, value);
        out += count;
    }
    return out;
}

[[gnu::noinline]] std::uint8_t* PortableOps::runs_window(const std::uint8_t* in,
                                                         std::uint8_t* out) {
    return decode_runs_window<PortableOps>(in, out);
}
#if defined(__SSE2__)
[[gnu::noinline]] std::uint8_t* WideOps::runs_window(const std::uint8_t* in, std::uint8_t* out) {
    return decode_runs_window<WideOps>(in, out);
}
#endif
#if defined(VOD_PCX_AVX2)
[[gnu::noinline, VOD_AVX2_TARGET]] std::uint8_t* Avx2Ops::runs_window(const std::uint8_t* in,
                                                                      std::uint8_t* out) {
    return decode_runs_window<Avx2Ops>(in, out);
}
#endif

// Decodes the window of 64 input bytes at w[i], writing from w[o]; returns
// the input bytes it took (64 or 65). The window starts at a token.
template <class Ops>
[[gnu::always_inline]] inline std::size_t decode_window(std::uint8_t* w, std::size_t i,
                                                        std::size_t& o) {
    const std::uint8_t* const in = w + i;
    std::uint8_t* out = w + o;
    std::uint64_t runs = run_tokens(Ops::classify(in));
    // A window of runs only (areas of one colour): 32 runs, with no
    // literals between them to look for.
    if (runs == 0x5555555555555555u) [[unlikely]] {
        o = static_cast<std::size_t>(Ops::runs_window(in, out) - w);
        return window;
    }
    std::size_t p = 0;  // the next token of the window
    while (runs != 0) {
        const std::size_t r = static_cast<unsigned>(std::countr_zero(runs));
        runs &= runs - 1;
        const std::size_t literals = r - p;
        Ops::copy32(out, in + p);
        if (literals > 32) Ops::copy32(out + 32, in + p + 32);
        out += literals;
        const std::size_t count = in[r] & 0x3F;
        const std::uint8_t value = in[r + 1];
        Ops::fill32(out, value);
        if (count > 32) Ops::fill32(out + 32, value);
        out += count;
        p = r + 2;
    }
    if (p < window) {
        Ops::copy32(out, in + p);
        Ops::copy32(out + 32, in + p + 32);
        out += window - p;
        p = window;
    }
    o = static_cast<std::size_t>(out - w);
    return p;
}

template <class Ops>
[[gnu::always_inline]] inline PcxDecodeStep decode_stretch(std::span<std::uint8_t> work,
                                                           std::size_t o, std::size_t out_end,
                                                           std::size_t i, std::size_t in_end) {
    std::uint8_t* const w = work.data();
    out_end = std::min(out_end, work.size());
    in_end = std::min(in_end, work.size());
    o = std::min(o, out_end);
    PcxDecodeStep step{};
    for (;;) {
        while (i + window_input <= in_end && o + window_output <= out_end && o + window_output <= i)
            i += decode_window<Ops>(w, i, o);

        step.in = i;
        step.out = o;
        if (i >= in_end) return step;  // input_used
        if (o >= out_end) {
            step.stop = PcxStop::output_full;
            return step;
        }
        const std::uint8_t b = w[i];
        if (b < run_flag) {
            w[o++] = b;
            ++i;
            continue;
        }
        if (i + 1 == in_end) {
            step.stop = PcxStop::split_run;
            return step;
        }
        const std::uint8_t value = w[i + 1];
        w[i + 1] = static_cast<std::uint8_t>(~value);
        const std::size_t count = b & 0x3F;
        const std::size_t n = std::min(count, out_end - o);
        if (o + 64 <= out_end && o + 64 <= i) {
            // Room for 64 bytes of stores before the stretch's end and the
            // input: no call for the run.
            Ops::fill32(w + o, value);
            Ops::fill32(w + o + 32, value);
        } else if (n > 0) {
            std::memset(w + o, value, n);
        }
        o += n;
        const bool covered = w[i + 1] == value;
        i += 2;
        if (covered || n < count) {
            step.in = i;
            step.out = o;
            step.stop = covered ? PcxStop::overrun : PcxStop::output_full;
            step.run_left = count - n;
            step.run_value = value;
            return step;
        }
    }
}

}  // namespace

std::uint64_t pcx_run_tokens(std::uint64_t run_bytes) {
    return run_tokens(run_bytes);
}

std::uint64_t pcx_run_bytes_portable(const std::uint8_t* at) {
    return run_bytes_portable(at);
}

std::uint64_t pcx_run_bytes_wide(const std::uint8_t* at) {
    return WideOps::classify(at);
}

#if defined(VOD_PCX_AVX2)
namespace {
[[VOD_AVX2_TARGET]] PcxDecodeStep decode_stretch_avx2(std::span<std::uint8_t> work, std::size_t out,
                                                      std::size_t out_end, std::size_t in,
                                                      std::size_t in_end) {
    return decode_stretch<Avx2Ops>(work, out, out_end, in, in_end);
}
bool has_avx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return avx2;
}
}  // namespace
#endif

PcxDecodeStep decode_pcx_stretch(std::span<std::uint8_t> work, std::size_t out, std::size_t out_end,
                                 std::size_t in, std::size_t in_end) {
#if defined(VOD_PCX_AVX2)
    if (has_avx2()) return decode_stretch_avx2(work, out, out_end, in, in_end);
#endif
    return decode_stretch<WideOps>(work, out, out_end, in, in_end);
}

PcxDecodeStep decode_pcx_stretch_sse2(std::span<std::uint8_t> work, std::size_t out,
                                      std::size_t out_end, std::size_t in, std::size_t in_end) {
    return decode_stretch<WideOps>(work, out, out_end, in, in_end);
}

PcxDecodeStep decode_pcx_stretch_portable(std::span<std::uint8_t> work, std::size_t out,
                                          std::size_t out_end, std::size_t in, std::size_t in_end) {
    return decode_stretch<PortableOps>(work, out, out_end, in, in_end);
}

PcxDropStep drop_pcx_bytes(std::span<const std::uint8_t> work, std::size_t in, std::size_t in_end,
                           std::uint64_t count) {
    const std::uint8_t* const w = work.data();
    in_end = std::min(in_end, work.size());
    PcxDropStep step{};
    std::size_t i = in;
    std::uint64_t dropped = 0;
    while (dropped < count) {
        if (i >= in_end) {
            step.in = i;
            step.dropped = dropped;
            return step;  // input_used
        }
        const std::uint8_t b = w[i];
        if (b < run_flag) {
            ++dropped;
            ++i;
            continue;
        }
        if (i + 1 == in_end) {
            step.in = i;
            step.dropped = dropped;
            step.stop = PcxStop::split_run;
            return step;
        }
        const std::uint64_t run = b & 0x3F;
        const std::uint64_t take = std::min(run, count - dropped);
        dropped += take;
        step.run_left = static_cast<std::size_t>(run - take);
        step.run_value = w[i + 1];
        i += 2;
    }
    step.in = i;
    step.dropped = dropped;
    step.stop = PcxStop::output_full;
    if (step.run_left == 0) step.run_value = 0;
    return step;
}

namespace {

template <PcxDecodeStep (*decode)(std::span<std::uint8_t>, std::size_t, std::size_t, std::size_t,
                                  std::size_t)>
std::size_t run_length(std::span<std::uint8_t> work, std::size_t& out, std::size_t out_end,
                       std::size_t in_start, std::size_t in_count) {
    out_end = std::min(out_end, work.size());
    const std::size_t in_end = std::min(in_start + in_count, work.size());
    std::size_t i = in_start;
    if (out < out_end) {
        const PcxDecodeStep step = decode(work, out, out_end, in_start, in_end);
        out = step.out;
        switch (step.stop) {
            case PcxStop::input_used:
                return 0;
            case PcxStop::split_run:
                return 1;
            case PcxStop::overrun:
                return in_end - step.in;
            case PcxStop::output_full:
                i = step.in;
                break;
        }
    }
    // Output at or beyond out_end is dropped; the input goes on to be read.
    const PcxDropStep rest = drop_pcx_bytes(work, i, in_end, ~std::uint64_t{0});
    return rest.stop == PcxStop::split_run ? 1 : 0;
}

}  // namespace

std::size_t decode_pcx_run_length(std::span<std::uint8_t> work, std::size_t& out,
                                  std::size_t out_end, std::size_t in_start, std::size_t in_count) {
    return run_length<decode_pcx_stretch>(work, out, out_end, in_start, in_count);
}

std::size_t decode_pcx_run_length_sse2(std::span<std::uint8_t> work, std::size_t& out,
                                       std::size_t out_end, std::size_t in_start,
                                       std::size_t in_count) {
    return run_length<decode_pcx_stretch_sse2>(work, out, out_end, in_start, in_count);
}

std::size_t decode_pcx_run_length_portable(std::span<std::uint8_t> work, std::size_t& out,
                                           std::size_t out_end, std::size_t in_start,
                                           std::size_t in_count) {
    return run_length<decode_pcx_stretch_portable>(work, out, out_end, in_start, in_count);
}

}  // namespace vod
