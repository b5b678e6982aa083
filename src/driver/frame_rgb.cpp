// The conversion works a plane byte at a time: a table spreads the eight bits
// of a byte into the lowest bit of eight nibbles (leftmost pixel in the
// lowest nibble), so four lookups, shifted by the plane number and or-ed
// together, give the colour indices of eight pixels in one 32-bit word.

#include "driver/frame_rgb.hpp"

#include <array>
#include <cstring>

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

// The colour of each palette register as the 32-bit word to store.
using Colours = std::array<std::uint32_t, 16>;

// The plane bytes [first_byte, end_byte) of lines [top, bottom) as
// `colours`, eight pixels a byte, each line at out + y x pitch_bytes.
void convert(const Framebuffer& fb, const Colours& colours, int first_byte, int end_byte, int top,
             int bottom, std::uint8_t* out, std::size_t pitch_bytes) {
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* p0 = fb.plane_line(0, y).data();
        const std::uint8_t* p1 = fb.plane_line(1, y).data();
        const std::uint8_t* p2 = fb.plane_line(2, y).data();
        const std::uint8_t* p3 = fb.plane_line(3, y).data();
        std::uint8_t* line = out + static_cast<std::size_t>(y) * pitch_bytes +
                             static_cast<std::size_t>(first_byte) * 8 * sizeof(std::uint32_t);
        for (int b = first_byte; b < end_byte; ++b) {
            std::uint32_t indices =
                spread[p0[b]] | (spread[p1[b]] << 1) | (spread[p2[b]] << 2) | (spread[p3[b]] << 3);
            std::array<std::uint32_t, 8> eight{};
            for (std::uint32_t& pixel : eight) {
                pixel = colours[indices & 0x0F];
                indices >>= 4;
            }
            std::memcpy(line, eight.data(), sizeof eight);
            line += sizeof eight;
        }
    }
}

}  // namespace

void planar_to_xrgb(const Framebuffer& fb, const Palette& palette, std::uint32_t* out, int pitch) {
    Colours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb c = ega_to_rgb(static_cast<std::uint8_t>(palette[i] & 0x3F));
        colours[i] = (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    }
    convert(fb, colours, 0, fb.bytes_per_line(), 0, fb.height_px(),
            reinterpret_cast<std::uint8_t*>(out),
            static_cast<std::size_t>(pitch) * sizeof(std::uint32_t));
}

void planar_to_rgba(const Framebuffer& fb, const Palette& palette, FrameArea area,
                    std::uint8_t* rgba) {
    Colours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb c = ega_to_rgb(static_cast<std::uint8_t>(palette[i] & 0x3F));
        // Red, green, blue, alpha in memory's order.
        const std::array<std::uint8_t, 4> pixel{c.red, c.green, c.blue, 0xFF};
        std::memcpy(&colours[i], pixel.data(), pixel.size());
    }
    convert(fb, colours, area.x_px / 8, (area.x_px + area.width_px + 7) / 8, area.y_px,
            area.y_px + area.height_px, rgba,
            static_cast<std::size_t>(fb.width_px()) * sizeof(std::uint32_t));
}

}  // namespace vod
