#pragma once
// The window of the " Viewable Items " list: the first W entries of the
// item window filled from the item file, and its movement keys (shared by
// add mode and change mode). Each movement reads the items through the
// item file's operations and keeps the scroll position and the selected
// entry; the caller draws the rows again.

#include <cstdint>

#include "hierarchy/editor_screen.hpp"

namespace vod {

// The live range, the count of live items, and the window from the first
// live item (scroll position 0, first entry selected).
void start_item_window(EditorScreen& editor);
// Number of live viewable items (count_live_items).
std::int32_t count_live_items(EditorScreen& editor);

enum class WindowMove { moved, unchanged };
// Home, End, Up arrow, Down arrow, PgUp, PgDn (their scan codes).
WindowMove move_item_window(EditorScreen& editor, int key);

// Raises or lowers the counts the window shows for an item.
void adjust_window_count(EditorScreen& editor, std::int32_t item_number, std::int32_t delta);

}  // namespace vod
