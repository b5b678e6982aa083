#pragma once
// The planar framebuffer: W x H pixels in P = 4 bit planes, stored in the
// layout of get image / put image: all lines of plane 0 from top to bottom,
// then plane 1, and so on; each line W / 8 bytes, leftmost pixel in the most
// significant bit. A pixel's colour index (0..15) is made of one bit from
// each plane, plane 0 being the lowest bit.

#include <cstdint>
#include <span>
#include <vector>

namespace vod {

class Framebuffer {
public:
    static constexpr int planes = 4;

    Framebuffer() = default;
    Framebuffer(int width_px, int height_px);

    int width_px() const { return width_px_; }
    int height_px() const { return height_px_; }
    int bytes_per_line() const { return width_px_ / 8; }

    std::span<std::uint8_t> plane_line(int plane, int y);
    std::span<const std::uint8_t> plane_line(int plane, int y) const;
    std::span<std::uint8_t> bits() { return bits_; }
    std::span<const std::uint8_t> bits() const { return bits_; }

    // Out-of-range pixels read as 0 and are never written.
    std::uint8_t pixel(int x_px, int y_px) const;
    void set_pixel(int x_px, int y_px, std::uint8_t colour);
    void xor_pixel(int x_px, int y_px, std::uint8_t colour);

    // Fills a clipped rectangle (origin, size) with one colour.
    void fill(int x_px, int y_px, int width_px, int height_px, std::uint8_t colour);
    void clear(std::uint8_t colour = 0);

private:
    int width_px_ = 0;
    int height_px_ = 0;
    std::vector<std::uint8_t> bits_;
};

}  // namespace vod
