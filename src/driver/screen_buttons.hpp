#pragma once
// The buttons a screen shows, found in its pixels as the driver draws them
// (driver_button.cpp): a run of caption cells on one row in the button
// colours, or all in the focus colours, with the button's shadow right of
// it and below it. Found for those who cannot see the screen: the page
// makes each one a button of its own that presses the screen's. A button
// the screen named (Driver::name_button) has that name, and is one even
// when its caption reads as blanks (an icon's button).

#include <string>
#include <vector>

#include "driver/backend.hpp"

namespace vod {

struct ScreenButton {
    int row = 0;
    int col = 0;
    int width_cols = 0;
    bool focused = false;  // drawn in the focus colours
    std::string name;      // code page 437; empty: its caption says it
    int picture_rows = 0;  // the rows above it that are its picture
    bool operator==(const ScreenButton&) const = default;
};

// The buttons in reading order (row by row, left to right). A run of cells
// without one readable character and without a name is no button.
[[nodiscard]] std::vector<ScreenButton> find_screen_buttons(const ScreenView& view);

}  // namespace vod
