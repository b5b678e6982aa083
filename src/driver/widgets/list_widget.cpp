/*
 * Keeps a highlighted entry and the first shown entry of a scrolling list, and ends on a key, an
 * area or a second press on the same entry. Key moves and presses meet in one function, which
 * limits the entry to the list, scrolls just far enough to show it and forgets the last press. An
 * empty list has no highlight (-1), and moves leave it so.
 */
#include "driver/widgets/list_widget.hpp"

#include <algorithm>

namespace vod {

// Splits the block at its zero bytes. The names are views into the block, which must outlive them.
// Empty names are kept: "A", 0, 0, "B" gives "A", "" and "B".
std::vector<std::string_view> list_names(std::span<const char> block) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i] != '\0') continue;
        names.emplace_back(block.data() + start, i - start);
        start = i + 1;
    }
    // A last name without its zero byte still counts; a block that ends in one adds no empty name.
    if (start < block.size()) names.emplace_back(block.data() + start, block.size() - start);
    return names;
}

ListWidget::ListWidget(int count, const ListPlace& place)
    : count_(std::max(count, 0)),
      place_(place),
      visible_(std::max(place.last_row - place.first_row + 1, 0)),
      current_(count_ > 0 ? 0 : -1) {}

// The highest first entry that still fills the window: 10 entries in 4 rows give 6. A list shorter
// than the window gives 0 and never scrolls.
int ListWidget::max_top() const {
    return std::max(count_ - visible_, 0);
}

std::optional<int> ListWidget::entry_at(int row, int col) const {
    if (row < place_.first_row || row > place_.last_row) return std::nullopt;
    if (col < place_.left_col || col > place_.right_col) return std::nullopt;
    const int entry = top_ + (row - place_.first_row);
    if (entry >= count_) return std::nullopt;
    return entry;
}

Step ListWidget::finish(int code) {
    ended_ = true;
    return Step::end(code, false);
}

Step ListWidget::move_to(int entry) {
    // Cleared even when the highlight does not move, so a key move between two presses keeps the
    // second from choosing the entry.
    pressed_ = -1;
    if (count_ == 0) return Step::keep();
    entry = std::clamp(entry, 0, count_ - 1);
    const int old_top = top_;
    const int old_current = current_;
    current_ = entry;
    if (current_ < top_) top_ = current_;
    // Puts the entry on the last shown row: with 4 rows and top 0, entry 6 gives top 3.
    if (visible_ > 0 && current_ >= top_ + visible_) top_ = current_ - visible_ + 1;
    top_ = std::clamp(top_, 0, max_top());
    return current_ != old_current || top_ != old_top ? Step::redraw() : Step::keep();
}

Step ListWidget::press(PixelPoint pointer) {
    const auto entry = entry_at(cell_of_px(pointer.y_px), cell_of_px(pointer.x_px));
    if (!entry) return Step::keep();
    // Being highlighted is not enough: the entry must also have been pressed last, so the first
    // press on an entry highlighted by keys does not choose it.
    if (*entry == current_ && *entry == pressed_) return finish(scan::enter);
    const Step step = move_to(*entry);
    // Has to follow move_to(), which resets it.
    pressed_ = *entry;
    return step;
}

Step ListWidget::apply(const WaitInput& input) {
    if (ended_) return Step::keep();
    switch (input.type) {
        case WaitInput::Type::hot_key:
            return finish(input.key.scan);
        case WaitInput::Type::area:
            return finish(input.area_code);
        case WaitInput::Type::press:
            return press(input.pointer);
        case WaitInput::Type::tick:
        case WaitInput::Type::motion:
            return Step::keep();
        case WaitInput::Type::key:
            break;
    }
    // A page moves the highlight and the shown rows together, so the
    // highlight keeps its place in the window where the list allows it.
    const int page = std::max(visible_, 1);
    switch (input.key.scan) {
        case scan::enter:
        case scan::escape:
        case scan::tab:
            return finish(input.key.scan);
        case scan::up:
            return move_to(current_ - 1);
        case scan::down:
            return move_to(current_ + 1);
        case scan::home:
            return move_to(0);
        case scan::end:
            return move_to(count_ - 1);
        case scan::page_up:
        case scan::page_down: {
            if (count_ == 0) return Step::keep();
            const int by = input.key.scan == scan::page_up ? -page : page;
            const int old_top = top_;
            // The rows scroll before the highlight moves. With 20 entries, 5 rows, top 0 and entry
            // 2, Page Down gives top 5 and entry 7, still the third row. Moving first would scroll
            // only to top 3 and put entry 7 on the last row.
            top_ = std::clamp(top_ + by, 0, max_top());
            const Step step = move_to(current_ + by);
            // move_to() compares with the top already scrolled here, so that change has to be
            // checked against the older value.
            return top_ != old_top ? Step::redraw() : step;
        }
        default:
            return Step::keep();
    }
}

}  // namespace vod
