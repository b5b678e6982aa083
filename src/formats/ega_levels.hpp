#pragma once
// EGA colour values, as a palette register and a picture's colour map know
// them: 6 bits r g b R G B, lower case the one-third, upper case the
// two-thirds intensity of each primary. A colour index picks one of 16
// values; the value picks one of 64 colours.

#include <array>
#include <cstdint>

namespace vod {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// 16 EGA colour values (0..63), in palette order.
using EgaPalette = std::array<std::uint8_t, 16>;

// The standard colours: an adapter's registers after a mode set.
EgaPalette standard_ega_palette();

// The colour an EGA colour value (0..63) shows: each primary at 0, 85, 170
// or 255.
Rgb ega_to_rgb(std::uint8_t ega_value);

// The EGA colour value of a colour map entry: each primary's level is its
// top two bits.
std::uint8_t ega_value(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace vod
