// Text cells: glyphs, cleared and highlighted blocks, and the byte-wise cell
// primitives the box, scroll and button code share. A cell is one byte of
// each plane on each of its eight pixel lines, so a glyph in two colours is
// written as (glyph AND ink bit) OR (NOT glyph AND paper bit) per plane.

#include <algorithm>

#include "driver/driver_state.hpp"
#include "driver/style.hpp"

namespace vod {
namespace draw {
namespace {

// Draws text and solid or inverted blocks straight into the plane bytes of the framebuffer, a cell
// at a time, and copies blocks of cells out to a byte buffer and back. Block operations first cut
// their block to the screen with clip_cells, while glyphs are checked cell by cell in paint_glyph.
// Colours reach the planes as whole bytes, all ones or all zeros according to the colour's bit for
// that plane. The Driver methods add the style colours and, for written text, keep the text cursor
// in DrawState up to date.
std::uint8_t plane_byte(std::uint8_t colour, int plane) {
    return (colour >> plane) & 1u ? 0xFF : 0x00;
}

}  // namespace

// Negative sizes count as zero, and a block with nothing on screen comes back with both sizes 0,
// so callers can test cols alone. A block at row -1 with 3 rows becomes row 0 with 2 rows.
CellBlock clip_cells(const Framebuffer& fb, CellBlock b) {
    const int screen_cols = fb.bytes_per_line();
    const int screen_rows = fb.height_px() / cell_size_px;
    const int r0 = std::max(b.row, 0), c0 = std::max(b.col, 0);
    const int r1 = std::min(b.row + std::max(b.rows, 0), screen_rows);
    const int c1 = std::min(b.col + std::max(b.cols, 0), screen_cols);
    if (r0 >= r1 || c0 >= c1) return CellBlock{r0, c0, 0, 0};
    return CellBlock{r0, c0, c1 - c0, r1 - r0};
}

// Counts the block as given, not as clipped, because copy_cells_out and copy_cells_in address the
// buffer by the full block. A block of 10 columns and 2 rows takes 10 * 2 * 8 = 160 bytes for each
// plane.
std::size_t saved_size(const CellBlock& b) {
    if (b.cols <= 0 || b.rows <= 0) return 0;
    return static_cast<std::size_t>(b.cols) * Framebuffer::planes *
           static_cast<std::size_t>(b.rows) * cell_size_px;
}

void paint_glyph(Framebuffer& fb, int row, int col, const Glyph& glyph, std::uint8_t ink,
                 std::uint8_t paper) {
    // A row that would only partly fit at the bottom is left out whole, so the loops below need no
    // check for each line.
    if (row < 0 || col < 0 || col >= fb.bytes_per_line() ||
        (row + 1) * cell_size_px > fb.height_px())
        return;
    for (int p = 0; p < Framebuffer::planes; ++p) {
        const std::uint8_t on = plane_byte(ink, p), off = plane_byte(paper, p);
        for (int line = 0; line < 8; ++line) {
            const std::uint8_t g = glyph[static_cast<std::size_t>(line)];
            // With ink 5 and paper 1, plane 0 is set in both colours and gets 0xFF whatever the
            // glyph, plane 2 is set only in the ink and gets the glyph's own byte, and plane 1
            // gets 0. The cast drops the high bits that ~ sets when it widens g to int.
            fb.plane_line(p, row * cell_size_px + line)[static_cast<std::size_t>(col)] =
                static_cast<std::uint8_t>((g & on) | (~g & off));
        }
    }
}

void fill_cells(Framebuffer& fb, CellBlock block, std::uint8_t colour) {
    const CellBlock b = clip_cells(fb, block);
    for (int p = 0; p < Framebuffer::planes; ++p) {
        const std::uint8_t value = plane_byte(colour, p);
        for (int y = b.row * cell_size_px; y < (b.row + b.rows) * cell_size_px; ++y) {
            auto line = fb.plane_line(p, y).subspan(static_cast<std::size_t>(b.col),
                                                    static_cast<std::size_t>(b.cols));
            std::fill(line.begin(), line.end(), value);
        }
    }
}

// The same call made twice restores the cells, provided they were not redrawn in between.
void xor_cells(Framebuffer& fb, CellBlock block, std::uint8_t mask) {
    const CellBlock b = clip_cells(fb, block);
    for (int p = 0; p < Framebuffer::planes; ++p) {
        const std::uint8_t value = plane_byte(mask, p);
        // Exclusive-or with 0 changes nothing, so planes outside the mask are skipped.
        if (value == 0) continue;
        for (int y = b.row * cell_size_px; y < (b.row + b.rows) * cell_size_px; ++y)
            for (auto& byte : fb.plane_line(p, y).subspan(static_cast<std::size_t>(b.col),
                                                          static_cast<std::size_t>(b.cols)))
                byte ^= value;
    }
}

// The buffer must hold at least saved_size(block) bytes. It is ordered by plane, then pixel line,
// then column of the unclipped block.
void copy_cells_out(const Framebuffer& fb, const CellBlock& block, std::span<std::uint8_t> bytes) {
    const CellBlock on = clip_cells(fb, block);
    // Cells of the block that lie off the screen have no source bytes, so they stay zero in the
    // buffer.
    std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(saved_size(block)), 0);
    if (on.cols == 0) return;
    const int lines = block.rows * cell_size_px;
    for (int p = 0; p < Framebuffer::planes; ++p)
        for (int y = on.row * cell_size_px; y < (on.row + on.rows) * cell_size_px; ++y) {
            const auto src = fb.plane_line(p, y).subspan(static_cast<std::size_t>(on.col),
                                                         static_cast<std::size_t>(on.cols));
            // Offsets count from the block's own corner even when that is off screen. For a block
            // at row -1, column -1 with 4 columns and 2 rows, the first visible byte of plane 0
            // goes to (0 + 8) * 4 + 1 = 33, and that of plane 1 to (16 + 8) * 4 + 1 = 97.
            const std::size_t at =
                (static_cast<std::size_t>(p) * lines + (y - block.row * cell_size_px)) *
                    block.cols +
                static_cast<std::size_t>(on.col - block.col);
            std::copy(src.begin(), src.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        }
}

// Takes the layout copy_cells_out writes, so the block must have the same sizes as when it was
// saved. Bytes for cells off the screen are passed over.
void copy_cells_in(Framebuffer& fb, const CellBlock& block, std::span<const std::uint8_t> bytes) {
    const CellBlock on = clip_cells(fb, block);
    if (on.cols == 0) return;
    const int lines = block.rows * cell_size_px;
    for (int p = 0; p < Framebuffer::planes; ++p)
        for (int y = on.row * cell_size_px; y < (on.row + on.rows) * cell_size_px; ++y) {
            const std::size_t at =
                (static_cast<std::size_t>(p) * lines + (y - block.row * cell_size_px)) *
                    block.cols +
                static_cast<std::size_t>(on.col - block.col);
            const auto src = bytes.subspan(at, static_cast<std::size_t>(on.cols));
            std::copy(src.begin(), src.end(),
                      fb.plane_line(p, y).begin() + static_cast<std::ptrdiff_t>(on.col));
        }
}

}  // namespace draw

namespace {

// The text the driver is given is zero-terminated where it comes from a
// fixed-width field, so a zero byte ends it.
std::string_view up_to_zero(std::string_view text) {
    // The result is a view into the caller's characters, not a copy.
    const auto end = text.find('\0');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

// Line ends have glyphs of their own in the font (a text read in binary
// keeps them), but on screen they mark where a line stops: they are shown
// as blanks. The other control codes keep their glyphs; the screens use
// some of them as markers.
const Glyph& shown_glyph(const Font& font, std::uint8_t code) {
    return font.glyph(code == 0x0A || code == 0x0D ? std::uint8_t{' '} : code);
}

void write_in_colours(Framebuffer& fb, const Font& font, DrawState& d, int row, int col,
                      std::string_view text, std::uint8_t ink, std::uint8_t paper) {
    text = up_to_zero(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = col + static_cast<int>(i);
        // Columns only grow, so nothing after this one could show. Columns left of the screen do
        // not end the loop: paint_glyph skips them and the text appears from column 0 on.
        if (c >= fb.bytes_per_line()) break;
        const auto code = static_cast<std::uint8_t>(text[i]);
        draw::paint_glyph(fb, row, c, shown_glyph(font, code), ink, paper);
    }
    // The cursor moves by the full length of the text, even past the edge: 5 characters written at
    // column 78 of an 80-column screen draw 2 cells and leave the cursor at column 83.
    d.text_cursor_row = row;
    d.text_cursor_col = col + static_cast<int>(text.size());
}

}  // namespace

int Driver::cells_to_pixels(int cells) const {
    return cells * cell_size_px;
}

void Driver::write_text(int row, int col, std::string_view text) {
    write_in_colours(state_->framebuffer, state_->font, state_->draw, row, col, text,
                     style::panel_text, style::panel_background);
}

void Driver::write_text_second_style(int row, int col, std::string_view text) {
    write_in_colours(state_->framebuffer, state_->font, state_->draw, row, col, text,
                     style::second_text, style::panel_background);
}

// Unlike in write_text, a zero code does not end anything here; its glyph is drawn and the cursor
// still moves on by one.
void Driver::write_character(int row, int col, std::uint8_t character) {
    draw::paint_glyph(state_->framebuffer, row, col, shown_glyph(state_->font, character),
                      style::panel_text, style::panel_background);
    state_->draw.text_cursor_row = row;
    state_->draw.text_cursor_col = col + 1;
}

void Driver::clear_area(int row, int col, int cols, int rows) {
    draw::fill_cells(state_->framebuffer, CellBlock{row, col, cols, rows}, style::panel_background);
}

void Driver::highlight_area(int row, int col, int cols, int rows) {
    draw::xor_cells(state_->framebuffer, CellBlock{row, col, cols, rows}, style::highlight_mask);
}

void Driver::clear_rows(int first_row) {
    // A negative start is raised to 0 before the row count is worked out, otherwise the count
    // would exceed the screen's rows.
    const int first = std::max(first_row, 0);
    draw::fill_cells(state_->framebuffer,
                     CellBlock{first, 0, state_->screen.cols, state_->screen.rows - first},
                     state_->draw.screen_background());
    // The names of buttons on the cleared rows go with their pixels. Only the button's row is
    // compared, so one that starts above the first cleared row stays listed.
    std::erase_if(state_->draw.named_buttons,
                  [first](const NamedButton& b) { return b.row >= first; });
}

}  // namespace vod
