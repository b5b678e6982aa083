// Buttons: the caption over `width` cells in the button colours, padded with
// blanks or cut to fit, and a shadow that falls half a cell to the right and
// a few pixel lines down. The shadow lies only in the column right of the
// button and the row below it, so the caption cells stay plain two-colour
// glyph cells and read back as text.

#include <algorithm>
#include <vector>

#include "driver/driver_state.hpp"
#include "driver/style.hpp"

namespace vod {
namespace {

constexpr int shadow_offset_x_px = 4;
constexpr int shadow_offset_y_px = 3;

// Drops the names of buttons on the cells [col, col + width) of the row.
void forget_names(std::vector<NamedButton>& named, int row, int col, int width_cols) {
    std::erase_if(named, [&](const NamedButton& b) {
        return b.row == row && b.col < col + width_cols && col < b.col + b.width_cols;
    });
}

}  // namespace

void Driver::draw_button(int row, int col, std::string_view caption, int width_cols) {
    if (width_cols <= 0) return;
    forget_names(state_->draw.named_buttons, row, col, width_cols);
    Framebuffer& fb = state_->framebuffer;
    if (const auto end = caption.find('\0'); end != std::string_view::npos)
        caption = caption.substr(0, end);
    for (int i = 0; i < width_cols; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const auto code = static_cast<std::uint8_t>(index < caption.size() ? caption[index] : ' ');
        draw::paint_glyph(fb, row, col + i, state_->font.glyph(code), style::button_text,
                          style::button_background);
    }
    const int left_px = col * cell_size_px,
              right_px = (col + width_cols) * cell_size_px;  // right: first pixel after
    const int top_px = row * cell_size_px, bottom_px = (row + 1) * cell_size_px;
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

void Driver::name_button(int row, int col, int width_cols, std::string_view name,
                         int picture_rows) {
    if (width_cols <= 0) return;
    std::vector<NamedButton>& named = state_->draw.named_buttons;
    forget_names(named, row, col, width_cols);
    // A screen can hold only so many; the oldest go first.
    constexpr std::size_t most = 256;
    if (named.size() >= most) named.erase(named.begin());
    if (const auto end = name.find('\0'); end != std::string_view::npos) name = name.substr(0, end);
    named.push_back(
        NamedButton{row, col, width_cols, std::string(name), std::clamp(picture_rows, 0, row)});
}

}  // namespace vod
