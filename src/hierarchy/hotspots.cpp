/*
 * Runs the checks for each mode, then opens the viewer for marking and restores the editor's
 * screen with that mode's header. A refused check shows a message or ends quietly, and the viewer
 * is not opened.
 */
#include "hierarchy/hotspots.hpp"

#include "hierarchy/called_list.hpp"
#include "hierarchy/hierarchy_screen.hpp"
#include "screen/dialogs.hpp"
#include "viewer/view_item.hpp"

namespace vod {
namespace {

void calling_item_not_viewable(EditorScreen& d) {
    message_box(d.designer.screen, caller(nullptr),
                {"The calling item must be a viewable", "item to define hotspots.",
                 "(Press ESCAPE to continue.)"});
}

// The result starts at 0 and only 1 counts as marked, so a viewer that leaves it untouched means
// no rectangle. The header is written last because drawing the screen clears it.
HotspotOutcome mark(EditorScreen& d, MarkingEndButton end, ModeHeader header) {
    std::int16_t result = 0;
    mark_hotspot(d, ViewOptions{ViewMode::hotspot_marking, end, &result});
    draw_hierarchy_screen(d);
    write_mode_header(d, header);
    return result == 1 ? HotspotOutcome::marked : HotspotOutcome::not_marked;
}

}  // namespace

HotspotOutcome hotspot_in_add_mode(EditorScreen& d, AddModeSelection selection) {
    // The free slot is selected before the other checks, so the selection may have moved even when
    // the outcome is not_started.
    if (select_first_free_slot(d) == 0) return HotspotOutcome::not_started;
    // Only a positive reference names an item that can be shown for marking, so callers such as
    // external programs are refused here.
    if (d.designer.calling_item_record.item_ref <= 0) {
        calling_item_not_viewable(d);
        return HotspotOutcome::not_started;
    }
    if (selection == AddModeSelection::pending)
        return mark(d, MarkingEndButton::continue_button, ModeHeader::add);
    if (selection == AddModeSelection::stored_item)
        message_box(d.designer.screen, caller(nullptr),
                    {"Go to change mode if you wish to call", "this item with a hotspot.",
                     "(Press ESCAPE to continue.)"});
    else
        message_box(d.designer.screen, caller(nullptr),
                    {"Choose a viewable item, menu, or external", "program to call with a hotspot.",
                     "(Press ESCAPE to continue.)"});
    return HotspotOutcome::not_started;
}

// The selection is tested first, so with both conditions unmet the user is asked to select a
// called item.
HotspotOutcome hotspot_in_change_mode(EditorScreen& d, bool selected) {
    if (!selected) {
        select_a_called_item_message(d);
        return HotspotOutcome::not_started;
    }
    if (d.designer.calling_item_record.item_ref <= 0) {
        calling_item_not_viewable(d);
        return HotspotOutcome::not_started;
    }
    return mark(d, MarkingEndButton::save_button, ModeHeader::change);
}

}  // namespace vod
