#pragma once
// Where a press, a release or a touch of the page lands on the screen: a
// place in the page's viewport (as the page's pointer events give it) and
// the canvas's box there, as the page scales the canvas, give the screen
// pixel under it. A place outside the box counts as the nearest edge of the
// screen: a press just right of the canvas is its last pixel column
// (W - 1), one above it row 0, so that a release dragged off the canvas
// still ends on the screen.

#include <optional>

#include "driver/geometry.hpp"

namespace vod {

// The canvas's box in the page's viewport, in the page's pixels.
struct PageBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The screen pixel of W x H (`width_px` x `height_px`) under the page's
// place (`page_x`, `page_y`); none while the box has no size (the canvas
// not laid out) or the screen none.
std::optional<PixelPoint> screen_pixel_at(const PageBox& canvas, double page_x, double page_y,
                                          int width_px, int height_px);

}  // namespace vod
