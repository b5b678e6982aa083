#pragma once
// The list facility's widget: a highlight over `count` entries shown
// `visible_rows` at a time, as a pure state machine. Up, Down, PgUp, PgDn,
// Home and End move the highlight without wrapping, and the shown rows
// follow it; Enter, Escape and Tab end the list, as do listed hot keys
// (checked first) and chosen pointing areas, with the scan or area code. A
// press on a shown row highlights its entry; a second press on that entry
// chooses it, which ends the list as Enter would. The names themselves are
// not its business: see list_names().

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "driver/widgets/wait_loop.hpp"

namespace vod {

// The names of a block of zero-terminated names, read in place: never past
// the block, where a last name without its terminator ends.
std::vector<std::string_view> list_names(std::span<const char> block);

// Where the list stands, in cells, both corners included.
struct ListPlace {
    int first_row = 0;
    int left_col = 0;
    int last_row = 0;
    int right_col = 0;
};

class ListWidget {
public:
    ListWidget(int count, const ListPlace& place);

    Step apply(const WaitInput& input);

    int count() const { return count_; }
    int visible_rows() const { return visible_; }
    int current() const { return current_; }  // from 0; -1 when empty
    int top() const { return top_; }          // first shown entry, from 0
    int max_top() const;                      // the scroll range
    bool ended() const { return ended_; }
    // The entry shown on a cell, if any.
    std::optional<int> entry_at(int row, int col) const;

private:
    Step move_to(int entry);
    Step press(PixelPoint pointer);
    Step finish(int code);

    int count_ = 0;
    ListPlace place_{};
    int visible_ = 0;
    int current_ = -1;
    int top_ = 0;
    int pressed_ = -1;  // the entry the last press highlighted
    bool ended_ = false;
};

}  // namespace vod
