/*
 * Blanks the cells where a picture is still visible and records one place for the name of each
 * such picture and for each usable hotspot. The shows function decides visibility for both,
 * treating later entries of view.pictures as lying on top of earlier ones. Pictures and hotspots
 * are collected in picture order and sorted into reading order at the end.
 */
#include "driver/screen_pictures.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "driver/screen_text.hpp"

namespace vod {
namespace {

// The end row and column are exclusive, so a picture with no rows or columns holds no cell.
bool holds(const ShownPicture& p, int row, int col) {
    return row >= p.row && row < p.row + p.rows && col >= p.col && col < p.col + p.cols;
}

// Whether the cell shows the picture: no later picture, no box or window
// opened since, and no button lies on it.
bool shows(const ScreenView& view, std::size_t picture, std::span<const ScreenButton> buttons,
           int row, int col) {
    const ShownPicture& p = view.pictures[picture];
    for (std::size_t later = picture + 1; later < view.pictures.size(); ++later)
        if (holds(view.pictures[later], row, col)) return false;
    // Only an area whose serial is above the picture's saves_before covers it; the others do not
    // hide it.
    for (const OpenArea& a : view.open_areas)
        if (a.serial > p.saves_before && row >= a.row && row < a.row + a.rows && col >= a.col &&
            col < a.col + a.cols)
            return false;
    // A button covers only its own caption row here; cells above it stay the picture's.
    return std::none_of(buttons.begin(), buttons.end(), [&](const ScreenButton& b) {
        return b.row == row && col >= b.col && col < b.col + b.width_cols;
    });
}

}  // namespace

PictureReading read_screen_without_pictures(const ScreenView& view,
                                            std::span<const ScreenButton> buttons) {
    PictureReading reading{read_screen_cp437(view), {}, {}};
    const int rows = static_cast<int>(reading.rows.size());
    for (std::size_t i = 0; i < view.pictures.size(); ++i) {
        const ShownPicture& p = view.pictures[i];
        std::optional<PictureText> named;
        // Clamped to the text, since a picture may reach past the screen's edges.
        for (int row = std::max(p.row, 0); row < std::min(p.row + p.rows, rows); ++row) {
            std::string& line = reading.rows[static_cast<std::size_t>(row)];
            const int cols = static_cast<int>(line.size());
            for (int col = std::max(p.col, 0); col < std::min(p.col + p.cols, cols); ++col) {
                if (!shows(view, i, buttons, row, col)) continue;
                line[static_cast<std::size_t>(col)] = ' ';
                // Cells are visited row by row, so the first one visible is the topmost, then
                // leftmost.
                if (!named) named = PictureText{row, col, p.name};
            }
        }
        if (named) reading.pictures.push_back(*named);
        for (const PictureHotspot& h : p.hotspots) {
            // For edges 10 and 21 the middle is 10 + 11 / 2 = 15, rounded down.
            const PixelPoint middle{h.rect.left_px + (h.rect.right_px - h.rect.left_px) / 2,
                                    h.rect.top_px + (h.rect.bottom_px - h.rect.top_px) / 2};
            const int row = middle.y_px / cell_size_px, col = middle.x_px / cell_size_px;
            // The bounds are checked before the row is indexed. A hotspot counts only if its
            // middle lies on a visible cell of its own picture.
            if (holds(p, row, col) && row < rows &&
                col < static_cast<int>(reading.rows[static_cast<std::size_t>(row)].size()) &&
                shows(view, i, buttons, row, col))
                reading.hotspots.push_back(HotspotText{row, col, middle.x_px, middle.y_px, h.name});
        }
    }
    const auto reading_order = [](const auto& a, const auto& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    };
    // Stable, so entries on the same cell keep the order in which they were collected.
    std::stable_sort(reading.pictures.begin(), reading.pictures.end(), reading_order);
    std::stable_sort(reading.hotspots.begin(), reading.hotspots.end(), reading_order);
    return reading;
}

}  // namespace vod
