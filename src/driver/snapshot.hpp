#pragma once
// Pictures of the screen: a PNG of the framebuffer in the colours it is
// shown in (each pixel's colour index picks a palette register, whose EGA
// colour value gives the RGB). Failures are reported, never fatal.

#include <cstdint>
#include <string>
#include <vector>

#include "driver/backend.hpp"

namespace vod {

// The screen as 8-bit RGB triples, line by line; empty without a screen.
std::vector<std::uint8_t> screen_rgb(const ScreenView& screen);

// Writes the screen to `path` as an RGB PNG. False, with a message in
// `error`, when there is no screen or the file cannot be written.
bool write_png(const std::string& path, const ScreenView& screen, std::string& error);

}  // namespace vod
