// Where a press on the page lands on the 640-pixel-wide screen: the
// canvas's box as the page scales it, and a place off the canvas counted
// as its nearest edge.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "driver/web/web_pointer.hpp"

namespace vod {
namespace {

TEST(WebPointer, PlacesOnAndOffTheCanvas) {
    // A 640 x 480 screen shown twice its size, 100 page pixels from the
    // left and 20 from the top; and the 200-line mode drawn with its pixels
    // twice as tall.
    const PageBox doubled{100, 20, 1280, 960};
    const PageBox tall_pixels{0, 0, 640, 400};
    struct Case {
        const char* name;
        PageBox box;
        double x;
        double y;
        int height_px;
        std::optional<PixelPoint> want;
    };
    const std::vector<Case> cases = {
        {"the top left corner", doubled, 100, 20, 480, PixelPoint{0, 0}},
        {"inside, scaled", doubled, 100 + 2 * 300 + 1, 20 + 2 * 200 + 1.5, 480,
         PixelPoint{300, 200}},
        {"the last pixel column", doubled, 100 + 1279.9, 500, 480, PixelPoint{639, 240}},
        {"on the right edge", doubled, 100 + 1280, 500, 480, PixelPoint{639, 240}},
        {"right of the canvas", doubled, 100 + 1280 + 300, 500, 480, PixelPoint{639, 240}},
        {"far right and below", doubled, 1e12, 1e12, 480, PixelPoint{639, 479}},
        {"left of and above the canvas", doubled, 40, -5, 480, PixelPoint{0, 0}},
        {"just left of the canvas", doubled, 99.5, 500, 480, PixelPoint{0, 240}},
        {"below the canvas", doubled, 300, 20 + 960 + 1, 480, PixelPoint{100, 479}},
        {"tall pixels", tall_pixels, 639, 399, 200, PixelPoint{639, 199}},
        {"no place at all", doubled, std::nan(""), 500, 480, PixelPoint{0, 240}},
        {"a canvas not laid out", PageBox{100, 20, 0, 960}, 300, 300, 480, std::nullopt},
        {"a canvas of no height", PageBox{100, 20, 1280, 0}, 300, 300, 480, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PixelPoint> got = screen_pixel_at(c.box, c.x, c.y, 640, c.height_px);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (!got) continue;
        EXPECT_EQ(got->x_px, c.want->x_px);
        EXPECT_EQ(got->y_px, c.want->y_px);
    }
}

}  // namespace
}  // namespace vod
