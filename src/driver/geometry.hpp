#pragma once
// Cells and pixels never mix: boxes and windows are given in text cells,
// frames, lines and images in pixels, each with a type of its own.

namespace vod {

// A text cell is 8 by 8 pixels.
inline constexpr int cell_size_px = 8;

// A box by its top-left cell and its size in cells (panels, message boxes).
struct CellBox {
    int top_row = 0;
    int left_col = 0;
    int cols = 0;
    int rows = 0;
};

// A window by its corner cells, both inclusive.
struct CellCorners {
    int top_row = 0;
    int left_col = 0;
    int bottom_row = 0;
    int right_col = 0;
};

// A pixel rectangle by its corners, both inclusive (frames, lines, areas).
struct PixelRect {
    int left_px = 0;
    int top_px = 0;
    int right_px = 0;
    int bottom_px = 0;
};

// A pixel rectangle by its origin and size (get image, put image).
struct PixelArea {
    int x_px = 0;
    int y_px = 0;
    int width_px = 0;
    int height_px = 0;
};

struct PixelPoint {
    int x_px = 0;
    int y_px = 0;
};

}  // namespace vod
