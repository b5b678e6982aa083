#pragma once
// The change editor: edits the stored item in the current item record in
// place, on the form the browse screen shows, in field mode or bar mode. Tab
// or pointing at a field raises "changes pending", which hides "   Up   ",
// "  Down  " and " Search " and makes leaving ask before the changes are
// abandoned; "  Save  " rewrites the record and lowers it. "  Undo  " and an
// abandoning leave bring back the item as it was loaded or last saved.
// Typing that changes a field and " Erase  " raise it too, so that what the
// screen shows is never dropped without asking; Enter and the movement keys
// alone raise nothing.

#include <cstdint>
#include <vector>

#include "context/designer.hpp"
#include "items/item_form.hpp"
#include "os/memory.hpp"

namespace vod {

// `caller_buffer` is named to the driver again on return; the form stays on
// the screen and the caller redraws only its bar. `first_live` and
// `last_live` decide which navigation buttons apply.
void change_item(Designer& designer, const BlockPtr& caller_buffer, std::int32_t first_live,
                 std::int32_t last_live);

// The bar, left to right: "   Up   ", "  Down  " and " Search " only while no
// changes are pending (the first two where they apply), then "  Undo  " to
// " Escape ".
std::vector<BarButton> change_bar_buttons(std::int32_t number, std::int32_t first,
                                          std::int32_t last, bool changes_pending);
// The code of position p (from 1) on a bar of n buttons; `up_shown` tells a
// bar of seven with "   Up   " from one with "  Down  ". 0 for no button.
int change_bar_code(int n, int position, bool up_shown);

// The editor's decisions, a pure function of its state and the command a
// wait ended with: which field has the keyboard, field or bar mode, whether
// changes are pending, and what the editor does next.
struct ChangeEditorState {
    int field = 1;
    bool field_mode = true;
    bool pending = false;
};
enum class ChangeAction {
    none,
    enter,   // Enter ended the field's entry
    redraw,  // the bar changes (focus or pending moved)
    undo,
    erase,
    view,
    up,
    down,
    search,
    save,
    leave,  // Esc or " Escape ": asks first when changes are pending
};
struct ChangeStep {
    ChangeEditorState state;
    ChangeAction action = ChangeAction::none;
};
// `typed`: the wait was a field's entry that changed the field's text.
// `fields`: the fields of the current layout.
ChangeStep change_editor_step(ChangeEditorState state, int code, bool typed, int fields);

// What " Erase  " clears on the screen for a field: `cols` columns of its
// entry row from column 6.
struct EraseSpan {
    int row = 0;
    int cols = 0;
};
EraseSpan erase_span(ItemLayout layout, int field);

}  // namespace vod
