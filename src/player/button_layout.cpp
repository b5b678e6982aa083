/*
 * Turns a count of buttons and an area of cells into a grid, then answers which button a cell
 * belongs to and what text each button shows. layout_buttons tries ever tighter grids through
 * with_icon_rows, and fitting accepts or refuses each one; the first that fits wins. The
 * ButtonLayout it returns is all that button_at_cell needs, so a press is resolved by the same
 * arithmetic that placed the grid. The caption functions work on text alone and need only the
 * width that the layout settled on.
 */
#include "player/button_layout.hpp"

#include <algorithm>
#include <string>

namespace vod {
namespace {

constexpr int narrowest_full = 12;  // a button with a short caption
constexpr int narrowest_cut = 4;    // a cut caption still shows this much

// Rounds up, so a last row that is only partly filled still counts: 7 buttons at 3 a row give (7 +
// 2) / 3 = 3 rows. per_row must be at least 1.
int rows_for(int count, int per_row) {
    return (count + per_row - 1) / per_row;
}

// The height of a grid of `count` buttons: the icon rows above the first
// caption, then a caption row and `gap` rows between captions.
int grid_height(int count, int per_row, int gap, int icon_rows) {
    // Only the first row's icons are added apart, since `gap` already holds the icon rows of the
    // later ones. Seven buttons at 3 a row with gap 2 and no icons take 0 + 3 + 2 * 2 = 7 rows.
    const int lines = rows_for(count, per_row);
    return icon_rows + lines + (lines - 1) * gap;
}

std::optional<ButtonLayout> fitting(const LayoutRequest& r, int width, int per_row, int gap,
                                    int icon_rows) {
    const ButtonArea& a = r.area;
    // Two blank columns part neighbouring buttons. The last button needs none after it, hence the
    // - 2 below: three buttons of 12 take 3 * 14 - 2 = 40 columns.
    const int pitch = width + 2;
    const int grid_width = per_row * pitch - 2;
    const int cols = a.last_col - a.first_col + 1;
    const int rows = a.last_row - a.first_row + 1;
    if (grid_width > cols || grid_height(r.count, per_row, gap, icon_rows) > rows)
        return std::nullopt;
    ButtonLayout layout;
    // The bar's row is the first caption row, so it starts below the icon rows. An odd column left
    // over by the centring goes to the right.
    layout.bar = ButtonBar{a.first_row + icon_rows,
                           a.first_col + (cols - grid_width) / 2,
                           per_row,
                           r.count,
                           gap,
                           pitch};
    layout.icon_rows = icon_rows;
    return layout;
}

// Gives the first grid that fits, or nothing when none does for this icon height. It needs a count
// of at least 1.
std::optional<ButtonLayout> with_icon_rows(const LayoutRequest& r, int icon_rows) {
    const int cols = r.area.last_col - r.area.first_col + 1;
    const int full = std::max({r.longest_caption + 2, r.icon_cols, narrowest_full});
    // With icons, the gap is the icon's rows and one blank row.
    const int gaps[] = {icon_rows > 0 ? icon_rows + 1 : 2, icon_rows > 0 ? icon_rows + 1 : 1};
    // The wider gap is tried with every row length before the narrower one, and fewer buttons a
    // row come first. Ten buttons in 23 rows with gap 2: one a row needs 28 rows, two a row need
    // 13, so two are taken if the columns allow it.
    for (int gap : gaps)
        for (int per_row = 1; per_row <= r.count; ++per_row)
            if (auto layout = fitting(r, full, per_row, gap, icon_rows)) return layout;
    // Narrower buttons with cut captions, as many a row as it takes.
    for (int per_row = 1; per_row <= r.count; ++per_row) {
        // The widest button that lets per_row of them fill the columns: with 76 columns and 6 a
        // row, 78 / 6 - 2 = 11, and 6 * 13 - 2 = 76.
        const int width = std::min(full, (cols + 2) / per_row - 2);
        // The width only falls as per_row grows, so once it is too small no later turn can
        // succeed. An icon is never cut, so its columns are a lower limit too.
        if (width < std::max(narrowest_cut, icon_rows > 0 ? r.icon_cols : 0)) break;
        if (auto layout = fitting(r, width, per_row, gaps[1], icon_rows)) {
            // The two blanks beside a caption are given up before any letters: a caption exactly
            // as wide as the button is not cut.
            layout->cut = width < r.longest_caption;
            return layout;
        }
    }
    return std::nullopt;
}

}  // namespace

ButtonLayout layout_buttons(const LayoutRequest& request) {
    // An empty grid still gets one button a row, so that code dividing by per_row stays valid.
    if (request.count <= 0)
        return ButtonLayout{ButtonBar{request.area.first_row, request.area.first_col, 1, 0, 2, 14}};
    if (request.icon_rows > 0)
        if (auto layout = with_icon_rows(request, request.icon_rows)) return *layout;
    if (auto layout = with_icon_rows(request, 0)) return *layout;
    // An area too small for every button: one column from the top, cut to
    // the area's width; the lowest buttons may stand below it.
    const ButtonArea& a = request.area;
    // Two columns fewer than the area has, so that the pitch equals the area's width, but never
    // below the narrowest cut button.
    const int width = std::max(narrowest_cut, a.last_col - a.first_col - 1);
    ButtonLayout layout;
    layout.bar = ButtonBar{a.first_row, a.first_col, 1, request.count, 1, width + 2};
    layout.cut = width < request.longest_caption;
    return layout;
}

std::optional<int> button_at_cell(const ButtonLayout& layout, int row, int col) {
    const ButtonBar& b = layout.bar;
    const int count = b.count > 0 ? b.count : 0;
    for (int i = 0; i < count; ++i) {
        // A button owns its caption row and the icon rows directly above it. The blank rows and
        // the two blank columns between buttons belong to none, so a cell there gives nothing.
        const int caption_row = b.row + (i / b.per_row) * (1 + b.row_gap);
        const int first_col = b.col + (i % b.per_row) * b.pitch;
        if (row >= caption_row - layout.icon_rows && row <= caption_row && col >= first_col &&
            col < first_col + layout.width_cols())
            return i;
    }
    return std::nullopt;
}

std::string centred_caption(std::string_view caption, int width) {
    if (width <= 0) return {};
    const auto w = static_cast<std::size_t>(width);
    if (caption.size() >= w) return std::string(caption.substr(0, w));
    // The odd blank goes to the right: 5 characters in 12 columns get 3 blanks before and 4 after.
    // The result is exactly `width` characters long, and marked_caption repeats this division to
    // find its mark.
    const std::size_t left = (w - caption.size()) / 2;
    return std::string(left, ' ') + std::string(caption) +
           std::string(w - left - caption.size(), ' ');
}

namespace {

// A blank is left out as well as control characters and everything from 0x7F up, since a mark on
// it could not be seen or typed plainly.
bool markable(std::uint8_t c) {
    return c > 0x20 && c < 0x7F;
}

std::uint8_t upper(std::uint8_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// The first place of the character in the caption, in either case.
std::optional<std::size_t> place_in(std::string_view caption, std::uint8_t c) {
    for (std::size_t i = 0; i < caption.size(); ++i)
        if (upper(static_cast<std::uint8_t>(caption[i])) == upper(c)) return i;
    return std::nullopt;
}

// The character must stay second from the end: marked_caption finds it there by counting back.
std::string mark_suffix(std::string_view caption, std::uint8_t c) {
    return std::string(caption.empty() ? "(" : " (") + static_cast<char>(c) + ")";
}

}  // namespace

std::string caption_with_mark(std::string_view caption, std::uint8_t actuation_char) {
    if (!markable(actuation_char) || place_in(caption, actuation_char)) return std::string(caption);
    return std::string(caption) + mark_suffix(caption, actuation_char);
}

MarkedCaption marked_caption(std::string_view caption, std::uint8_t actuation_char, int width) {
    MarkedCaption result;
    if (width <= 0) return result;
    const auto w = static_cast<std::size_t>(width);
    if (!markable(actuation_char)) {
        result.text = centred_caption(caption, width);
        return result;
    }
    const std::optional<std::size_t> at = place_in(caption, actuation_char);
    // A caption that will be cut may still carry the mark itself, provided the character lies in
    // the part that is shown.
    if (at && (caption.size() <= w || *at < w)) {
        result.text = centred_caption(caption, width);
        const std::size_t left = caption.size() < w ? (w - caption.size()) / 2 : 0;
        // The index is counted in the centred text: for "Play" with 'a' in 12 columns, 4 blanks +
        // place 2 = 6.
        result.marked = static_cast<int>(left + *at);
        return result;
    }
    // Not in the caption, or cut off: the character after what is shown.
    const std::string suffix = mark_suffix(caption, actuation_char);
    std::string shown(caption);
    // The caption gives way so that the suffix stays whole: "Documentary" with 'y' in 10 columns
    // becomes "Docume (y)", marked at 0 + 10 - 2 = 8. When nothing of the caption is left, the
    // suffix loses its leading blank.
    if (shown.size() + suffix.size() > w) shown.resize(w > suffix.size() ? w - suffix.size() : 0);
    const std::string whole = shown + (shown.empty() ? mark_suffix("", actuation_char) : suffix);
    result.text = centred_caption(whole, width);
    const std::size_t left = whole.size() < w ? (w - whole.size()) / 2 : 0;
    const std::size_t mark = left + whole.size() - 2;
    // In a single column even "(C)" is cut before its character, and `marked` stays -1.
    if (mark < w) result.marked = static_cast<int>(mark);
    return result;
}

}  // namespace vod
