// Buttons: the caption over `width` cells in the button colours, padded with
// blanks or cut to fit, and a shadow that falls half a cell to the right and
// a few pixel lines down. The shadow lies only in the column right of the
// button and the row below it, so the caption cells stay plain two-colour
// glyph cells and read back as text.

#include <algorithm>

#include "driver/driver_state.hpp"
#include "driver/style.hpp"

namespace vod {
namespace {

constexpr int shadow_offset_x_px = 4;
constexpr int shadow_offset_y_px = 3;

}  // namespace

void Driver::draw_button(int row, int col, std::string_view caption, int width_cols) {
    if (width_cols <= 0) return;
    Framebuffer& fb = state_->framebuffer;
    if (const auto end = caption.find('\0'); end != std::string_view::npos)
        caption = caption.substr(0, end);
    for (int i = 0; i < width_cols; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const auto code = static_cast<std::uint8_t>(index < caption.size() ? caption[index] : ' ');
        draw::paint_glyph(fb, row, col + i, state_->font.glyph(code), style::button_text,
                          style::button_background);
    }
    const int left_px = col * 8, right_px = (col + width_cols) * 8;  // right: first pixel after
    const int top_px = row * 8, bottom_px = (row + 1) * 8;
    // Right of the caption: from a few lines down to the bottom of the row.
    fb.fill(right_px, top_px + shadow_offset_y_px, shadow_offset_x_px, 8 - shadow_offset_y_px,
            style::button_shadow);
    // Below it: the first lines of the next row, shifted right.
    fb.fill(left_px + shadow_offset_x_px, bottom_px, right_px - left_px, shadow_offset_y_px,
            style::button_shadow);
}

void Driver::draw_marked_button(int row, int col, std::string_view caption, int width_cols,
                                int marked) {
    draw_button(row, col, caption, width_cols);
    if (marked < 0 || marked >= width_cols || static_cast<std::size_t>(marked) >= caption.size())
        return;
    const auto code = static_cast<std::uint8_t>(caption[static_cast<std::size_t>(marked)]);
    draw::paint_glyph(state_->framebuffer, row, col + marked, state_->font.glyph(code),
                      style::button_mark, style::button_background);
}

}  // namespace vod
