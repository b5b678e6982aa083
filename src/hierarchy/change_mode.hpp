#pragma once
// Change mode: changes the stored called items of the calling item in
// place. A called item can be replaced by another viewable item, defined or
// turned into a menu or an external program, or given a hotspot; a change
// stays in the called item table until "  Save  " rewrites its record, and
// "  Undo  " (or abandoning it on leaving) takes it back from the saved
// called item table, which every save and every move to another level
// refreshes. Its decisions are the modes' core (mode_core.hpp).

#include "hierarchy/editor_screen.hpp"

namespace vod {

// `highlighted_row` is the Called Items row the editor had highlighted (0:
// none): that called item is selected, and a menu or an external program
// opens its definition at once.
void change_called_items(EditorScreen& editor, int highlighted_row);

}  // namespace vod
