#pragma once
// A .PCX picture as the viewer shows it, for thumbnails and for checking
// imported pictures: decoded by the loader the viewer shows it with, its
// colour indices in the colours the screen shows (the file's palette when the item path
// ends in ".pcx" in lower case, else the default EGA colours), cut to the
// part a 640 x 480 screen shows.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/ega_levels.hpp"

namespace vod::toolkit {

struct ShownPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // one colour index a pixel, row by row
    std::array<Rgb, 16> colours{};
};

// None when the loader cannot decode the bytes.
std::optional<ShownPicture> decode_shown_picture(std::span<const std::uint8_t> pcx_file,
                                                 bool own_palette, int max_width = 640,
                                                 int max_height = 480);

// The picture as RGB triples, row by row.
std::vector<std::uint8_t> picture_rgb(const ShownPicture& picture);

// An RGB picture as PNG file bytes; empty when libpng fails.
std::vector<std::uint8_t> encode_png(std::span<const std::uint8_t> rgb, int width, int height);

}  // namespace vod::toolkit
