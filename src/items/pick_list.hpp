#pragma once
// The pick list " Viewable Items ": a window over the top half of the screen
// that lists the display names of the live items in file order. Enter loads
// the highlighted item into the current item record with read_item; Esc or
// " Escape " leaves the current item record as it was. Tab moves between the
// list and " Escape ". Used by the browse screen and the add and change
// editors, each with its own image buffer, which is named to the driver
// again when the list closes.

#include <cstddef>
#include <cstdint>

#include "context/designer.hpp"
#include "os/memory.hpp"

namespace vod {

void pick_item(Designer& designer, const BlockPtr& caller_buffer);

// What the list shows: `names` holds `count` display names, each ended by a
// NUL, in its first `names_used` bytes; `numbers` holds their item numbers
// (32-bit, in memory order). Both blocks are grown by reallocation for every
// live item, as far as memory goes. A growth that fails ends the building
// after the out-of-memory dialog: the list then holds the items before it.
struct PickEntries {
    BlockPtr names;
    std::size_t names_used = 0;
    BlockPtr numbers;
    int count = 0;

    std::int32_t number_at(int position) const;  // position from 1; 0 when out of range
};
// Reads the file from its first record; `buffer` goes to the dialogs.
PickEntries build_pick_entries(Designer& designer, const BlockPtr& buffer);

}  // namespace vod
