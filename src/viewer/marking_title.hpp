#pragma once
// The window's title while a hotspot is marked: where the crosshair is and,
// once the first corner is set, the rectangle the next mark would make, in
// screen pixels as the hierarchy file stores them. The title the window had
// before comes back when the marking ends.

#include <string>

#include "driver/geometry.hpp"
#include "viewer/command_loop.hpp"

namespace vod {

// "Hotspot: X,Y" with nothing drawn or an existing hotspot shown;
// "Hotspot: L,T – R,B, W x H" from the first corner to `point` (ordered as
// it would be stored, both edges counted) and for the new rectangle once it
// is drawn.
std::string marking_title(MarkingState state, PixelPoint first_corner,
                          const PixelRect& new_rectangle, PixelPoint point);

}  // namespace vod
