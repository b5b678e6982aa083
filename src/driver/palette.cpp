/*
 * Supplies sixteen default register values and expands a 6-bit colour value to RGB.
 */
#include "driver/palette.hpp"

namespace vod {

Palette default_palette() {
    return {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
            0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
}

Rgb ega_to_rgb(std::uint8_t v) {
    auto level = [v](int primary_bit, int secondary_bit) {
        // 14h gives red 2, green 1, blue 0: AAh, 55h, 00h.
        int l = ((v >> primary_bit) & 1) * 2 + ((v >> secondary_bit) & 1);
        return static_cast<std::uint8_t>(l * 0x55);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

}  // namespace vod
