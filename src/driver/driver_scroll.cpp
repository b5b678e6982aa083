// Scrolling a block of text cells by one row or column, and the two scroll
// bars. A bar is an arrow cell at each end with a stippled track between
// them and a solid thumb cell on the track, placed at position / range along
// it (at its start for a range of 0). Positions are kept within 0..range.
// A bar stays where it was created until it is created again; the state-block
// calls switch the current bar of a kind without drawing.

#include <algorithm>
#include <cstring>

#include "driver/driver_state.hpp"
#include "driver/style.hpp"

namespace vod {
namespace {

CellBlock block_of(const CellCorners& c) {
    return CellBlock{c.top_row, c.left_col, c.right_col - c.left_col + 1,
                     c.bottom_row - c.top_row + 1};
}

// Copies the cells of one row of the block to another row of it.
void copy_row(Framebuffer& fb, const CellBlock& b, int from_row, int to_row) {
    for (int p = 0; p < Framebuffer::planes; ++p)
        for (int line = 0; line < 8; ++line) {
            const auto src =
                fb.plane_line(p, from_row * cell_size_px + line)
                    .subspan(static_cast<std::size_t>(b.col), static_cast<std::size_t>(b.cols));
            const auto dst = fb.plane_line(p, to_row * cell_size_px + line)
                                 .subspan(static_cast<std::size_t>(b.col));
            std::memcpy(dst.data(), src.data(), src.size());
        }
}

// Moves every pixel line of the block one byte left (by -1) or right (+1).
void shift_bytes(Framebuffer& fb, const CellBlock& b, int by) {
    if (b.cols < 2) return;
    const auto n = static_cast<std::size_t>(b.cols - 1);
    for (int p = 0; p < Framebuffer::planes; ++p)
        for (int y = b.row * cell_size_px; y < (b.row + b.rows) * cell_size_px; ++y) {
            std::uint8_t* first = fb.plane_line(p, y).data() + b.col;
            if (by < 0)
                std::memmove(first, first + 1, n);
            else
                std::memmove(first + 1, first, n);
        }
}

std::int32_t clamp_position(std::int64_t position, std::int32_t range) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, 0, std::max(range, 0)));
}

void draw_bar(Framebuffer& fb, const Font& font, const ScrollBarState& bar) {
    if (!bar.shown || bar.last < bar.first) return;
    auto cell = [&](int along, std::uint8_t code, std::uint8_t ink, std::uint8_t paper) {
        const int row = bar.vertical ? along : bar.fixed;
        const int col = bar.vertical ? bar.fixed : along;
        draw::paint_glyph(fb, row, col, font.glyph(code), ink, paper);
    };
    const std::uint8_t back = bar.vertical ? 0x1E : 0x11;     // up / left arrow
    const std::uint8_t forward = bar.vertical ? 0x1F : 0x10;  // down / right arrow
    cell(bar.first, back, style::scroll_arrow, style::scroll_arrow_background);
    if (bar.last == bar.first) return;
    cell(bar.last, forward, style::scroll_arrow, style::scroll_arrow_background);
    const int track = bar.last - bar.first - 1;
    if (track <= 0) return;
    for (int i = 0; i < track; ++i)
        cell(bar.first + 1 + i, 0xB1, style::scroll_track, style::scroll_track_background);
    const int thumb =
        bar.range <= 0
            ? 0
            : static_cast<int>(static_cast<std::int64_t>(bar.position) * (track - 1) / bar.range);
    const int along = bar.first + 1 + thumb;
    const CellBlock thumb_cell =
        bar.vertical ? CellBlock{along, bar.fixed, 1, 1} : CellBlock{bar.fixed, along, 1, 1};
    draw::fill_cells(fb, thumb_cell, style::scroll_thumb);
}

}  // namespace

void Driver::scroll_up(const CellCorners& area) {
    const CellBlock b = draw::clip_cells(state_->framebuffer, block_of(area));
    if (b.cols == 0) return;
    for (int r = b.row; r + 1 < b.row + b.rows; ++r) copy_row(state_->framebuffer, b, r + 1, r);
    draw::fill_cells(state_->framebuffer, CellBlock{b.row + b.rows - 1, b.col, b.cols, 1},
                     style::panel_background);
}

void Driver::scroll_down(const CellCorners& area) {
    const CellBlock b = draw::clip_cells(state_->framebuffer, block_of(area));
    if (b.cols == 0) return;
    for (int r = b.row + b.rows - 1; r > b.row; --r) copy_row(state_->framebuffer, b, r - 1, r);
    draw::fill_cells(state_->framebuffer, CellBlock{b.row, b.col, b.cols, 1},
                     style::panel_background);
}

void Driver::shift_left(const CellCorners& area) {
    const CellBlock b = draw::clip_cells(state_->framebuffer, block_of(area));
    if (b.cols == 0) return;
    shift_bytes(state_->framebuffer, b, -1);
    draw::fill_cells(state_->framebuffer, CellBlock{b.row, b.col + b.cols - 1, 1, b.rows},
                     style::panel_background);
}

void Driver::shift_right(const CellCorners& area) {
    const CellBlock b = draw::clip_cells(state_->framebuffer, block_of(area));
    if (b.cols == 0) return;
    shift_bytes(state_->framebuffer, b, +1);
    draw::fill_cells(state_->framebuffer, CellBlock{b.row, b.col, 1, b.rows},
                     style::panel_background);
}

// --- scroll bars ---------------------------------------------------------

namespace {

// Moves a bar's thumb by `amount`, or to it when `absolute`, within 0..range.
void move_bar(Framebuffer& fb, const Font& font, ScrollBarState& bar, std::int64_t amount,
              bool absolute) {
    bar.position = clamp_position(absolute ? amount : bar.position + amount, bar.range);
    draw_bar(fb, font, bar);
}

}  // namespace

void Driver::create_vertical_bar(int first_row, int col, int last_row, std::int32_t range) {
    state_->draw.vertical_bar =
        ScrollBarState{true, true, col, first_row, last_row, std::max(range, 0), 0};
    draw_bar(state_->framebuffer, state_->font, state_->draw.vertical_bar);
}

void Driver::vertical_bar_back(std::int32_t by) {
    move_bar(state_->framebuffer, state_->font, state_->draw.vertical_bar, -std::int64_t{by},
             false);
}
void Driver::vertical_bar_forward(std::int32_t by) {
    move_bar(state_->framebuffer, state_->font, state_->draw.vertical_bar, by, false);
}
void Driver::vertical_bar_position(std::int32_t position) {
    move_bar(state_->framebuffer, state_->font, state_->draw.vertical_bar, position, true);
}

// The range comes in DI:DX, as for the vertical bar.
void Driver::create_horizontal_bar(int row, int first_col, int last_col, int di, int dx) {
    const std::int64_t range = (static_cast<std::int64_t>(di & 0xFFFF) << 16) | (dx & 0xFFFF);
    state_->draw.horizontal_bar =
        ScrollBarState{false, true, row, first_col, last_col, clamp_position(range, INT32_MAX), 0};
    draw_bar(state_->framebuffer, state_->font, state_->draw.horizontal_bar);
}

void Driver::horizontal_bar_back(std::int32_t by) {
    move_bar(state_->framebuffer, state_->font, state_->draw.horizontal_bar, -std::int64_t{by},
             false);
}
void Driver::horizontal_bar_forward(std::int32_t by) {
    move_bar(state_->framebuffer, state_->font, state_->draw.horizontal_bar, by, false);
}
void Driver::horizontal_bar_position(std::int32_t position) {
    move_bar(state_->framebuffer, state_->font, state_->draw.horizontal_bar, position, true);
}

// B7h copies the current bar of the kind the block
// asks for (`vertical`, set in a fresh block) into it; B8h makes the block
// the current bar of its kind. Neither draws: the next change of the bar
// draws it where the loaded state says.
void Driver::store_bar_state(ScrollBarState& state) const {
    state = state.vertical ? state_->draw.vertical_bar : state_->draw.horizontal_bar;
}

void Driver::load_bar_state(const ScrollBarState& state) {
    ScrollBarState& bar = state.vertical ? state_->draw.vertical_bar : state_->draw.horizontal_bar;
    bar = state;
    bar.range = std::max(bar.range, 0);
    bar.position = clamp_position(bar.position, bar.range);
}

}  // namespace vod
