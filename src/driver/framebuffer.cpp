/*
 * Reads, writes and fills pixels whose colour bits are spread over four planes in one byte vector.
 * The single-pixel methods clip first, then reach the byte at x / 8 through plane_line and the bit
 * through a mask. Filling joins set_pixel at the ragged ends with whole-byte writes between them.
 */
#include "driver/framebuffer.hpp"

#include <algorithm>

namespace vod {

// The width must be a multiple of 8, since a line holds width / 8 whole bytes.
Framebuffer::Framebuffer(int width_px, int height_px)
    : width_px_(width_px),
      height_px_(height_px),
      bits_(static_cast<std::size_t>(width_px / 8) * height_px * planes, 0) {}

std::span<std::uint8_t> Framebuffer::plane_line(int plane, int y) {
    auto offset = (static_cast<std::size_t>(plane) * height_px_ + y) * bytes_per_line();
    return std::span<std::uint8_t>(bits_).subspan(offset, bytes_per_line());
}

std::span<const std::uint8_t> Framebuffer::plane_line(int plane, int y) const {
    auto offset = (static_cast<std::size_t>(plane) * height_px_ + y) * bytes_per_line();
    return std::span<const std::uint8_t>(bits_).subspan(offset, bytes_per_line());
}

std::uint8_t Framebuffer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_px_ || y >= height_px_) return 0;
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
    std::uint8_t colour = 0;
    for (int p = 0; p < planes; ++p)
        if (plane_line(p, y)[x >> 3] & mask) colour |= static_cast<std::uint8_t>(1u << p);
    return colour;
}

void Framebuffer::set_pixel(int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= width_px_ || y >= height_px_) return;
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
    for (int p = 0; p < planes; ++p) {
        std::uint8_t& byte = plane_line(p, y)[x >> 3];
        if (colour & (1u << p))
            byte |= mask;
        else
            byte &= static_cast<std::uint8_t>(~mask);
    }
}

// The same call made twice restores the pixel; planes whose bit in `colour` is 0 stay as they
// were.
void Framebuffer::xor_pixel(int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= width_px_ || y >= height_px_) return;
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
    for (int p = 0; p < planes; ++p)
        if (colour & (1u << p)) plane_line(p, y)[x >> 3] ^= mask;
}

void Framebuffer::fill(int x, int y, int w, int h, std::uint8_t colour) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_px_), y1 = std::min(y + h, height_px_);
    if (x0 >= x1 || y0 >= y1) return;
    // Whole bytes where the span is byte aligned, pixel by pixel at the ends.
    for (int py = y0; py < y1; ++py) {
        // For x0 = 5 and x1 = 20, pixels 5 to 7 go singly, 8 to 15 as one byte, 16 to 19 singly.
        int px = x0;
        for (; px < x1 && (px & 7); ++px) set_pixel(px, py, colour);
        for (; px + 8 <= x1; px += 8)
            for (int p = 0; p < planes; ++p)
                plane_line(p, py)[px >> 3] = (colour & (1u << p)) ? 0xFF : 0x00;
        for (; px < x1; ++px) set_pixel(px, py, colour);
    }
}

void Framebuffer::clear(std::uint8_t colour) {
    fill(0, 0, width_px_, height_px_, colour);
}

}  // namespace vod
