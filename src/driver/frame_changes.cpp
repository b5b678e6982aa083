// The changed area is found a line of a plane at a time: lines that match
// what was drawn are passed with one comparison each, and only the lines
// that differ are looked at byte by byte for the columns.

#include "driver/frame_changes.hpp"

#include <algorithm>
#include <cstring>

namespace vod {

namespace {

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

}  // namespace vod
