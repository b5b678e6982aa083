#pragma once
// Drawing state of the driver: colours, video mode, image buffer, saved areas,
// scroll bars; and the byte-wise cell and pixel primitives the drawing files
// share. Text cells are byte aligned (8 pixels a cell), so everything cell
// based works a byte a plane at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "driver/driver.hpp"
#include "driver/font.hpp"
#include "driver/framebuffer.hpp"
#include "driver/scroll_bar.hpp"
#include "os/memory.hpp"

namespace vod {

// A block of cells: top-left cell and size.
struct CellBlock {
    int row = 0;
    int col = 0;
    int cols = 0;
    int rows = 0;
    friend bool operator==(const CellBlock&, const CellBlock&) = default;
};

enum class SaveFamily : std::uint8_t { box, window };
enum class WindowStyle : std::uint8_t { first, second };

// The screen under an open box or window. The bytes are in the get image
// layout for the block's pixels (cols bytes a line, rows * 8 lines a plane).
// They go into the image buffer named at the open, at `offset`, when they fit
// there; the driver also keeps a copy of its own, so that a close still
// restores the screen when the buffer was null, too small, or freed since.
struct SavedArea {
    SaveFamily family = SaveFamily::box;
    CellBlock block{};
    WindowStyle style = WindowStyle::first;
    std::weak_ptr<Block> buffer;
    std::uint64_t serial = 0;  // the how-manieth save this is
    bool in_buffer = false;
    std::size_t offset = 0;
    std::vector<std::uint8_t> own;
};

struct DrawState {
    ColourSettings colours = start_colours;
    std::uint8_t mode_byte = 0;
    int video_mode = 0x12;
    int adapter_kind = 5;
    std::uint8_t border_colour = 0;
    int text_cursor_row = 0;  // the cell after the last text written
    int text_cursor_col = 0;
    std::weak_ptr<Block> image_buffer;
    std::vector<SavedArea> saved;  // oldest first; closes search from the end
    std::uint64_t saves_made = 0;
    // The buttons drawn with a name (Driver::name_button): a button drawn
    // over one, or the rows cleared, forgets it.
    std::vector<NamedButton> named_buttons;
    ScrollBarState vertical_bar{};
    ScrollBarState horizontal_bar{.vertical = false,
                                  .shown = false,
                                  .fixed = 0,
                                  .first = 0,
                                  .last = 0,
                                  .range = 0,
                                  .position = 0};

    // The designer's 9 shows its screen on blue, and 0 clears it black.
    std::uint8_t screen_background() const { return colours[screen_attribute_setting] & 0x07; }
};

// The most saves kept at once; older ones (opened and never closed) are
// dropped first.
inline constexpr std::size_t max_saved_areas = 64;

namespace draw {

// The part of a cell block that lies on the screen (possibly empty).
CellBlock clip_cells(const Framebuffer& fb, CellBlock block);

// Bytes a save of the block takes: cols * planes * rows * 8.
std::size_t saved_size(const CellBlock& block);

// One glyph in two colours; off-screen cells are skipped.
void paint_glyph(Framebuffer& fb, int row, int col, const Glyph& glyph, std::uint8_t ink,
                 std::uint8_t paper);
void fill_cells(Framebuffer& fb, CellBlock block, std::uint8_t colour);
void xor_cells(Framebuffer& fb, CellBlock block, std::uint8_t mask);

// Copies the block's pixels out in the get image layout (off-screen bytes
// read as 0) and back (off-screen bytes are skipped). `bytes` holds at least
// saved_size(block) bytes.
void copy_cells_out(const Framebuffer& fb, const CellBlock& block, std::span<std::uint8_t> bytes);
void copy_cells_in(Framebuffer& fb, const CellBlock& block, std::span<const std::uint8_t> bytes);

// Clipped pixel lines, both ends included, in any order.
void horizontal_line(Framebuffer& fb, int x0_px, int x1_px, int y_px, std::uint8_t colour);
void vertical_line(Framebuffer& fb, int x_px, int y0_px, int y1_px, std::uint8_t colour);
void xor_horizontal_line(Framebuffer& fb, int x0_px, int x1_px, int y_px, std::uint8_t mask);
void xor_vertical_line(Framebuffer& fb, int x_px, int y0_px, int y1_px, std::uint8_t mask);
void rectangle_outline(Framebuffer& fb, const PixelRect& rect, std::uint8_t colour);

}  // namespace draw
}  // namespace vod
