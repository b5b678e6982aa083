#pragma once
// Reading the pictures an author brings: PNG, JPEG, GIF (its first frame)
// and BMP, told apart by their first bytes and decoded by stb_image. A
// picture with transparency is laid over black, the colour the viewer
// clears the screen to.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/rgb_picture.hpp"

namespace vod::toolkit {

enum class PictureFormat { png, jpeg, gif, bmp, unknown };
PictureFormat picture_format(std::span<const std::uint8_t> bytes);

// Pictures larger than this are refused before they are decoded.
inline constexpr long long max_picture_pixels = 64LL * 1024 * 1024;

// empty: no width or no height; damaged: the decoder refuses it, or the file
// ends before the picture does.
enum class [[nodiscard]] DecodeStatus{decoded, unknown_format, empty, too_large, damaged};
struct [[nodiscard]] DecodedPicture {
    DecodeStatus status = DecodeStatus::damaged;
    RgbPicture picture;
    std::string reason;  // the decoder's, when damaged
};
DecodedPicture decode_picture(std::span<const std::uint8_t> bytes);

}  // namespace vod::toolkit
