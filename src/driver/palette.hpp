#pragma once
// The software video BIOS's colours: 16 palette registers holding 6-bit EGA
// colour values (bits 5..0 = r g b R G B: lower case the one-third, upper
// case the two-thirds intensity of each primary). A pixel's colour index
// picks a register; the register's value picks one of 64 colours.

#include <array>
#include <cstdint>

namespace vod {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<std::uint8_t, 16>;

// The registers after a mode set: the adapter's default colours.
Palette default_palette();

// The colour an EGA colour value (0..63) shows.
Rgb ega_to_rgb(std::uint8_t ega_value);

}  // namespace vod
