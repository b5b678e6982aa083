#pragma once
// Planar framebuffer -> 32-bit XRGB pixels (0x00RRGGBB), the form the
// backends show: the window's streaming texture, the page's canvas. Each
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

}  // namespace vod
