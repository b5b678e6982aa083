/*
 * Picks a screen mode by row count, works out the size a picture takes on it, and resamples the
 * pixels to that size, in functions that share no state and hand results on through their
 * arguments.
 */
#include "toolkit/pictures/picture_fit.hpp"

// The desktop links Debian's build of the resampler; a page builds it in
// here.
#ifdef __EMSCRIPTEN__
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#endif
#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vod::toolkit {

std::optional<ScreenMode> screen_mode(int rows) {
    switch (rows) {
        case 25:
            return ScreenMode{25, 640, 200};
        case 43:
            return ScreenMode{43, 640, 350};
        case 60:
            return ScreenMode{60, 640, 480};
        default:
            return std::nullopt;
    }
}

PictureSize fitted_size(PictureSize source, const ScreenMode& mode, PictureSize box) {
    const double aspect = static_cast<double>(mode.height_px) / 480.0;
    const double w = source.width;
    const double h = source.height * aspect;
    // For 800 x 600 in the 25-row mode and a 640 x 200 box, h is 600 * 200/480 = 250, both ratios
    // are 0.8, and the result is 640 x 200.
    const double scale = std::min({1.0, box.width / w, box.height / h});
    // A long thin picture can round to 0 on one side, so 1 is the floor; std::clamp in turn needs
    // a box with sides of at least 1.
    auto cut = [](double v, int limit) {
        return std::clamp(static_cast<int>(std::lround(v)), 1, limit);
    };
    return PictureSize{cut(w * scale, box.width), cut(h * scale, box.height)};
}

RgbPicture resize_picture(const RgbPicture& source, PictureSize size) {
    RgbPicture out;
    out.width = size.width;
    out.height = size.height;
    out.rgb.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) *
                   3);
    if (size.width == source.width && size.height == source.height) {
        // At an equal size the bytes are kept exactly, without a pass through the resampler.
        out.rgb = source.rgb;
        return out;
    }
    stbir_resize_uint8_srgb(source.rgb.data(), source.width, source.height, 0, out.rgb.data(),
                            size.width, size.height, 0, 3, STBIR_ALPHA_CHANNEL_NONE, 0);
    return out;
}

}  // namespace vod::toolkit
