// The fast run-length decoder against the plain one, on any bytes. The first
// bytes choose a block and where the input and the output lie in it (apart,
// or the output just behind the input, as in-place chunks put them); the
// rest fills the block. Every input is decoded four ways, the plain loop
// and the builds of the fast decoder (the processor's own, SSE2 and
// portable), and the result code, the output position and every output
// byte must agree.
//
// The same bytes taken as a whole file are then loaded for a screen of the
// size the bytes choose, put where they choose: the part the block keeps
// must be that part of the plain decoder's whole picture.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../tests/unit/pcx_reference.hpp"
#include "formats/pcx_loader.hpp"
#include "formats/pcx_run_length.hpp"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

std::size_t take(const std::uint8_t* data, std::size_t at) {
    return static_cast<std::size_t>(data[at]) | static_cast<std::size_t>(data[at + 1]) << 8;
}

void decoders_agree(const std::uint8_t* data, std::size_t size) {
    const std::size_t block_size = 1 + take(data, 0) % 20000 + (data[8] & 1 ? 40000 : 0);
    const std::size_t in_count = take(data, 2) % (block_size + 1);
    const std::size_t in_start =
        block_size - in_count - take(data, 4) % (block_size - in_count + 1);
    // The output starts at or before the input, as in the loader: a run that
    // reaches unread input stops the decoding, so the output never passes it.
    const std::size_t out_start = take(data, 6) % (in_start + 1);
    const std::size_t out_end =
        out_start + data[9] * std::size_t{97} % (block_size - out_start + 1);

    std::vector<std::uint8_t> block(block_size);
    const std::size_t body = size - 10;
    for (std::size_t i = 0; i < block_size; ++i) block[i] = body > 0 ? data[10 + i % body] : 0;
    // The input proper starts with the body, so that short inputs decide it.
    for (std::size_t i = 0; i < in_count && i < body; ++i) block[in_start + i] = data[10 + i];

    std::vector<std::uint8_t> plain = block;
    std::size_t plain_out = out_start;
    const std::size_t plain_left = vod::testing_support::plain_decode_run_length(
        plain, plain_out, out_end, in_start, in_count);
    using Decode = std::size_t (*)(std::span<std::uint8_t>, std::size_t&, std::size_t, std::size_t,
                                   std::size_t);
    for (Decode decode :
         {Decode{vod::decode_pcx_run_length}, Decode{vod::decode_pcx_run_length_sse2},
          Decode{vod::decode_pcx_run_length_portable}}) {
        std::vector<std::uint8_t> work = block;
        std::size_t out = out_start;
        check(decode(work, out, out_end, in_start, in_count) == plain_left);
        check(out == plain_out);
        if (out > out_start)
            check(std::memcmp(work.data() + out_start, plain.data() + out_start, out - out_start) ==
                  0);
    }
}

void screen_load_agrees(const std::uint8_t* data, std::size_t size) {
    if (size < vod::pcx_header_size) return;
    std::array<std::uint8_t, vod::pcx_header_size> head{};
    std::copy(data, data + head.size(), head.begin());
    const vod::PcxHeader header = vod::parse_pcx_header(head);
    // The reference holds the whole picture: keep it small.
    if (vod::pcx_layout(header, 4).image_bytes > (std::int64_t{1} << 20)) return;
    const vod::PcxScreen screen{8 * (1 + data[0] % 100), data[1] % 200, 1 + data[2] % 4,
                                static_cast<std::int8_t>(data[3]) * 3,
                                static_cast<std::int8_t>(data[12])};
    vod::PcxMemorySource source({data, size});
    const vod::PcxPicture picture = vod::load_pcx_picture(source, screen);
    check(picture.code == vod::pcx_result::shown);
    const vod::PcxLayout& l = picture.layout;
    const vod::PcxKept& k = l.kept;
    const std::vector<std::uint8_t> whole = vod::testing_support::reference_decode({data, size});
    const std::uint8_t* got = picture.work->data();
    for (int p = 0; p < k.planes; ++p)
        for (std::int64_t r = 0; r < k.rows; ++r)
            for (std::int64_t b = 0; b < k.bytes_per_line; ++b)
                check(*got++ ==
                      whole[static_cast<std::size_t>(
                          (p * l.rows + k.first_row + r) * l.bytes_per_line + k.first_byte + b)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 13) return 0;
    decoders_agree(data, size);
    screen_load_agrees(data, size);
    return 0;
}
