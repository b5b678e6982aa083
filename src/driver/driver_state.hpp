#pragma once
// The driver's private state, shared by the files that implement Driver.
// Drawing state (framebuffer, colours, saved areas, bars) is in DrawState,
// the state of the waits and widgets in InputState.

#include <string>
#include <vector>

#include "driver/draw_state.hpp"
#include "driver/driver.hpp"
#include "driver/input_state.hpp"

namespace vod {

struct Driver::State {
    ScreenInfo screen{};
    Framebuffer framebuffer;
    Palette palette = default_palette();
    Font font;
    DrawState draw;
    InputState input;
    std::string title = "vod";
    // The open boxes and windows as the last screen view listed them.
    mutable std::vector<OpenArea> open_areas;
};

}  // namespace vod
