// The changed area is found a line of a plane at a time: lines that match
// what was drawn are passed with one comparison each, and only the lines
// that differ are looked at byte by byte for the columns. The conversion
// works a plane byte at a time, as the window's does: a table spreads the
// eight bits of a byte into the lowest bit of eight nibbles, so four
// lookups give the colour indices of eight pixels in one word.

#include "driver/frame_changes.hpp"

#include <algorithm>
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

FrameArea whole(const Framebuffer& framebuffer) {
    return FrameArea{0, 0, framebuffer.width_px(), framebuffer.height_px()};
}

}  // namespace

FrameArea DrawnFrame::changed_area(const Framebuffer& framebuffer, const Palette& palette) const {
    if (!drawn_ || framebuffer.width_px() != width_px_ || framebuffer.height_px() != height_px_ ||
        palette != palette_)
        return whole(framebuffer);
    const int height = framebuffer.height_px();
    const auto bytes = static_cast<std::size_t>(framebuffer.bytes_per_line());
    const std::span<const std::uint8_t> now = framebuffer.bits();
    const std::size_t plane_size = bytes * static_cast<std::size_t>(height);
    int top = height;
    int bottom = -1;
    std::size_t left = bytes;
    std::size_t right = 0;  // one past the last byte that differs
    for (int y = 0; y < height; ++y) {
        for (int plane = 0; plane < Framebuffer::planes; ++plane) {
            const std::size_t at =
                static_cast<std::size_t>(plane) * plane_size + static_cast<std::size_t>(y) * bytes;
            const std::uint8_t* a = now.data() + at;
            const std::uint8_t* b = bits_.data() + at;
            if (std::memcmp(a, b, bytes) == 0) continue;
            top = std::min(top, y);
            bottom = y;
            std::size_t first = 0;
            while (a[first] == b[first]) ++first;
            std::size_t last = bytes;
            while (a[last - 1] == b[last - 1]) --last;
            left = std::min(left, first);
            right = std::max(right, last);
        }
    }
    if (bottom < 0) return FrameArea{};
    return FrameArea{static_cast<int>(left) * 8, top, static_cast<int>(right - left) * 8,
                     bottom - top + 1};
}

void DrawnFrame::drawn(const Framebuffer& framebuffer, const Palette& palette) {
    const std::span<const std::uint8_t> now = framebuffer.bits();
    bits_.assign(now.begin(), now.end());
    width_px_ = framebuffer.width_px();
    height_px_ = framebuffer.height_px();
    palette_ = palette;
    drawn_ = true;
}

void planar_to_rgba(const Framebuffer& framebuffer, const Palette& palette, FrameArea area,
                    std::uint8_t* rgba) {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb c = ega_to_rgb(static_cast<std::uint8_t>(palette[i] & 0x3F));
        // Red, green, blue, alpha in memory's order.
        const std::array<std::uint8_t, 4> pixel{c.red, c.green, c.blue, 0xFF};
        std::memcpy(&colours[i], pixel.data(), pixel.size());
    }
    const int first_byte = area.x_px / 8;
    const int end_byte = (area.x_px + area.width_px + 7) / 8;
    const auto line_bytes = static_cast<std::size_t>(framebuffer.width_px()) * 4;
    for (int y = area.y_px; y < area.y_px + area.height_px; ++y) {
        const std::uint8_t* p0 = framebuffer.plane_line(0, y).data();
        const std::uint8_t* p1 = framebuffer.plane_line(1, y).data();
        const std::uint8_t* p2 = framebuffer.plane_line(2, y).data();
        const std::uint8_t* p3 = framebuffer.plane_line(3, y).data();
        std::uint8_t* out = rgba + static_cast<std::size_t>(y) * line_bytes +
                            static_cast<std::size_t>(first_byte) * 8 * 4;
        for (int b = first_byte; b < end_byte; ++b) {
            std::uint32_t indices =
                spread[p0[b]] | (spread[p1[b]] << 1) | (spread[p2[b]] << 2) | (spread[p3[b]] << 3);
            std::array<std::uint32_t, 8> eight{};
            for (std::uint32_t& pixel : eight) {
                pixel = colours[indices & 0x0F];
                indices >>= 4;
            }
            std::memcpy(out, eight.data(), sizeof eight);
            out += sizeof eight;
        }
    }
}

}  // namespace vod
