#pragma once
// "Hotspot " in add mode and in change mode: the checks, then the viewer's
// hotspot marking (mark_hotspot) on the calling item's picture or report
// for the selected slot, and the editor's screen drawn again afterwards.
// The modes write the result: add mode stores the pending item with its
// rectangle, change mode saves the change.

#include "context/designer.hpp"

namespace vod {

enum class [[nodiscard]] HotspotOutcome{
    marked,       // the user ended with "Continue" or "  Save  ": the slot holds the rectangle
    not_marked,   // the viewer was left without keeping a rectangle
    not_started,  // a message said why (or all 35 slots are used)
};

// Add mode: `pending` says whether a viewable item is pending in the
// selected slot (which the caller has made the first free one).
HotspotOutcome hotspot_in_add_mode(Designer& designer, bool pending);
// Change mode: `selected` says whether a called item is selected.
HotspotOutcome hotspot_in_change_mode(Designer& designer, bool selected);

}  // namespace vod
