#pragma once
// The run-length decoder of the .PCX loader, by stretches of output: the
// loader hands it one stretch of the work block at a time (the whole image
// area, or one kept line when the block keeps only part of the picture) and
// carries what a run leaves over into the next stretch. Bytes between
// stretches are dropped by drop_pcx_bytes.
//
// A byte of C0h or more starts a run of (byte AND 3Fh) copies of the byte
// after it; any other byte is one literal byte. The compressed chunk lies in
// the same block the output grows into, so a run may expand over input not
// yet read; such a run stops the decoding right after it (the overrun stop),
// and the input after its value byte is read again with the next chunk.
//
// Three builds of the same decoder: decode_pcx_stretch_sse2 classifies the
// input with SSE2 where the build targets x86-64 (elsewhere it is the
// portable one), decode_pcx_stretch_portable with 64-bit words everywhere,
// and decode_pcx_stretch takes the AVX2 build where the processor has AVX2
// and the SSE2 one otherwise. All give exactly what the plain one-token-
// at-a-time loop gives.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vod {

// Why a decoding pass returned.
enum class PcxStop : std::uint8_t {
    input_used,   // every input byte was decoded
    split_run,    // the last input byte starts a run: its value comes later
    overrun,      // a run covered its own value byte: read on after it again
    output_full,  // the stretch is full; a run may have copies left over
};

struct PcxDecodeStep {
    std::size_t in = 0;   // the first input byte not decoded
    std::size_t out = 0;  // where the next output byte goes
    PcxStop stop = PcxStop::input_used;
    // Copies of run_value that did not fit the stretch (output_full or
    // overrun of a run that reached the stretch's end).
    std::size_t run_left = 0;
    std::uint8_t run_value = 0;
};

// Decodes the input work[in, in_end) into work[out, out_end). Stops at the
// end of the input, at the overrun stop, or when the stretch is full (with
// the next token not yet taken, unless it was a run that did not fit). The
// output starts at or before the input; the overrun stop then keeps it from
// ever passing the input.
PcxDecodeStep decode_pcx_stretch(std::span<std::uint8_t> work, std::size_t out, std::size_t out_end,
                                 std::size_t in, std::size_t in_end);
PcxDecodeStep decode_pcx_stretch_sse2(std::span<std::uint8_t> work, std::size_t out,
                                      std::size_t out_end, std::size_t in, std::size_t in_end);
PcxDecodeStep decode_pcx_stretch_portable(std::span<std::uint8_t> work, std::size_t out,
                                          std::size_t out_end, std::size_t in, std::size_t in_end);

// decode_pcx_run_length (pcx_loader.hpp) with the SSE2 and the portable
// builds.
std::size_t decode_pcx_run_length_sse2(std::span<std::uint8_t> work, std::size_t& out,
                                       std::size_t out_end, std::size_t in_start,
                                       std::size_t in_count);
std::size_t decode_pcx_run_length_portable(std::span<std::uint8_t> work, std::size_t& out,
                                           std::size_t out_end, std::size_t in_start,
                                           std::size_t in_count);

struct PcxDropStep {
    std::size_t in = 0;                  // the first input byte not taken
    std::uint64_t dropped = 0;           // output bytes dropped, at most the count asked
    PcxStop stop = PcxStop::input_used;  // input_used, split_run, or output_full
                                         // once `count` bytes are dropped
    std::size_t run_left = 0;            // copies of the last run beyond the count
    std::uint8_t run_value = 0;
};

// Decodes work[in, in_end) without writing anything until `count` output
// bytes have been passed over.
PcxDropStep drop_pcx_bytes(std::span<const std::uint8_t> work, std::size_t in, std::size_t in_end,
                           std::uint64_t count);

// One bit per byte of work[at, at + 64): set for bytes of C0h or more (the
// first byte in the lowest bit). Exposed for the tests of both builds.
std::uint64_t pcx_run_bytes_wide(const std::uint8_t* at);
std::uint64_t pcx_run_bytes_portable(const std::uint8_t* at);
// Of those run bytes, the ones that start a run when a token starts at the
// first byte (the others are the values of the runs before them).
std::uint64_t pcx_run_tokens(std::uint64_t run_bytes);

}  // namespace vod
