#pragma once
// Add mode: appends new called items to the calling item, always in the
// first free position: a viewable item picked from the " Viewable Items "
// list (pending until "Continue" or a marked hotspot stores it), a menu or
// an external program from its definition screen. Up and Down walk the
// tree without leaving the mode. Every store appends one record at once;
// leaving loses only a pending item, after asking.

#include "context/designer.hpp"
#include "hierarchy/mode_focus.hpp"

namespace vod {

// The mode, on the editor's screen; the live range is the item window's.
void add_called_items(Designer& designer);

// What a command does in add mode, as a pure function of the mode's state.
struct AddModeState {
    ModeFocus focus = ModeFocus::bar;
    bool pending = false;
    friend bool operator==(const AddModeState&, const AddModeState&) = default;
};
enum class AddAction {
    none,
    place_row,   // an item row was pointed at: place that entry
    enter,       // Enter
    called_row,  // a Called Items row was pointed at
    store,       // "Continue"
    undo,
    up,
    down,
    menu,
    ext_prog,
    hotspot,
    tab,
    alt,
    move,  // a movement key or a paging code (see list_move)
    leave,
};
AddAction add_mode_action(const AddModeState& state, int code);

}  // namespace vod
