#pragma once
// Button icons: .PCX pictures shown above a button's caption, in the
// palette in force (an icon never changes the screen's colours). A picture
// larger than an icon's room is shrunk by a whole factor, keeping every
// factor-th pixel of every factor-th line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "os/memory.hpp"

namespace vod {

struct IconPicture {
    int width_px = 0;
    int height_px = 0;
    BlockPtr image;  // in the driver's image layout, for put image
};

// The picture at the item path (".pcx" added when it has no extension, found
// as item paths are found), shrunk to at most max_width_px x max_height_px;
// nothing when it cannot be opened, read or held.
std::optional<IconPicture> load_icon(const std::string& path, int screen_planes, int max_width_px,
                                     int max_height_px);

// The smallest whole factor that brings width x height within the maximum.
int shrink_factor(int width_px, int height_px, int max_width_px, int max_height_px);

// Planar lines (all lines of plane 0, then plane 1, ...; `bytes_per_line`
// each, leftmost pixel in the top bit) of a picture `width_px` wide, with
// every factor-th pixel of every factor-th line kept. The result has
// ceil(width / factor) pixels a line, in lines of whole bytes.
std::vector<std::uint8_t> shrink_planar(std::span<const std::uint8_t> lines, int bytes_per_line,
                                        int rows, int planes, int width_px, int factor);

// Puts the icon with its top-left corner at the pixel.
void draw_icon(Driver& driver, const IconPicture& icon, int x_px, int y_px);

}  // namespace vod
