#pragma once
// What a backend that keeps its screen between frames puts on it: the part
// of the planar frame that differs from the frame it drew last, as RGBA
// pixels. A key changes a few rows of the screen, a menu bar or a field;
// converting and handing over the whole screen for it costs more than the
// key's own work.

#include <cstdint>
#include <vector>

#include "driver/framebuffer.hpp"
#include "driver/palette.hpp"

namespace vod {

// A rectangle of pixels: its left, top, width and height.
struct FrameArea {
    int x_px = 0;
    int y_px = 0;
    int width_px = 0;
    int height_px = 0;

    [[nodiscard]] bool empty() const { return width_px <= 0 || height_px <= 0; }
    friend bool operator==(const FrameArea&, const FrameArea&) = default;
};

// The frame last put on the screen, kept to tell what the next one changes.
class DrawnFrame {
public:
    // The smallest area outside which `framebuffer` shows what was drawn
    // last, in whole plane bytes (8 pixels) across: all of the frame when
    // nothing was drawn yet, its size is another or a palette register
    // changed; empty when nothing changed.
    [[nodiscard]] FrameArea changed_area(const Framebuffer& framebuffer,
                                         const Palette& palette) const;

    // `framebuffer` with `palette` is now what the screen shows.
    void drawn(const Framebuffer& framebuffer, const Palette& palette);

    // The screen no longer shows it (cleared by a mode set).
    void forget() { drawn_ = false; }

private:
    bool drawn_ = false;
    int width_px_ = 0;
    int height_px_ = 0;
    std::vector<std::uint8_t> bits_;
    Palette palette_{};
};

// The area's pixels, each as red, green, blue and 255, into `rgba`, which
// has the whole frame's layout (4 bytes a pixel, width_px pixels a line);
// the rest of `rgba` is left as it is. The area lies within the frame.
void planar_to_rgba(const Framebuffer& framebuffer, const Palette& palette, FrameArea area,
                    std::uint8_t* rgba);

}  // namespace vod
