/*
 * Converts EGA colour values to 8-bit RGB and back; a value from 0 to 63 comes through ega_to_rgb
 * and then ega_value unchanged.
 */
#include "formats/ega_levels.hpp"

namespace vod {

EgaPalette standard_ega_palette() {
    return {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
            0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
}

Rgb ega_to_rgb(std::uint8_t v) {
    auto level = [v](int primary_bit, int secondary_bit) {
        // The primary bit counts 2 and the secondary bit 1: 0x14 has bits 4 and 2 set, giving red
        // 170, green 85 and blue 0.
        int l = ((v >> primary_bit) & 1) * 2 + ((v >> secondary_bit) & 1);
        return static_cast<std::uint8_t>(l * 0x55);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

std::uint8_t ega_value(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    static constexpr std::uint8_t red_bits[4] = {0x00, 0x20, 0x04, 0x24};
    static constexpr std::uint8_t green_bits[4] = {0x00, 0x10, 0x02, 0x12};
    static constexpr std::uint8_t blue_bits[4] = {0x00, 0x08, 0x01, 0x09};
    return static_cast<std::uint8_t>(red_bits[red / 64] | green_bits[green / 64] |
                                     blue_bits[blue / 64]);
}

}  // namespace vod
