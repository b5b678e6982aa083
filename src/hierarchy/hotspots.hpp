#pragma once
// "Hotspot " in add mode and in change mode: the checks, then the viewer's
// hotspot marking (mark_hotspot) on the calling item's picture or report
// for the selected slot, and the editor's screen drawn again afterwards.
// The modes write the result: add mode stores the pending item with its
// rectangle, change mode saves the change.

#include "hierarchy/editor_screen.hpp"

namespace vod {

enum class [[nodiscard]] HotspotOutcome{
    marked,       // the user ended with "Continue" or "  Save  ": the slot holds the rectangle
    not_marked,   // the viewer was left without keeping a rectangle
    not_started,  // a message said why (or all 35 slots are used)
};

// What add mode holds when "Hotspot " is chosen: a pending viewable item,
// a stored called item the user pointed at (which gets its hotspot in
// change mode), or neither. The message follows this, never what an
// abandoned item may have left in the free slot.
enum class AddModeSelection { pending, stored_item, nothing };
// Add mode: the selection moves to the first free slot first.
HotspotOutcome hotspot_in_add_mode(EditorScreen& editor, AddModeSelection selection);
// Change mode: `selected` says whether a called item is selected.
HotspotOutcome hotspot_in_change_mode(EditorScreen& editor, bool selected);

}  // namespace vod
