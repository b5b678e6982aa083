#pragma once
// Test helpers for the .PCX loader: the plain in-place decoding loop, one
// token at a time, that the fast decoder must match; a plain reference
// decoder that holds the whole file in memory; and the driver's image layout
// of a picture given as colour indices. The loader's chunked in-place
// decoding must agree with them byte for byte.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "formats/pcx_loader.hpp"
#include "formats/pcx_writer.hpp"

namespace vod::testing_support {

// The plain loop of decode_pcx_run_length: every byte bounds-checked, every
// run a memset, the overrun stop by the inverted value byte.
inline std::size_t plain_decode_run_length(std::span<std::uint8_t> work, std::size_t& out,
                                           std::size_t out_end, std::size_t in_start,
                                           std::size_t in_count) {
    out_end = std::min(out_end, work.size());
    const std::size_t in_end = std::min(in_start + in_count, work.size());
    std::uint8_t* const w = work.data();
    std::size_t i = in_start;
    while (i < in_end) {
        const std::uint8_t b = w[i];
        if (b < 0xC0) {
            if (out < out_end) w[out++] = b;
            ++i;
            continue;
        }
        if (i + 1 == in_end) return 1;  // the run's value comes with the next chunk
        const std::uint8_t value = w[i + 1];
        w[i + 1] = static_cast<std::uint8_t>(~value);
        const std::size_t count = std::min<std::size_t>(b & 0x3F, out_end - std::min(out, out_end));
        if (count > 0) std::memset(w + out, value, count);
        out += count;
        if (w[i + 1] == value) return in_end - (i + 2);  // the run reached unread input
        i += 2;
    }
    return 0;
}

// The decoded data of a whole file, as one stream (no line is dropped or
// cut): what every kept part of a picture is taken from.
inline std::vector<std::uint8_t> decoded_stream(std::span<const std::uint8_t> file,
                                                std::size_t limit) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = pcx_header_size; i < file.size() && out.size() < limit; ++i) {
        std::uint8_t b = file[i];
        std::size_t count = 1;
        if (b >= 0xC0) {
            if (i + 1 >= file.size()) break;
            count = b & 0x3F;
            b = file[++i];
        }
        for (std::size_t k = 0; k < count && out.size() < limit; ++k) out.push_back(b);
    }
    return out;
}

// Decodes the data after the header sequentially into plane lines x bytes
// per line bytes (what does not fit is dropped) and reorders the lines so
// that all rows of plane 0 come first.
inline std::vector<std::uint8_t> reference_decode(std::span<const std::uint8_t> file) {
    std::array<std::uint8_t, pcx_header_size> head{};
    for (std::size_t i = 0; i < head.size() && i < file.size(); ++i) head[i] = file[i];
    const PcxLayout l = pcx_layout(parse_pcx_header(head), 4);
    std::vector<std::uint8_t> decoded(static_cast<std::size_t>(l.image_bytes));
    std::size_t out = 0;
    for (std::size_t i = pcx_header_size; i < file.size(); ++i) {
        std::uint8_t b = file[i];
        std::size_t count = 1;
        if (b >= 0xC0) {
            if (i + 1 >= file.size()) break;
            count = b & 0x3F;
            b = file[++i];
        }
        for (std::size_t k = 0; k < count && out < decoded.size(); ++k) decoded[out++] = b;
    }
    std::vector<std::uint8_t> image(decoded.size());
    const std::size_t bpl = static_cast<std::size_t>(l.bytes_per_line);
    for (std::int64_t r = 0; r < l.rows; ++r)
        for (int p = 0; p < l.planes; ++p)
            for (std::size_t j = 0; j < bpl; ++j)
                image[(static_cast<std::size_t>(p) * l.rows + r) * bpl + j] =
                    decoded[(static_cast<std::size_t>(r) * l.planes + p) * bpl + j];
    return image;
}

// The picture in the driver's layout: 4 planes of `height` lines of
// bytes_per_line bytes, bits beyond the width 0.
inline std::vector<std::uint8_t> planar_image(const PcxImage& image, int bytes_per_line) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(4) * image.height * bytes_per_line);
    for (int p = 0; p < 4; ++p)
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if ((image.pixels[static_cast<std::size_t>(y) * image.width + x] >> p) & 1)
                    out[(static_cast<std::size_t>(p) * image.height + y) * bytes_per_line +
                        x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    return out;
}

// A picture of random colours (a fixed generator, so runs are repeatable),
// with `flat` rows of one colour each to give long runs as well.
inline PcxImage random_picture(int width, int height, unsigned seed, int flat_every = 0) {
    PcxImage image{width, height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height),
                   ega_default_palette()};
    unsigned state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            const bool flat = flat_every > 0 && y % flat_every != 0;
            image.pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(flat ? y % 16 : (state >> 16) & 15);
        }
    return image;
}

}  // namespace vod::testing_support
