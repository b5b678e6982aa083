// Boxes and windows, and the saves of the screen under them.
//
// An open copies the cells under the box into the image buffer named at that
// moment, after the saves that are still open in the same buffer, and pushes
// a record of it on a stack; a close looks for the most recent record of the
// same kind and geometry, restores the cells and pops it. Several boxes saved
// in one buffer so take consecutive, non-overlapping parts of it and come back
// in reverse order.
//
// The driver never writes past a buffer: when the named buffer is null, has
// been freed, or has no room left for the save, the save goes only into the
// driver's own copy, which every record also keeps. A close restores from the
// buffer while it is alive and from the driver's copy otherwise, so the screen
// comes back in every case (windows are opened by callers that name no buffer
// of their own). A close that finds no matching open clears the box to the
// screen background.
//
// The looks: a panel is a light grey face with a black outline and a raised
// bevel (white above and left, dark grey below and right); a message box adds
// an etched groove inside the bevel; a notice box has the groove and a blue
// outline. The edge cells of these boxes hold three colours, so they never
// read back as text. A window is framed with box-drawing characters: double
// lines in the first style, single blue lines in the second; its title stands
// centred in the top border on a strip of its own colour.

#include <algorithm>

#include "driver/driver_state.hpp"
#include "driver/style.hpp"

namespace vod {
namespace {

CellBlock block_of(const CellBox& box) {
    return CellBlock{box.top_row, box.left_col, box.cols, box.rows};
}

CellBlock block_of(const CellCorners& c) {
    return CellBlock{c.top_row, c.left_col, c.right_col - c.left_col + 1,
                     c.bottom_row - c.top_row + 1};
}

bool same_block(const std::weak_ptr<Block>& a, const std::weak_ptr<Block>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

void save_under(const Framebuffer& fb, DrawState& d, SaveFamily family, const CellBlock& block,
                WindowStyle style) {
    const std::size_t size = draw::saved_size(block);
    if (size == 0) return;
    SavedArea save{};
    save.family = family;
    save.block = block;
    save.style = style;
    save.serial = ++d.saves_made;
    save.own.resize(size);
    draw::copy_cells_out(fb, block, save.own);
    if (const BlockPtr buffer = d.image_buffer.lock()) {
        std::size_t offset = 0;
        for (const SavedArea& s : d.saved)
            if (s.in_buffer && same_block(s.buffer, d.image_buffer))
                offset = std::max(offset, s.offset + draw::saved_size(s.block));
        if (offset <= buffer->size() && size <= buffer->size() - offset) {
            std::copy(save.own.begin(), save.own.end(),
                      buffer->bytes().begin() + static_cast<std::ptrdiff_t>(offset));
            save.buffer = buffer;
            save.in_buffer = true;
            save.offset = offset;
        }
    }
    if (d.saved.size() >= max_saved_areas) d.saved.erase(d.saved.begin());
    d.saved.push_back(std::move(save));
}

SavedArea* find_save(DrawState& d, SaveFamily family, const CellBlock& block) {
    for (auto it = d.saved.rbegin(); it != d.saved.rend(); ++it)
        if (it->family == family && it->block == block) return &*it;
    return nullptr;
}

// Restores and forgets the matching save; false when there is none.
bool restore_under(Framebuffer& fb, DrawState& d, SaveFamily family, const CellBlock& block) {
    SavedArea* save = find_save(d, family, block);
    if (save == nullptr) return false;
    const std::size_t size = draw::saved_size(block);
    const BlockPtr buffer = save->in_buffer ? save->buffer.lock() : nullptr;
    if (buffer && save->offset <= buffer->size() && size <= buffer->size() - save->offset)
        draw::copy_cells_in(
            fb, block, std::span<const std::uint8_t>(buffer->bytes()).subspan(save->offset, size));
    else
        draw::copy_cells_in(fb, block, save->own);
    d.saved.erase(d.saved.begin() + (save - d.saved.data()));
    return true;
}

enum class BoxLook { panel, message, notice };

void draw_box(Framebuffer& fb, const CellBlock& b, BoxLook look) {
    draw::fill_cells(fb, b, style::panel_background);
    if (b.cols <= 0 || b.rows <= 0) return;
    const int x0 = b.col * cell_size_px, y0 = b.row * cell_size_px;
    const int x1 = (b.col + b.cols) * cell_size_px - 1, y1 = (b.row + b.rows) * cell_size_px - 1;
    draw::horizontal_line(fb, x0 + 1, x1 - 1, y0 + 1, style::bevel_light);
    draw::vertical_line(fb, x0 + 1, y0 + 1, y1 - 1, style::bevel_light);
    draw::horizontal_line(fb, x0 + 1, x1 - 1, y1 - 1, style::bevel_shadow);
    draw::vertical_line(fb, x1 - 1, y0 + 1, y1 - 1, style::bevel_shadow);
    const std::uint8_t outline = look == BoxLook::notice ? style::notice_outline : style::outline;
    draw::rectangle_outline(fb, PixelRect{x0, y0, x1, y1}, outline);
    if (look == BoxLook::panel || x1 - x0 < 10 || y1 - y0 < 10) return;
    // The groove: a dark line with a light one just below and right of it.
    draw::rectangle_outline(fb, PixelRect{x0 + 4, y0 + 4, x1 - 4, y1 - 4}, style::bevel_light);
    draw::rectangle_outline(fb, PixelRect{x0 + 3, y0 + 3, x1 - 5, y1 - 5}, style::bevel_shadow);
}

struct FrameGlyphs {
    std::uint8_t top_left, top_right, bottom_left, bottom_right, across, down;
};
constexpr FrameGlyphs double_frame{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr FrameGlyphs single_frame{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};

std::uint8_t frame_colour(WindowStyle s) {
    return s == WindowStyle::first ? style::window_frame : style::second_window_frame;
}

void draw_top_border(Framebuffer& fb, const Font& font, const CellBlock& b, WindowStyle s) {
    const FrameGlyphs& g = s == WindowStyle::first ? double_frame : single_frame;
    const int right = b.col + b.cols - 1;
    for (int c = b.col; c <= right; ++c) {
        const std::uint8_t code = c == b.col ? g.top_left : c == right ? g.top_right : g.across;
        draw::paint_glyph(fb, b.row, c, font.glyph(code), frame_colour(s),
                          style::window_background);
    }
}

void draw_window_frame(Framebuffer& fb, const Font& font, const CellBlock& b, WindowStyle s) {
    if (b.cols <= 0 || b.rows <= 0) return;
    const FrameGlyphs& g = s == WindowStyle::first ? double_frame : single_frame;
    const std::uint8_t ink = frame_colour(s);
    const int bottom = b.row + b.rows - 1, right = b.col + b.cols - 1;
    for (int r = b.row + 1; r < bottom; ++r) {
        draw::paint_glyph(fb, r, b.col, font.glyph(g.down), ink, style::window_background);
        draw::paint_glyph(fb, r, right, font.glyph(g.down), ink, style::window_background);
    }
    if (bottom > b.row)
        for (int c = b.col; c <= right; ++c) {
            const std::uint8_t code = c == b.col   ? g.bottom_left
                                      : c == right ? g.bottom_right
                                                   : g.across;
            draw::paint_glyph(fb, bottom, c, font.glyph(code), ink, style::window_background);
        }
    draw_top_border(fb, font, b, s);
}

}  // namespace

void Driver::set_image_buffer(const BlockPtr& buffer) {
    state_->draw.image_buffer = buffer;
}

void Driver::open_panel(const CellBox& box) {
    save_under(state_->framebuffer, state_->draw, SaveFamily::box, block_of(box),
               WindowStyle::first);
    draw_box(state_->framebuffer, block_of(box), BoxLook::panel);
}

void Driver::open_message_box(const CellBox& box) {
    save_under(state_->framebuffer, state_->draw, SaveFamily::box, block_of(box),
               WindowStyle::first);
    draw_box(state_->framebuffer, block_of(box), BoxLook::message);
}

void Driver::open_notice_box(const CellBox& box) {
    save_under(state_->framebuffer, state_->draw, SaveFamily::box, block_of(box),
               WindowStyle::first);
    draw_box(state_->framebuffer, block_of(box), BoxLook::notice);
}

void Driver::close_box(const CellBox& box) {
    if (!restore_under(state_->framebuffer, state_->draw, SaveFamily::box, block_of(box)))
        draw::fill_cells(state_->framebuffer, block_of(box), state_->draw.screen_background());
}

void Driver::open_window(const CellCorners& corners) {
    const CellBlock b = block_of(corners);
    save_under(state_->framebuffer, state_->draw, SaveFamily::window, b, WindowStyle::first);
    draw::fill_cells(state_->framebuffer, b, style::window_background);
    draw_window_frame(state_->framebuffer, state_->font, b, WindowStyle::first);
}

// Over a window that is open with the same corners, the second style only
// redraws the frame (the screens restyle a window they have already filled);
// anywhere else it opens a window of its own like open_window does.
void Driver::open_window_second_style(const CellCorners& corners) {
    const CellBlock b = block_of(corners);
    if (SavedArea* open = find_save(state_->draw, SaveFamily::window, b)) {
        open->style = WindowStyle::second;
    } else {
        save_under(state_->framebuffer, state_->draw, SaveFamily::window, b, WindowStyle::second);
        draw::fill_cells(state_->framebuffer, b, style::window_background);
    }
    draw_window_frame(state_->framebuffer, state_->font, b, WindowStyle::second);
}

void Driver::window_title(const CellCorners& corners, std::string_view title) {
    const CellBlock b = block_of(corners);
    const SavedArea* open = find_save(state_->draw, SaveFamily::window, b);
    const WindowStyle s = open != nullptr ? open->style : WindowStyle::first;
    if (b.cols <= 0 || b.rows <= 0) return;
    draw_top_border(state_->framebuffer, state_->font, b, s);
    if (const auto end = title.find('\0'); end != std::string_view::npos)
        title = title.substr(0, end);
    const int room = b.cols - 2;
    if (room <= 0) return;
    const int length = std::min(static_cast<int>(title.size()), room);
    const int first = b.col + 1 + (room - length) / 2;
    const std::uint8_t ink =
        s == WindowStyle::first ? style::window_title_text : style::second_title_text;
    const std::uint8_t paper =
        s == WindowStyle::first ? style::window_title_background : style::second_title_background;
    for (int i = 0; i < length; ++i)
        draw::paint_glyph(
            state_->framebuffer, b.row, first + i,
            state_->font.glyph(static_cast<std::uint8_t>(title[static_cast<std::size_t>(i)])), ink,
            paper);
}

void Driver::close_window(const CellCorners& corners) {
    if (!restore_under(state_->framebuffer, state_->draw, SaveFamily::window, block_of(corners)))
        draw::fill_cells(state_->framebuffer, block_of(corners), state_->draw.screen_background());
}

// --- get image and put image ----------------------------------------------
//
// The image is (width + 7) / 8 bytes a line, planes one after the other. Any
// x works: each image byte is cut from the two screen bytes it straddles.
// Pixels off the screen read as 0 and are never written.

namespace {

int floor_div8(int x) {
    return x >= 0 ? x / 8 : -((-x + 7) / 8);
}

std::uint8_t screen_byte(std::span<const std::uint8_t> line, int index) {
    return index >= 0 && index < static_cast<int>(line.size())
               ? line[static_cast<std::size_t>(index)]
               : 0;
}

std::uint8_t read_bits(std::span<const std::uint8_t> line, int x_px) {
    const int k = floor_div8(x_px), shift = x_px - k * 8;
    if (shift == 0) return screen_byte(line, k);
    return static_cast<std::uint8_t>((screen_byte(line, k) << shift) |
                                     (screen_byte(line, k + 1) >> (8 - shift)));
}

void merge_byte(std::span<std::uint8_t> line, int index, std::uint8_t value, std::uint8_t mask) {
    if (index < 0 || index >= static_cast<int>(line.size()) || mask == 0) return;
    std::uint8_t& byte = line[static_cast<std::size_t>(index)];
    byte = static_cast<std::uint8_t>((byte & ~mask) | (value & mask));
}

void write_bits(std::span<std::uint8_t> line, int x_px, std::uint8_t value, std::uint8_t mask) {
    const int k = floor_div8(x_px), shift = x_px - k * 8;
    if (shift == 0) return merge_byte(line, k, value, mask);
    merge_byte(line, k, static_cast<std::uint8_t>(value >> shift),
               static_cast<std::uint8_t>(mask >> shift));
    merge_byte(line, k + 1, static_cast<std::uint8_t>(value << (8 - shift)),
               static_cast<std::uint8_t>(mask << (8 - shift)));
}

// The bytes the image takes in the named buffer, or null when there is no
// buffer or it is too small.
std::uint8_t* image_bytes(const DrawState& d, const PixelArea& a, std::size_t& bytes_per_line) {
    if (a.width_px <= 0 || a.height_px <= 0) return nullptr;
    const BlockPtr buffer = d.image_buffer.lock();
    if (!buffer) return nullptr;
    bytes_per_line = (static_cast<std::size_t>(a.width_px) + 7) / 8;
    const std::size_t need =
        bytes_per_line * static_cast<std::size_t>(a.height_px) * Framebuffer::planes;
    return need <= buffer->size() ? buffer->data() : nullptr;
}

std::uint8_t last_byte_mask(int width_px) {
    const int rest = width_px % 8;
    return rest == 0 ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(0xFF00u >> rest);
}

}  // namespace

void Driver::get_image(const PixelArea& area) {
    std::size_t bpl = 0;
    std::uint8_t* out = image_bytes(state_->draw, area, bpl);
    if (out == nullptr) return;
    const Framebuffer& fb = state_->framebuffer;
    for (int p = 0; p < Framebuffer::planes; ++p)
        for (int l = 0; l < area.height_px; ++l) {
            std::uint8_t* dst = out + (static_cast<std::size_t>(p) * area.height_px + l) * bpl;
            const int y = area.y_px + l;
            if (y < 0 || y >= fb.height_px()) {
                std::fill(dst, dst + bpl, 0);
                continue;
            }
            const auto line = fb.plane_line(p, y);
            for (std::size_t j = 0; j < bpl; ++j)
                dst[j] = read_bits(line, area.x_px + static_cast<int>(j) * 8);
            dst[bpl - 1] &= last_byte_mask(area.width_px);
        }
}

void Driver::put_image(const PixelArea& area) {
    std::size_t bpl = 0;
    const std::uint8_t* in = image_bytes(state_->draw, area, bpl);
    if (in == nullptr) return;
    Framebuffer& fb = state_->framebuffer;
    for (int p = 0; p < Framebuffer::planes; ++p)
        for (int l = 0; l < area.height_px; ++l) {
            const int y = area.y_px + l;
            if (y < 0 || y >= fb.height_px()) continue;
            const std::uint8_t* src = in + (static_cast<std::size_t>(p) * area.height_px + l) * bpl;
            const auto line = fb.plane_line(p, y);
            for (std::size_t j = 0; j < bpl; ++j)
                write_bits(line, area.x_px + static_cast<int>(j) * 8, src[j],
                           j + 1 == bpl ? last_byte_mask(area.width_px) : 0xFF);
        }
}

}  // namespace vod
