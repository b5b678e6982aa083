#pragma once
// The state the screens of the hierarchy editor share besides the calling
// item record, the called item table and the selected slot (which live in
// the Designer): the level, the Called Items list's first visible slot and
// cursor row, the called item count, the saved called item table that
// change mode restores on Undo, and the window of the " Viewable Items "
// list.

#include <array>
#include <cstdint>
#include <string>

#include "context/called_items.hpp"

namespace vod {

// One entry of the " Viewable Items " window: the item's display name (its
// button text, else its item name), its number (-2 in an unused entry) and
// its reference count as read from the file.
struct ItemWindowEntry {
    static constexpr std::int32_t unused_number = -2;
    std::string display_name;
    std::int32_t item_number = unused_number;
    std::int32_t reference_count = 0;

    bool used() const { return item_number != unused_number; }
};

inline constexpr std::size_t item_window_entries = 17;

struct ItemWindow {
    std::array<ItemWindowEntry, item_window_entries> entries{};
    std::int32_t scroll_position = 0;  // items the window has moved from the first live one
    int selected_entry = 0;            // index of the entry the modes work on
    std::int32_t first_live = 0;
    std::int32_t last_live = 0;
    std::int32_t live_count = 0;
};

struct HierarchyEditing {
    int level = 0;  // depth of the calling item: 0 at the Main Screen
    int first_visible_slot = 0;
    int cursor_row = 0;  // 0 to 15
    int called_item_count = 0;
    CalledItemTable saved_called_item_table{};
    ItemWindow item_window;
    // The rows the screen shows highlighted (highlights invert the cells,
    // so the screen keeps track of them): 0 for none, else the row's code.
    int highlighted_called_row = 0;
    int highlighted_item_row = 0;
};

}  // namespace vod
