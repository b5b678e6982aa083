#pragma once
// The text a screen shows, recovered from its pixels: each 8 x 8 cell is
// matched against the font's glyphs in either colour order. A cell that
// matches no glyph, holds more than two colours or only one reads as a blank.
// Where a cell fits two glyphs (one the other's inverse), the reading whose
// ink is the smaller part of the cell wins; on a tie, the one whose ink has
// the lower colour index. Rows come back exactly `cols` characters long.

#include <string>
#include <vector>

#include "driver/backend.hpp"

namespace vod {

// One string a row, as code page 437 bytes.
std::vector<std::string> read_screen_cp437(const ScreenView& view);

// One string a row, in UTF-8.
std::vector<std::string> read_screen_text(const ScreenView& view);

}  // namespace vod
