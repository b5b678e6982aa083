/*
 * Builds the title text from the marking state and the points passed in, keeping nothing between
 * calls. The state decides whether a rectangle with its size or a single point is shown.
 */
#include "viewer/marking_title.hpp"

#include <algorithm>

namespace vod {
namespace {

std::string point_text(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// Both edges belong to the rectangle, hence the + 1: left 10 and right 19 give a width of 10.
std::string rectangle_text(const PixelRect& r) {
    // An en dash between the corners, in UTF-8 as window titles are.
    return point_text(r.left_px, r.top_px) + " \xE2\x80\x93 " +
           point_text(r.right_px, r.bottom_px) + ", " + std::to_string(r.right_px - r.left_px + 1) +
           " x " + std::to_string(r.bottom_px - r.top_px + 1);
}

}  // namespace

std::string marking_title(MarkingState state, PixelPoint first_corner,
                          const PixelRect& new_rectangle, PixelPoint point) {
    switch (state) {
        case MarkingState::first_corner_set:
            // The point may lie on any side of the first corner: 50,40 and 20,60 give 20,40 to
            // 50,60, 31 x 21.
            return "Hotspot: " + rectangle_text(PixelRect{std::min(first_corner.x_px, point.x_px),
                                                          std::min(first_corner.y_px, point.y_px),
                                                          std::max(first_corner.x_px, point.x_px),
                                                          std::max(first_corner.y_px, point.y_px)});
        case MarkingState::new_rectangle_drawn:
            // The finished rectangle is already ordered and no longer follows the point.
            return "Hotspot: " + rectangle_text(new_rectangle);
        case MarkingState::nothing_drawn:
        case MarkingState::existing_shown:
            break;
    }
    return "Hotspot: " + point_text(point.x_px, point.y_px);
}

}  // namespace vod
