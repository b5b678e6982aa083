#pragma once
// Planar framebuffer -> 32-bit pixels, the forms the backends show: XRGB
// words (0x00RRGGBB) for the window's streaming texture, RGBA bytes for the
// page's canvas. Each
// pixel's colour index picks a palette register; the register's EGA colour
// value gives the RGB.

#include <cstdint>

#include "driver/framebuffer.hpp"
#include "driver/palette.hpp"

namespace vod {

// Writes width x height pixels; `pitch` is the distance between the starts of
// two lines of `out`, in pixels.
void planar_to_xrgb(const Framebuffer& framebuffer, const Palette& palette, std::uint32_t* out,
                    int pitch);

// A rectangle of pixels: its left, top, width and height.
struct FrameArea {
    int x_px = 0;
    int y_px = 0;
    int width_px = 0;
    int height_px = 0;

    [[nodiscard]] bool empty() const { return width_px <= 0 || height_px <= 0; }
    friend bool operator==(const FrameArea&, const FrameArea&) = default;
};

// The area's pixels, each as red, green, blue and 255, into `rgba`, which
// has the whole frame's layout (4 bytes a pixel, width_px pixels a line);
// the rest of `rgba` is left as it is. The area lies within the frame.
void planar_to_rgba(const Framebuffer& framebuffer, const Palette& palette, FrameArea area,
                    std::uint8_t* rgba);

}  // namespace vod
