// Pixel graphics: frames, lines, the exclusive-or figures of hotspot marking
// and cleared pixel rectangles. Exclusive-or figures touch every pixel once
// (a rectangle's corners belong to its top and bottom lines only), so
// drawing one a second time gives the screen back exactly.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "driver/driver_state.hpp"
#include "driver/style.hpp"

namespace vod {
namespace draw {

void horizontal_line(Framebuffer& fb, int x0, int x1, int y, std::uint8_t colour) {
    if (x0 > x1) std::swap(x0, x1);
    fb.fill(x0, y, x1 - x0 + 1, 1, colour);
}

void vertical_line(Framebuffer& fb, int x, int y0, int y1, std::uint8_t colour) {
    if (y0 > y1) std::swap(y0, y1);
    fb.fill(x, y0, 1, y1 - y0 + 1, colour);
}

void xor_horizontal_line(Framebuffer& fb, int x0, int x1, int y, std::uint8_t mask) {
    if (x0 > x1) std::swap(x0, x1);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, fb.width_px() - 1);
    for (int x = x0; x <= x1; ++x) fb.xor_pixel(x, y, mask);
}

void xor_vertical_line(Framebuffer& fb, int x, int y0, int y1, std::uint8_t mask) {
    if (y0 > y1) std::swap(y0, y1);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, fb.height_px() - 1);
    for (int y = y0; y <= y1; ++y) fb.xor_pixel(x, y, mask);
}

void rectangle_outline(Framebuffer& fb, const PixelRect& r, std::uint8_t colour) {
    horizontal_line(fb, r.left_px, r.right_px, r.top_px, colour);
    horizontal_line(fb, r.left_px, r.right_px, r.bottom_px, colour);
    vertical_line(fb, r.left_px, r.top_px, r.bottom_px, colour);
    vertical_line(fb, r.right_px, r.top_px, r.bottom_px, colour);
}

}  // namespace draw

void Driver::draw_frame(const PixelRect& rect) {
    draw::rectangle_outline(state_->framebuffer, rect, style::frame_line);
}

// Bresenham's line, every pixel from one end to the other included.
void Driver::draw_line(const PixelRect& rect) {
    Framebuffer& fb = state_->framebuffer;
    int x = rect.left_px, y = rect.top_px;
    const int dx = std::abs(rect.right_px - x), dy = -std::abs(rect.bottom_px - y);
    const int sx = x < rect.right_px ? 1 : -1, sy = y < rect.bottom_px ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        fb.set_pixel(x, y, style::frame_line);
        if (x == rect.right_px && y == rect.bottom_px) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// The centre is its own piece: both arms pass through it, so without it
// the crossing pixel would be flipped twice and show as a hole.
void Driver::draw_cross_centre(PixelPoint at) {
    state_->framebuffer.xor_pixel(at.x_px, at.y_px, style::xor_mask);
}

void Driver::draw_cross_across(int first_x_px, int y_px, int last_x_px) {
    draw::xor_horizontal_line(state_->framebuffer, first_x_px, last_x_px, y_px, style::xor_mask);
}

void Driver::draw_cross_down(int x_px, int first_y_px, int last_y_px) {
    draw::xor_vertical_line(state_->framebuffer, x_px, first_y_px, last_y_px, style::xor_mask);
}

// The frame of 97h is drawn in exclusive-or mode: the same call shows a frame
// and takes it away again, which is how the viewer draws hotspot rectangles
// and how the definition screens frame their entries.
void Driver::erase_frame(const PixelRect& rect) {
    Framebuffer& fb = state_->framebuffer;
    const int left = std::min(rect.left_px, rect.right_px),
              right = std::max(rect.left_px, rect.right_px);
    const int top = std::min(rect.top_px, rect.bottom_px),
              bottom = std::max(rect.top_px, rect.bottom_px);
    draw::xor_horizontal_line(fb, left, right, top, style::xor_mask);
    if (bottom == top) return;
    draw::xor_horizontal_line(fb, left, right, bottom, style::xor_mask);
    if (bottom - top < 2) return;
    draw::xor_vertical_line(fb, left, top + 1, bottom - 1, style::xor_mask);
    if (right != left) draw::xor_vertical_line(fb, right, top + 1, bottom - 1, style::xor_mask);
}

// 9Bh clears a pixel rectangle to the screen
// background colour (the eighth colour setting).
void Driver::clear_pixels(const PixelArea& area) {
    state_->framebuffer.fill(area.x_px, area.y_px, area.width_px, area.height_px,
                             state_->draw.screen_background());
}

}  // namespace vod
