#include "driver/web/web_pointer.hpp"

#include <algorithm>
#include <cmath>

namespace vod {

std::optional<PixelPoint> screen_pixel_at(const PageBox& canvas, double page_x, double page_y,
                                          int width_px, int height_px) {
    if (!(canvas.width > 0) || !(canvas.height > 0) || width_px <= 0 || height_px <= 0)
        return std::nullopt;
    // Clamped while still a double: a place far off the canvas (or not a
    // number at all) never becomes an int it does not fit.
    const double x = (page_x - canvas.left) * width_px / canvas.width;
    const double y = (page_y - canvas.top) * height_px / canvas.height;
    const auto last_x = static_cast<double>(width_px - 1);
    const auto last_y = static_cast<double>(height_px - 1);
    PixelPoint p;
    p.x_px = static_cast<int>(std::isnan(x) ? 0.0 : std::clamp(std::floor(x), 0.0, last_x));
    p.y_px = static_cast<int>(std::isnan(y) ? 0.0 : std::clamp(std::floor(y), 0.0, last_y));
    return p;
}

}  // namespace vod
