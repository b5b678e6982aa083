#pragma once
// The button bar as a pure state machine. The caller has drawn the buttons;
// the bar only moves a highlight over them. Left and Right step through all
// buttons, Up and Down (on a bar of several rows) step a row, all wrapping
// round; pointer motion over a button moves the highlight there. Enter
// chooses the focused button (event kind 0); a listed hot key ends the wait
// with kind 1 and its scan code; a press on a pointing area ends it with
// kind 3 (a button's area) or 1 (a plain one) and the area code, and focuses
// the bar button under the pointer, if any; a press outside every area ends
// it with kind 2. Once ended, nothing is highlighted.

#include <optional>

#include "driver/driver.hpp"
#include "driver/widgets/wait_loop.hpp"

namespace vod {

enum class BarMove : std::uint8_t { left, right, up, down };

// Where button `index` (from 0) stands. Width is pitch - 2 columns; the cell
// block that belongs to it (for the pointer) is pitch columns by
// 1 + row_gap rows, so the blocks of a bar tile it without gaps.
struct BarButtonPlace {
    int row = 0;
    int col = 0;
    int width_cols = 0;
};

// The bar's real button count: count 0 counts as per_row.
int bar_button_count(const ButtonBar& bar);
BarButtonPlace bar_button_place(const ButtonBar& bar, int index);
// The button whose cell block holds the cell, or nothing.
std::optional<int> bar_button_at(const ButtonBar& bar, int row, int col);

// The navigation table: the button a move leads to from `index` (from 0) on
// a bar of `count` buttons with `per_row` in a row.
int bar_move(int index, int count, int per_row, BarMove move);

class BarSelection {
public:
    // `focused` from 1; 0 or out of range focuses the first button.
    BarSelection(const ButtonBar& bar, int focused);

    Step apply(const WaitInput& input);

    int focused() const { return focus_ + 1; }  // from 1
    std::optional<int> highlighted() const;     // from 0, while the wait runs
    const Event& event() const { return event_; }
    bool ended() const { return ended_; }
    const ButtonBar& bar() const { return bar_; }

private:
    Step finish(EventKind kind, int code);

    ButtonBar bar_{};
    int count_ = 1;
    int focus_ = 0;
    bool ended_ = false;
    Event event_{};
};

}  // namespace vod
