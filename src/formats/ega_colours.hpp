#pragma once
// Choosing the 16 colours of a picture from the 64 an EGA display can show.
// The picture's colours are counted in a histogram of 32 levels a primary;
// a first choice is made greedily, each step taking the EGA colour that most
// lowers the summed squared distance of the picture's colours to their
// nearest chosen colour, and is then improved by trading a chosen colour
// for another while that lowers the sum. The colours end up in the places
// of the standard palette they come closest to, so that the designer's own
// buttons, drawn in the standard places, keep a similar look.

#include <array>
#include <cstdint>

#include "formats/ega_levels.hpp"
#include "formats/rgb_picture.hpp"

namespace vod {

EgaPalette choose_ega_palette(const RgbPicture& picture);

// The header's colour map for the palette: each primary at 0, 85, 170 or
// 255, which the viewer turns back into the same EGA values.
std::array<std::uint8_t, 48> colour_map(const EgaPalette& palette);

}  // namespace vod
