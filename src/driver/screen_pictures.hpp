#pragma once
// The screen's text as those who cannot see it are told it: where the
// driver put a picture (Driver::name_picture) its cells hold no text, only
// glyph-like noise, so they read as blanks, and the picture is named once,
// at the first of its cells still showing it. A box or window opened over
// a picture and the buttons on it are not the picture's and read as they
// are. A hotspot on a picture is a button there, by what it leads to.

#include <span>
#include <string>
#include <vector>

#include "driver/backend.hpp"
#include "driver/screen_buttons.hpp"

namespace vod {

struct PictureText {
    int row = 0;
    int col = 0;
    std::string name;  // code page 437
    bool operator==(const PictureText&) const = default;
};

// A hotspot of a picture, pressed at its middle pixel, which lies on the
// cell (row, col).
struct HotspotText {
    int row = 0;
    int col = 0;
    int x_px = 0;  // the middle pixel
    int y_px = 0;
    std::string name;  // code page 437
    bool operator==(const HotspotText&) const = default;
};

struct PictureReading {
    std::vector<std::string> rows;      // code page 437, as read_screen_cp437 reads them
    std::vector<PictureText> pictures;  // in reading order; a picture wholly covered is none
    // In reading order; one whose middle does not show its picture is none.
    std::vector<HotspotText> hotspots;
};

// The screen's rows with the pictures' cells blanked.
[[nodiscard]] PictureReading read_screen_without_pictures(const ScreenView& view,
                                                          std::span<const ScreenButton> buttons);

}  // namespace vod
