#pragma once
// Where the hierarchy editor's screen puts things, from the text rows R and
// columns C: the " Viewable Items " box over rows 1 to H, the calling item
// and the Called Items box from row R / 2 on, each list W rows high.

#include "screen/screen_layer.hpp"

namespace vod {

struct EditorLayout {
    int R = 0;
    int C = 0;
    int H = 0;     // last row of the items box: min(R / 2 - 2, 19)
    int W = 0;     // visible rows of each list: H - 3
    int half = 0;  // R / 2

    // The " Viewable Items " box and its rows.
    CellCorners items_box() const { return {1, 0, H, C - 1}; }
    int item_row(int i) const { return 3 + i; }
    int items_bar_col() const { return C - 2; }

    // The calling item's labels and name.
    int label_row() const { return half; }
    int calling_caption_row() const { return half + 2; }
    int calling_name_row() const { return half + 4; }
    int calling_name_width() const { return C / 2 - 3; }

    // The Called Items box and its rows.
    int called_left() const { return C / 2; }
    CellCorners called_box() const { return {half + 1, C / 2, half + H, 2 * (C / 2) - 1}; }
    int called_row(int i) const { return half + 3 + i; }
    int called_bar_col() const { return 2 * (C / 2) - 2; }
    int called_last_row() const { return half + H; }
    // The cells a highlight inverts: columns C / 2 + 1 on, C / 2 - 4 wide.
    int called_text_col() const { return C / 2 + 3; }
    int called_cells() const { return C / 2 - 4; }
    // A name longer than C / 2 - 6 is cut to C / 2 - 7.
    int called_name_limit() const { return C / 2 - 6; }
    int called_name_cut() const { return C / 2 - 7; }
};

EditorLayout editor_layout(const Geometry& g);

}  // namespace vod
