#pragma once
// Turning a picture into colour indices of a 16-colour palette: each pixel
// the nearest colour (none), with an 8 x 8 Bayer threshold added first
// (ordered), or with Floyd-Steinberg error diffusion (fs), which spreads
// each pixel's error over its neighbours 7/16 ahead, 3/16, 5/16 and 1/16 on
// the next line, going left to right and right to left on alternate lines.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "driver/palette.hpp"
#include "toolkit/pictures/picture_decode.hpp"

namespace vod::toolkit {

enum class Dither { none, ordered, floyd_steinberg };
std::optional<Dither> parse_dither(std::string_view word);

std::vector<std::uint8_t> dither_picture(const RgbPicture& picture,
                                         const std::array<Rgb, 16>& colours, Dither dither);

// The root mean square difference a primary between two pictures of one
// size, on the scale 0..255.
double rms_error(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
// The same after both pictures (RGB, width x height) are averaged over 3 x 3
// pixels (edge pixels repeated), as the eye mixes the dots of a dithered
// picture: the error of the colour seen rather than of each dot.
double seen_rms_error(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                      int width, int height);

}  // namespace vod::toolkit
