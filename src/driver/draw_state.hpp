#pragma once
// Drawing state of the driver: colours, video mode, image buffer, saved areas,
// scroll bars.

#include <cstdint>
#include <memory>
#include <vector>

#include "driver/driver.hpp"
#include "driver/scroll_bar.hpp"
#include "os/memory.hpp"

namespace vod {

struct DrawState {
    ColourSettings colours{};
    std::uint8_t mode_byte = 0;
    int video_mode = 0x12;
    std::weak_ptr<Block> image_buffer;
    ScrollBarState vertical_bar{};
    ScrollBarState horizontal_bar{};
};

}  // namespace vod
