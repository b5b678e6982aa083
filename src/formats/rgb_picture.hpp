#pragma once
// A picture in full colour, as it comes from an author's file.

#include <cstdint>
#include <vector>

namespace vod {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
};

}  // namespace vod
