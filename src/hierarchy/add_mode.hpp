#pragma once
// Add mode: appends new called items to the calling item, always in the
// first free position: a viewable item picked from the " Viewable Items "
// list (pending until "Continue" or a marked hotspot stores it), a menu or
// an external program from its definition screen. Up and Down walk the
// tree without leaving the mode. Every store appends one record at once;
// leaving loses only a pending item, after asking. Its decisions are the
// modes' core (mode_core.hpp).

#include "hierarchy/editor_screen.hpp"

namespace vod {

// The mode, on the editor's screen; the live range is the item window's.
void add_called_items(EditorScreen& editor);

}  // namespace vod
