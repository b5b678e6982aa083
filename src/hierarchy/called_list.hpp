#pragma once
// What the editor and its modes share on the Called Items list: moving up
// and down the tree with the list redrawn, the first free slot, the rows of
// both lists as pointing areas, and one wait of the editor's screens.

#include <cstdint>
#include <span>
#include <vector>

#include "context/hierarchy_file.hpp"
#include "hierarchy/editor_screen.hpp"
#include "screen/screen_wait.hpp"

namespace vod {

// With Redraw::yes an empty selected slot shows "Select a called item."
// and the calling item area is drawn again from the first row after a
// move, with the cursor on row 0.
enum class Redraw { no, yes };
LevelMove descend_to_called_item(EditorScreen& editor, Redraw redraw);
LevelMove ascend_to_calling_item(EditorScreen& editor, Redraw redraw);

// The message boxes of the hierarchy screens.
void select_a_called_item_message(EditorScreen& editor);
void called_item_limit_message(EditorScreen& editor);
void level_limit_message(EditorScreen& editor);

// Moves the selection to the first free slot from the first visible one,
// scrolling the list so that it shows, and highlights its row; answers the
// row's code, or 0 (with the limit message) when all 35 slots are used.
int select_first_free_slot(EditorScreen& editor);

// The slot a Called Items row code stands for, and whether it is used.
int slot_of_row(const EditorScreen& editor, int row_code);
bool row_used(const EditorScreen& editor, int row_code);
const HierarchyRecord& selected_called_item(const EditorScreen& editor);
bool selected_slot_used(const EditorScreen& editor);

// One wait of the editor or a mode. With the bar focused the bar's
// selection runs (with `bar_keys` listed as hot keys); otherwise the
// `list_keys` are listed and the wait takes the first listed key or area.
struct HierarchyWait {
    std::span<const BarButton> bar;
    BarFocus* bar_focus = nullptr;
    bool bar_focused = true;
    bool called_row_areas = false;  // the used visible Called Items rows
    bool item_row_areas = false;    // the visible " Viewable Items " rows holding an item
    bool items_bar_pages = false;   // 93h and 94h on the items box's bar
    std::span<const std::uint8_t> bar_keys;
    std::span<const std::uint8_t> list_keys;
    // What closing the window means: a pending node is asked about.
    CloseAnswer on_close = CloseAnswer::ends_run;
};
Command wait_hierarchy(EditorScreen& editor, const HierarchyWait& wait);

}  // namespace vod
