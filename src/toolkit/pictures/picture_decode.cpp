#include "toolkit/pictures/picture_decode.hpp"

// The desktop links Debian's build of the reader; a page builds it in here.
#ifdef __EMSCRIPTEN__
#define STB_IMAGE_IMPLEMENTATION
#endif
#include <stb_image.h>

#include <climits>
#include <memory>

namespace vod::toolkit {

PictureFormat picture_format(std::span<const std::uint8_t> b) {
    auto starts = [&](std::initializer_list<std::uint8_t> magic) {
        if (b.size() < magic.size()) return false;
        std::size_t i = 0;
        for (const std::uint8_t m : magic)
            if (b[i++] != m) return false;
        return true;
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return PictureFormat::png;
    if (starts({0xFF, 0xD8, 0xFF})) return PictureFormat::jpeg;
    if (starts({'G', 'I', 'F', '8'})) return PictureFormat::gif;
    if (starts({'B', 'M'})) return PictureFormat::bmp;
    return PictureFormat::unknown;
}

namespace {

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// An uncompressed BMP holds every row its header promises.
bool bmp_complete(std::span<const std::uint8_t> b) {
    if (b.size() < 30) return false;
    const std::uint32_t offset = le32(b, 10);
    const std::uint32_t header = le32(b, 14);
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0;
    if (header == 12) {
        width = b[18] | b[19] << 8;
        height = b[20] | b[21] << 8;
        bits = b[24] | b[25] << 8;
    } else {
        if (b.size() < 34) return false;
        width = static_cast<std::int32_t>(le32(b, 18));
        height = static_cast<std::int32_t>(le32(b, 22));
        bits = b[28] | b[29] << 8;
        compression = le32(b, 30);
    }
    // Run-length rows end in their own markers, which the decoder reads.
    if (compression != 0 && compression != 3 && compression != 6) return true;
    const std::int64_t stride = (std::llabs(width) * bits + 31) / 32 * 4;
    return static_cast<std::int64_t>(offset) + stride * std::llabs(height) <=
           static_cast<std::int64_t>(b.size());
}

// A GIF's first frame is whole: every block up to the end of its image data.
bool gif_complete(std::span<const std::uint8_t> b) {
    std::size_t at = 13;
    if (b.size() < at) return false;
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
    auto skip_blocks = [&]() {
        for (;;) {
            if (at >= b.size()) return false;
            const std::size_t n = b[at++];
            if (n == 0) return true;
            at += n;
        }
    };
    for (;;) {
        if (at >= b.size()) return false;
        const std::uint8_t introducer = b[at++];
        if (introducer == 0x21) {
            ++at;  // the label
            if (!skip_blocks()) return false;
        } else if (introducer == 0x2C) {
            if (at + 9 > b.size()) return false;
            const std::uint8_t flags = b[at + 8];
            at += 9;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);
            ++at;  // the LZW code size
            return skip_blocks();
        } else {
            return false;  // the trailer before any image, or no block at all
        }
    }
}

// A JPEG ends its scans with the end-of-image marker. Inside the coded data
// an 0xFF byte is always followed by 0 or a restart marker, so the marker
// cannot be mistaken.
bool jpeg_complete(std::span<const std::uint8_t> b) {
    std::size_t at = 2;
    // Past the segments before the first scan (a thumbnail among them may
    // hold an end-of-image marker of its own).
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(b[at + 2] << 8 | b[at + 3]);
        at += 2 + length;
        if (marker == 0xDA) break;
    }
    for (; at + 1 < b.size(); ++at)
        if (b[at] == 0xFF && b[at + 1] == 0xD9) return true;
    return false;
}

// Whether the header gives the picture no width or no height, where the
// decoder refuses it without saying why.
bool header_says_empty(std::span<const std::uint8_t> b) {
    switch (picture_format(b)) {
        case PictureFormat::png:
            return b.size() >= 24 &&
                   ((b[16] | b[17] | b[18] | b[19]) == 0 || (b[20] | b[21] | b[22] | b[23]) == 0);
        case PictureFormat::gif:
            return b.size() >= 10 && ((b[6] | b[7]) == 0 || (b[8] | b[9]) == 0);
        case PictureFormat::bmp:
            return b.size() >= 26 && (le32(b, 18) == 0 || le32(b, 22) == 0);
        case PictureFormat::jpeg:
            for (std::size_t at = 2; at + 9 <= b.size();) {
                if (b[at] != 0xFF) return false;
                const std::uint8_t marker = b[at + 1];
                // A start of frame: its height, then its width.
                if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                    marker != 0xCC)
                    return (b[at + 5] | b[at + 6]) == 0 || (b[at + 7] | b[at + 8]) == 0;
                at += 2 + static_cast<std::size_t>(b[at + 2] << 8 | b[at + 3]);
            }
            return false;
        case PictureFormat::unknown:
            return false;
    }
    return false;
}

bool complete(std::span<const std::uint8_t> bytes) {
    switch (picture_format(bytes)) {
        case PictureFormat::bmp:
            return bmp_complete(bytes);
        case PictureFormat::gif:
            return gif_complete(bytes);
        case PictureFormat::jpeg:
            return jpeg_complete(bytes);
        case PictureFormat::png:
        case PictureFormat::unknown:
            return true;
    }
    return true;
}

}  // namespace

DecodedPicture decode_picture(std::span<const std::uint8_t> bytes) {
    DecodedPicture result;
    if (picture_format(bytes) == PictureFormat::unknown) {
        result.status = DecodeStatus::unknown_format;
        return result;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        result.status = DecodeStatus::too_large;
        return result;
    }
    const auto length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        result.reason = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "";
        if (header_says_empty(bytes)) result.status = DecodeStatus::empty;
        return result;
    }
    if (width == 0 || height == 0) {
        result.status = DecodeStatus::empty;
        return result;
    }
    if (width < 0 || height < 0 || static_cast<long long>(width) * height > max_picture_pixels) {
        result.status = DecodeStatus::too_large;
        return result;
    }
    // The decoder fills what a cut-off file lacks with black without a word.
    if (!complete(bytes)) {
        result.reason = "the file ends before the picture does";
        return result;
    }
    constexpr int rgba = 4;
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
        for (int k = 0; k < 3; ++k)
            p.rgb[i * 3 + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>((px[k] * px[3] + 127) / 255);
    }
    return result;
}

}  // namespace vod::toolkit
