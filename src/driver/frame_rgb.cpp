// The conversion works a plane byte at a time: a table spreads the eight bits
// of a byte into the lowest bit of eight nibbles (leftmost pixel in the
// lowest nibble), so four lookups, shifted by the plane number and or-ed
// together, give the colour indices of eight pixels in one 32-bit word.

#include "driver/frame_rgb.hpp"

#include <array>

namespace vod {

namespace {

constexpr std::array<std::uint32_t, 256> make_spread() {
    std::array<std::uint32_t, 256> spread{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint32_t word = 0;
        for (unsigned pixel = 0; pixel < 8; ++pixel) {
            if (byte & (0x80u >> pixel)) word |= 1u << (4 * pixel);
        }
        spread[byte] = word;
    }
    return spread;
}

constexpr std::array<std::uint32_t, 256> spread = make_spread();

}  // namespace

void planar_to_xrgb(const Framebuffer& fb, const Palette& palette, std::uint32_t* out, int pitch) {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        Rgb c = ega_to_rgb(static_cast<std::uint8_t>(palette[i] & 0x3F));
        colours[i] = (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    }
    const int bytes = fb.bytes_per_line();
    for (int y = 0; y < fb.height_px(); ++y) {
        const std::uint8_t* p0 = fb.plane_line(0, y).data();
        const std::uint8_t* p1 = fb.plane_line(1, y).data();
        const std::uint8_t* p2 = fb.plane_line(2, y).data();
        const std::uint8_t* p3 = fb.plane_line(3, y).data();
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int b = 0; b < bytes; ++b) {
            std::uint32_t indices =
                spread[p0[b]] | (spread[p1[b]] << 1) | (spread[p2[b]] << 2) | (spread[p3[b]] << 3);
            for (int k = 0; k < 8; ++k, indices >>= 4) *line++ = colours[indices & 0x0F];
        }
    }
}

}  // namespace vod
