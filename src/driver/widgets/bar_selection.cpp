/*
 * Maps between button numbers and screen cells, and moves a focus over the buttons until an input
 * ends the wait. The focus is held from 0 inside and reported from 1 in the event. Pointer input
 * reaches it through the cell lookup, arrow keys through the navigation table, and both ask for a
 * redraw only when it really moved. Inputs that end the wait go through one function that records
 * the event with the focus of that moment, so the focus has to be settled first.
 */
#include "driver/widgets/bar_selection.hpp"

#include <algorithm>

namespace vod {

namespace {

// A bar with no buttons in a row would divide by zero; it is laid out as a
// single column.
int per_row_of(const ButtonBar& bar) {
    return std::max(bar.per_row, 1);
}

}  // namespace

int bar_button_count(const ButtonBar& bar) {
    return bar.count > 0 ? bar.count : per_row_of(bar);
}

BarButtonPlace bar_button_place(const ButtonBar& bar, int index) {
    const int per_row = per_row_of(bar);
    return BarButtonPlace{bar.row + (index / per_row) * (1 + bar.row_gap),
                          bar.col + (index % per_row) * bar.pitch, std::max(bar.pitch - 2, 0)};
}

std::optional<int> bar_button_at(const ButtonBar& bar, int row, int col) {
    const int per_row = per_row_of(bar);
    const int row_step = 1 + std::max(bar.row_gap, 0);
    const int pitch = std::max(bar.pitch, 1);
    if (row < bar.row || col < bar.col) return std::nullopt;
    const int line = (row - bar.row) / row_step;
    const int column = (col - bar.col) / pitch;
    if (column >= per_row) return std::nullopt;
    const int index = line * per_row + column;
    if (index >= bar_button_count(bar)) return std::nullopt;
    return index;
}

int bar_move(int index, int count, int per_row, BarMove move) {
    if (count <= 0) return 0;
    per_row = std::max(per_row, 1);
    const int rows = (count + per_row - 1) / per_row;
    switch (move) {
        case BarMove::left:
            // Adding count first keeps the remainder from going negative: from 0 of 5 buttons, (0
            // + 5 - 1) % 5 is 4.
            return (index + count - 1) % count;
        case BarMove::right:
            return (index + 1) % count;
        case BarMove::up: {
            if (rows < 2) return index;
            if (index >= per_row) return index - per_row;
            // From the top row to the same column of the lowest row that has it.
            int target = (rows - 1) * per_row + index;
            // Only the last row can be short, so one step up is enough. With 7 buttons in rows of
            // 3, Up from 1 aims at 7, which does not exist, and lands on 4.
            if (target >= count) target -= per_row;
            return target;
        }
        case BarMove::down: {
            if (rows < 2) return index;
            if (index + per_row < count) return index + per_row;
            return index % per_row;
        }
    }
    return index;
}

BarSelection::BarSelection(const ButtonBar& bar, int focused)
    : bar_(bar), count_(bar_button_count(bar)) {
    focus_ = focused >= 1 && focused <= count_ ? focused - 1 : 0;
}

std::optional<int> BarSelection::highlighted() const {
    if (ended_) return std::nullopt;
    return focus_;
}

Step BarSelection::finish(EventKind kind, int code) {
    ended_ = true;
    event_ = Event{kind, code, focus_ + 1};
    return Step::end(code);
}

Step BarSelection::apply(const WaitInput& input) {
    if (ended_) return Step::keep();
    // Moves the focus to the button under the pointer and tells whether it changed. Off the
    // buttons the focus stays where it was.
    const auto focus_under = [&](PixelPoint p) {
        const auto at = bar_button_at(bar_, cell_of_px(p.y_px), cell_of_px(p.x_px));
        if (!at || *at == focus_) return false;
        focus_ = *at;
        return true;
    };
    switch (input.type) {
        case WaitInput::Type::tick:
            return Step::keep();
        case WaitInput::Type::hot_key: {
            const Step step = finish(EventKind::key_or_area, input.key.scan);
            // Set after finish(), which replaces the whole event and would wipe the key.
            event_.key = input.key;
            return step;
        }
        case WaitInput::Type::area:
            // The focus moves before finish() so that the event names the button under the
            // pointer. The result is not needed, as the step ends the wait either way.
            focus_under(input.pointer);
            return finish(input.area_kind == 0 ? EventKind::button_area : EventKind::key_or_area,
                          input.area_code);
        case WaitInput::Type::press:
            focus_under(input.pointer);
            return finish(EventKind::outside, 0);
        case WaitInput::Type::motion:
            return focus_under(input.pointer) ? Step::redraw() : Step::keep();
        case WaitInput::Type::key:
            break;
    }
    const int per_row = per_row_of(bar_);
    BarMove move = BarMove::left;
    switch (input.key.scan) {
        case scan::enter:
            return finish(EventKind::focused_button, scan::enter);
        case scan::left:
            move = BarMove::left;
            break;
        case scan::right:
            move = BarMove::right;
            break;
        case scan::up:
            move = BarMove::up;
            break;
        case scan::down:
            move = BarMove::down;
            break;
        default:
            return Step::keep();
    }
    const int next = bar_move(focus_, count_, per_row, move);
    // Happens for example with Up on a single row or Left on a single button.
    if (next == focus_) return Step::keep();
    focus_ = next;
    return Step::redraw();
}

}  // namespace vod
