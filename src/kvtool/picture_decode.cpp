/*
 * Turns the bytes of a picture file into plain RGB, blended onto black where the picture is
 * transparent. The leading bytes decide first whether the format is taken at all, then the header
 * gives the size, and only a size within the limit goes on to the full decode by stb_image. When
 * stb_image itself fails, the status stays as constructed and the reason carries its text.
 */
#include "kvtool/picture_decode.hpp"

#include <stb_image.h>

#include <climits>
#include <memory>

namespace vod::kvtool {

PictureFormat picture_format(std::span<const std::uint8_t> b) {
    auto starts = [&](std::initializer_list<std::uint8_t> magic) {
        // Tested first so that a file shorter than the signature is not read past its end.
        if (b.size() < magic.size()) return false;
        std::size_t i = 0;
        for (const std::uint8_t m : magic)
            if (b[i++] != m) return false;
        return true;
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return PictureFormat::png;
    if (starts({0xFF, 0xD8, 0xFF})) return PictureFormat::jpeg;
    // The four bytes shared by GIF87a and GIF89a.
    if (starts({'G', 'I', 'F', '8'})) return PictureFormat::gif;
    if (starts({'B', 'M'})) return PictureFormat::bmp;
    return PictureFormat::unknown;
}

DecodedPicture decode_picture(std::span<const std::uint8_t> bytes) {
    DecodedPicture result;
    if (picture_format(bytes) == PictureFormat::unknown) {
        result.status = DecodeStatus::unknown_format;
        return result;
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        result.status = DecodeStatus::too_large;
        return result;
    }
    const auto length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Reads the header only, so the size is known before memory for the pixels is taken.
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        result.reason = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "";
        return result;
    }
    // The product is made in 64 bits: 65536 x 65536 is 4294967296, which an int cannot hold.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > max_picture_pixels) {
        result.status = DecodeStatus::too_large;
        return result;
    }
    constexpr int rgba = 4;
    // Asking for four channels makes every pixel 4 bytes whatever the file holds, with alpha 255
    // where it has none; channels still receives the file's own count.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, rgba),
        stbi_image_free);
    if (!pixels) {
        result.reason = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "";
        return result;
    }
    result.status = DecodeStatus::decoded;
    RgbPicture& p = result.picture;
    p.width = width;
    p.height = height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    p.rgb.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* px = pixels.get() + i * 4;
        // Colour times alpha over 255, rounded to nearest: 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100, alpha 255 keeps 200, and alpha 0 gives black.
        for (int k = 0; k < 3; ++k)
            p.rgb[i * 3 + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>((px[k] * px[3] + 127) / 255);
    }
    return result;
}

}  // namespace vod::kvtool
