#pragma once
// Change mode: changes the stored called items of the calling item in
// place. A called item can be replaced by another viewable item, defined or
// turned into a menu or an external program, or given a hotspot; a change
// stays in the called item table until "  Save  " rewrites its record, and
// "  Undo  " (or abandoning it on leaving) takes it back from the saved
// called item table, which every save and every move to another level
// refreshes.

#include "context/designer.hpp"
#include "hierarchy/mode_focus.hpp"

namespace vod {

// `highlighted_row` is the Called Items row the editor had highlighted (0:
// none): that called item is selected, and a menu or an external program
// opens its definition at once.
void change_called_items(Designer& designer, int highlighted_row);

struct ChangeModeState {
    ModeFocus focus = ModeFocus::bar;
    bool selected = false;
    bool changes = false;
    friend bool operator==(const ChangeModeState&, const ChangeModeState&) = default;
};
enum class ChangeModeAction {
    none,
    called_row,   // pointing at a Called Items row
    replace_row,  // pointing at an item row
    enter,
    save,
    undo,
    up,
    down,
    menu,
    ext_prog,
    hotspot,
    tab,
    alt,
    move,
    leave,
    select_message,  // a command that needs a selected called item, without one
};
ChangeModeAction change_mode_action(const ChangeModeState& state, int code);

}  // namespace vod
