#pragma once
// Fitting a picture to the screen it is meant for. The three screens have
// 640 x 480 (60 rows), 640 x 350 (43 rows) and 640 x 200 (25 rows) pixels on
// a display of one shape, so a pixel of the lower modes is taller than
// wide: the picture is first made shorter by 350/480 or 200/480 to keep its
// look, then made smaller, never larger, until it fits the box (the screen,
// or --size W x H), keeping its shape.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "toolkit/pictures/picture_decode.hpp"

namespace vod::toolkit {

struct ScreenMode {
    int rows = 60;
    int width_px = 640;
    int height_px = 480;
};
// None for rows other than 25, 43 and 60.
std::optional<ScreenMode> screen_mode(int rows);

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

PictureSize fitted_size(PictureSize source, const ScreenMode& mode, PictureSize box);

// Resamples to the size, in linear light (stb_image_resize).
RgbPicture resize_picture(const RgbPicture& source, PictureSize size);

}  // namespace vod::toolkit
