#pragma once
// The movement keys on the Called Items list, as a pure function of the
// list's position, the key and which slots are used.

#include <array>

#include "context/called_items.hpp"

namespace vod {

struct ListPosition {
    int first_visible_slot = 0;
    int cursor_row = 0;
    friend bool operator==(const ListPosition&, const ListPosition&) = default;
};

using UsedSlots = std::array<bool, max_called_items>;
UsedSlots used_slots(const CalledItemTable& table);

// Home, End, PgUp, PgDn, Up arrow and Down arrow (their scan codes) on a
// list of `visible_rows` rows; any other code leaves the position. PgDn
// scrolls while the row that becomes the last visible one holds an item or
// is the first free slot after them, so that a page may end on one empty
// row, never on more; and never past slot 34, so that on a full table it
// stops where End does.
ListPosition move_in_called_list(ListPosition at, int key, const UsedSlots& used, int visible_rows);

}  // namespace vod
