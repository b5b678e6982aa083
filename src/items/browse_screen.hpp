#pragma once
// The item browse screen: shows one stored item at a time on the item form
// and, from its bar (it is always in bar mode), steps to the previous or next
// live item, picks one by name, views it, adds items, changes or deletes the
// shown one. It re-opens the item file stream in "r+b" and leaves it so; on
// return the screen is cleared. Deleting the last live item clears
// items_present and returns.

#include <cstdint>
#include <vector>

#include "context/designer.hpp"

namespace vod {

// `starting_item`: the item shown first; 0 = the first live item.
void browse_items(Designer& designer, std::int32_t starting_item);

// The bar for item `number` when the live items run from `first` to `last`,
// left to right: "   Up   " and "  Down  " where they apply, then the six
// buttons from " Search " to " Escape ".
std::vector<BarButton> browse_bar_buttons(std::int32_t number, std::int32_t first,
                                          std::int32_t last);
// The code of position p (from 1) on a bar of n buttons; `up_shown` tells a
// bar of seven with "   Up   " from one with "  Down  ". 0 for no button.
int browse_bar_code(int n, int position, bool up_shown);

}  // namespace vod
