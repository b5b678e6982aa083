/*
 * Turns the bytes of a PCX file into colour indices with 16 colours, the indices into RGB triples,
 * and triples into PNG bytes. decode_shown_picture merges the loader's separate bit planes into
 * one index a pixel, picture_rgb looks the indices up, and encode_png takes triples together with
 * the width and height they were made for. Failure comes back as an empty optional or an empty
 * vector.
 */
#include "toolkit/pictures/shown_picture.hpp"

// The desktop has libpng; a page has none, and takes the small writer of the
// stb collection, whose image reader kvtool uses already.
#ifdef __EMSCRIPTEN__
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#else
#include <png.h>
#endif

#include <algorithm>

#include "formats/ega_levels.hpp"
#include "formats/pcx_loader.hpp"

namespace vod::toolkit {

std::optional<ShownPicture> decode_shown_picture(std::span<const std::uint8_t> pcx_file,
                                                 bool own_palette, int max_width, int max_height) {
    constexpr int screen_planes = 4;
    PcxMemorySource source(pcx_file);
    const PcxPicture loaded = load_pcx_picture(source, screen_planes);
    if (loaded.code != PcxResult::shown || !loaded.work) return std::nullopt;
    const PcxLayout& l = loaded.layout;
    ShownPicture picture;
    // The width is also held to the pixels a line's bytes can hold, so that line[x / 8] stays
    // within its line.
    picture.width = static_cast<int>(
        std::clamp<std::int64_t>(std::min(l.width, l.bytes_per_line * 8), 0, max_width));
    picture.height = static_cast<int>(std::clamp<std::int64_t>(l.rows, 0, max_height));
    picture.indices.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    const std::uint8_t* work = loaded.work->data();
    for (int y = 0; y < picture.height; ++y)
        for (int p = 0; p < screen_planes; ++p) {
            const std::uint8_t* line =
                work + (static_cast<std::int64_t>(p) * l.rows + y) * l.bytes_per_line;
            // The leftmost pixel is the top bit of its byte: x = 10 tests bit 5 of line[1]. A
            // pixel set in planes 0 and 2 alone gets index 1 + 4 = 5.
            for (int x = 0; x < picture.width; ++x)
                if ((line[x / 8] >> (7 - x % 8)) & 1)
                    picture.indices[static_cast<std::size_t>(y) * picture.width + x] |=
                        static_cast<std::uint8_t>(1 << p);
        }
    const EgaPalette registers = standard_ega_palette();
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint8_t* rgb = loaded.header.colour_map.data() + i * 3;
        picture.colours[i] =
            ega_to_rgb(own_palette ? ega_value(rgb[0], rgb[1], rgb[2]) : registers[i]);
    }
    return picture;
}

std::vector<std::uint8_t> picture_rgb(const ShownPicture& picture) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(picture.indices.size() * 3);
    for (const std::uint8_t i : picture.indices) {
        // The mask keeps the lookup within the 16 colours even for indices that were not made by
        // decode_shown_picture.
        const Rgb c = picture.colours[i & 15];
        rgb.insert(rgb.end(), {c.red, c.green, c.blue});
    }
    return rgb;
}

std::vector<std::uint8_t> encode_png(std::span<const std::uint8_t> rgb, int width, int height) {
    // The PNG writers get a bare pointer and trust the dimensions, so a span of another length is
    // turned away here.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return {};
#ifdef __EMSCRIPTEN__
    std::vector<std::uint8_t> bytes;
    const auto append = [](void* to, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(to);
        const auto* from = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), from, from + size);
    };
    if (stbi_write_png_to_func(append, &bytes, width, height, 3, rgb.data(), width * 3) == 0)
        return {};
    return bytes;
#else
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer, libpng just reports the size it needs; the second call writes into a vector
    // of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    // The second call sets size to the bytes it wrote, and the vector is cut to that.
    bytes.resize(size);
    return bytes;
#endif
}

}  // namespace vod::toolkit
