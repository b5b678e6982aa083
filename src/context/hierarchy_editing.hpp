#pragma once
// What the file operations of the hierarchy keep besides the calling item
// record, the called item table and the selected slot (which live in the
// Designer): the level, the called item count, and the saved called item
// table that change mode restores on Undo. The state of the editor's
// screen lives with the screen (hierarchy/editor_screen.hpp).

#include "context/called_items.hpp"

namespace vod {

struct HierarchyEditing {
    int level = 0;  // depth of the calling item: 0 at the Main Screen
    int called_item_count = 0;
    CalledItemTable saved_called_item_table{};
};

}  // namespace vod
