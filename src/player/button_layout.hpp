#pragma once
// Where the buttons of a calling item's screen stand: a grid of equal
// buttons that the bar selection walks (ButtonBar), centred across the
// window and starting at its top, each button as wide as the longest caption
// and two blanks, and at least as wide as the widest icon. Rows are three
// apart, as on the designer's menus, or two apart when that is what makes
// them fit; with icons, each caption has the icons' rows above it and one
// blank row more. When the captions cannot be shown whole, the buttons get
// narrower, more of them a row, and the captions are cut; when even that
// leaves no room for the icons, the captions are shown without them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "driver/driver.hpp"
#include "driver/geometry.hpp"

namespace vod {

// The cells the buttons may use, both ends included.
struct ButtonArea {
    int first_row = 0;
    int last_row = 0;
    int first_col = 0;
    int last_col = 0;
};

struct LayoutRequest {
    int count = 0;
    int longest_caption = 0;  // characters
    int icon_cols = 0;        // the widest icon, 0 when there is none
    int icon_rows = 0;        // the tallest icon
    ButtonArea area{};
};

struct ButtonLayout {
    ButtonBar bar{};    // the caption rows: bar_button_place gives each button's cell
    int icon_rows = 0;  // rows above each caption kept for its icon; 0: no icons shown
    bool cut = false;   // captions longer than the buttons are cut
    int width_cols() const { return bar.pitch - 2; }
};

ButtonLayout layout_buttons(const LayoutRequest& request);

// The button whose caption or icon holds the cell, or nothing.
std::optional<int> button_at_cell(const ButtonLayout& layout, int row, int col);

// The caption as drawn on a button `width` columns wide: centred, cut when
// it is longer.
std::string centred_caption(std::string_view caption, int width);

// A caption with its actuation character marked: the first place the
// caption holds it (in either case), or else " (C)" after it, the caption
// cut before that when the button is too narrow. `marked` is the index of
// the marked character in `text`, -1 when nothing is marked (no actuation
// character, or one that could not be typed).
struct MarkedCaption {
    std::string text;
    int marked = -1;
};
// The caption with the mark it will carry, before it is centred: what the
// buttons are made wide enough for.
std::string caption_with_mark(std::string_view caption, std::uint8_t actuation_char);
MarkedCaption marked_caption(std::string_view caption, std::uint8_t actuation_char, int width);

}  // namespace vod
