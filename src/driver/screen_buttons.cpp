/*
 * Walks the screen's cells for runs in one button look and keeps those that have a caption or a
 * name as well as a shadow. cell_look classifies a cell by its pixels, find_screen_buttons joins
 * equal neighbours into a run, and the text read from the same view supplies the caption. Nothing
 * is kept between calls, so the result describes the framebuffer as it is at the call.
 */
#include "driver/screen_buttons.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "driver/framebuffer.hpp"
#include "driver/screen_text.hpp"
#include "driver/style.hpp"

namespace vod {
namespace {

struct ButtonColours {
    std::uint8_t background, text, mark;
};
// The order matters: cell_look reports index 0 as plain and index 1 as focused.
constexpr std::array<ButtonColours, 2> looks{{
    {style::button_background, style::button_text, style::button_mark},
    {style::focus_background, style::focus_text, style::focus_mark},
}};

enum class CellLook : std::uint8_t { none, plain, focused };

// Whether the cell holds only a look's colours, its background among them.
CellLook cell_look(const Framebuffer& fb, int row, int col) {
    const int x0 = col * cell_size_px, y0 = row * cell_size_px;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const ButtonColours& look = looks[i];
        // The background colour must occur at least once; a cell filled with the text or mark
        // colour alone does not qualify.
        bool background = false, other = false;
        for (int y = y0; y < y0 + cell_size_px && !other; ++y)
            for (int x = x0; x < x0 + cell_size_px; ++x) {
                const std::uint8_t c = fb.pixel(x, y);
                if (c == look.background)
                    background = true;
                else if (c != look.text && c != look.mark) {
                    // Also stops the loop over the lines, through its condition.
                    other = true;
                    break;
                }
            }
        if (background && !other) return i == 0 ? CellLook::plain : CellLook::focused;
    }
    return CellLook::none;
}

// The shadow of a button over cells [col, col + width) of `row`: right of
// it on the row's lower lines, and under it on the next row's first lines,
// shifted right (where the screen has a next row).
bool has_shadow(const Framebuffer& fb, int row, int col, int width_cols) {
    // Samples two pixels on each side instead of the whole shadow. A side that would fall off the
    // screen is not tested, so a button at the right or bottom edge can still pass.
    const int left_px = col * cell_size_px, right_px = (col + width_cols) * cell_size_px;
    const int top_px = row * cell_size_px, bottom_px = top_px + cell_size_px;
    if (right_px < fb.width_px() && (fb.pixel(right_px, top_px + 4) != style::button_shadow ||
                                     fb.pixel(right_px + 3, bottom_px - 1) != style::button_shadow))
        return false;
    if (bottom_px < fb.height_px() &&
        (fb.pixel(left_px + 4, bottom_px) != style::button_shadow ||
         fb.pixel(right_px - 1, bottom_px + 2) != style::button_shadow))
        return false;
    return true;
}

// The name the screen gave the button on exactly these cells, if any.
const NamedButton* name_of(std::span<const NamedButton> named, int row, int col, int width_cols) {
    // Position and width must match exactly. The pointer returned refers into `named` and lives
    // only as long as that storage.
    for (const NamedButton& b : named)
        if (b.row == row && b.col == col && b.width_cols == width_cols) return &b;
    return nullptr;
}

}  // namespace

std::vector<ScreenButton> find_screen_buttons(const ScreenView& view) {
    std::vector<ScreenButton> buttons;
    if (view.framebuffer == nullptr || view.font == nullptr) return buttons;
    const Framebuffer& fb = *view.framebuffer;
    const std::vector<std::string> rows = read_screen_cp437(view);
    // One byte of a line holds the eight pixels of one cell, so this keeps the columns inside the
    // framebuffer.
    const int cols = std::min(view.cols, fb.bytes_per_line());
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        // The text may have more rows than the framebuffer has room for; pixels are read only for
        // rows wholly inside it.
        if ((row + 1) * cell_size_px > fb.height_px()) break;
        const std::string& text = rows[static_cast<std::size_t>(row)];
        for (int col = 0; col < cols;) {
            const CellLook look = cell_look(fb, row, col);
            if (look == CellLook::none) {
                ++col;
                continue;
            }
            // The run ends where the look changes, so a plain button touching a focused one stays
            // separate.
            int end = col + 1;
            while (end < cols && cell_look(fb, row, end) == look) ++end;
            const std::string caption =
                text.substr(static_cast<std::size_t>(col), static_cast<std::size_t>(end - col));
            const NamedButton* named = name_of(view.named_buttons, row, col, end - col);
            const bool readable = caption.find_first_not_of(' ') != std::string::npos;
            if ((readable || named != nullptr) && has_shadow(fb, row, col, end - col))
                buttons.push_back(ScreenButton{row, col, end - col, look == CellLook::focused,
                                               named != nullptr ? named->name : std::string(),
                                               named != nullptr ? named->picture_rows : 0});
            // Skips the whole run even when it was rejected, so that its tail is not tried as a
            // narrower button.
            col = end;
        }
    }
    return buttons;
}

}  // namespace vod
