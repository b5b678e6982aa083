// Pictures named for those who cannot see the screen: the cells a picture
// put on the screen covers, kept until what is drawn there no longer shows
// it.

#include <algorithm>
#include <vector>

#include "driver/driver_state.hpp"

namespace vod {
namespace {

bool inside(const ShownPicture& p, const CellBlock& b) {
    return p.row >= b.row && p.col >= b.col && p.row + p.rows <= b.row + b.rows &&
           p.col + p.cols <= b.col + b.cols;
}

// The cells holding any of the area's pixels, [from, to) in cells.
int first_cell(int px) {
    return px >= 0 ? px / cell_size_px : -((-px + cell_size_px - 1) / cell_size_px);
}

}  // namespace

namespace draw {

void forget_pictures_in(DrawState& d, const CellBlock& block) {
    std::erase_if(d.pictures, [&](const ShownPicture& p) { return inside(p, block); });
}

}  // namespace draw

void Driver::name_picture(const PixelArea& area, std::string_view name) {
    if (area.width_px <= 0 || area.height_px <= 0) return;
    const int row = std::max(first_cell(area.y_px), 0);
    const int col = std::max(first_cell(area.x_px), 0);
    const int end_row =
        std::min(first_cell(area.y_px + area.height_px - 1) + 1, state_->screen.rows);
    const int end_col =
        std::min(first_cell(area.x_px + area.width_px - 1) + 1, state_->screen.cols);
    if (row >= end_row || col >= end_col) return;
    std::vector<ShownPicture>& pictures = state_->draw.pictures;
    const CellBlock cells{row, col, end_col - col, end_row - row};
    // One put over another entirely leaves nothing of it to name.
    draw::forget_pictures_in(state_->draw, cells);
    // A screen can hold only so many; the oldest go first.
    constexpr std::size_t most = 16;
    if (pictures.size() >= most) pictures.erase(pictures.begin());
    if (const auto end = name.find('\0'); end != std::string_view::npos) name = name.substr(0, end);
    pictures.push_back(ShownPicture{
        row, col, end_row - row, end_col - col, std::string(name), state_->draw.saves_made, {}});
}

void Driver::name_hotspot(const PixelRect& rect, std::string_view name) {
    std::vector<ShownPicture>& pictures = state_->draw.pictures;
    if (pictures.empty()) return;
    std::vector<PictureHotspot>& hotspots = pictures.back().hotspots;
    constexpr std::size_t most = 64;
    if (hotspots.size() >= most) return;
    if (const auto end = name.find('\0'); end != std::string_view::npos) name = name.substr(0, end);
    const PixelRect ordered{
        std::min(rect.left_px, rect.right_px), std::min(rect.top_px, rect.bottom_px),
        std::max(rect.left_px, rect.right_px), std::max(rect.top_px, rect.bottom_px)};
    hotspots.push_back(PictureHotspot{ordered, std::string(name)});
}

}  // namespace vod
