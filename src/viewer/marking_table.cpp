// The marking state table of hotspot marking, and the button-row mapping.

#include "viewer/command_loop.hpp"

namespace vod {

PixelRect hotspot_of(const HierarchyRecord& r) {
    return PixelRect{r.hotspot_left, r.hotspot_top, r.hotspot_right, r.hotspot_bottom};
}

void set_hotspot(HierarchyRecord& r, const PixelRect& rect) {
    r.hotspot_left = static_cast<std::int16_t>(rect.left_px);
    r.hotspot_top = static_cast<std::int16_t>(rect.top_px);
    r.hotspot_right = static_cast<std::int16_t>(rect.right_px);
    r.hotspot_bottom = static_cast<std::int16_t>(rect.bottom_px);
}

// One side other than 0 is enough to count as a hotspot: 0,0,15,7 is set although it starts at the
// screen's corner.
bool is_empty_hotspot(const PixelRect& r) {
    return r.left_px == 0 && r.top_px == 0 && r.right_px == 0 && r.bottom_px == 0;
}

MarkingStep marking_step(MarkingState state, MarkingEvent event, bool saved_set, bool record_set) {
    using S = MarkingState;
    MarkingStep step{};
    // Every event starts from "stay in this state, do nothing", so a pair of state and event that
    // no case below handles has no effect.
    step.next = state;
    switch (event) {
        case MarkingEvent::pass_begins:
            // Leaving nothing_drawn here keeps the next pass from drawing the rectangle again,
            // which in exclusive-or mode would remove it.
            if (state == S::nothing_drawn && record_set) {
                step.draw = Figure::saved_rectangle;
                step.next = S::existing_shown;
            }
            break;
        case MarkingEvent::mark:
            // An existing hotspot has to be removed before a new one is drawn.
            if (state == S::nothing_drawn) {
                step.corners = CornerEffect::set_first_corner;
                step.draw = Figure::corner_marker;
                step.next = S::first_corner_set;
            } else if (state == S::first_corner_set) {
                step.erase = Figure::corner_marker;
                step.corners = CornerEffect::set_new_rectangle;
                step.draw = Figure::new_rectangle;
                step.next = S::new_rectangle_drawn;
            }
            break;
        case MarkingEvent::undo:
            // With the existing hotspot on screen there is no change to take back.
            if (state == S::existing_shown) break;
            if (state == S::new_rectangle_drawn) step.erase = Figure::new_rectangle;
            if (state == S::first_corner_set) step.erase = Figure::corner_marker;
            step.corners = CornerEffect::clear;
            // This also brings back a removed hotspot: the slot is filled again, and the next
            // pass_begins finds record_set and draws it.
            step.record = RecordEffect::saved_written_back;
            step.next = S::nothing_drawn;
            break;
        case MarkingEvent::remove:
            // " Remove " is offered only while the slot has a hotspot, and a
            // pass then always shows it (state 3).
            if (state == S::existing_shown) {
                step.erase = Figure::saved_rectangle;
                step.record = RecordEffect::cleared;
                step.next = S::nothing_drawn;
            }
            break;
        case MarkingEvent::save:
            if (state == S::first_corner_set) break;  // half a rectangle is not saved
            if (state == S::new_rectangle_drawn) step.record = RecordEffect::new_written;
            // The result becomes 1 even if nothing new was drawn. After a remove the slot stays
            // cleared, and that is what gets saved.
            step.result = ResultEffect::set_one;
            step.ends = true;
            break;
        case MarkingEvent::leave:
            // In nothing_drawn, saved_set means the original hotspot was removed, so leaving would
            // lose that change. The step does not end the loop; abandon does so once the user
            // confirms. From existing_shown the loop ends at once with the result flag untouched.
            if (state == S::first_corner_set || state == S::new_rectangle_drawn ||
                (state == S::nothing_drawn && saved_set))
                step.ask_abandon = true;
            else
                step.ends = true;
            break;
        case MarkingEvent::abandon:
            step.record = RecordEffect::saved_written_back;
            step.result = ResultEffect::set_zero;
            step.ends = true;
            break;
    }
    return step;
}

// Both shorter rows are mapped onto the four-button numbering. With three buttons, index 1 becomes
// 2 (undo) and index 3 becomes 4 (escape). An index outside 1..4 after the mapping gives 0.
std::uint8_t bar_index_command(int index, int count) {
    if (count == 1)
        index = 4;
    else if (count == 3)
        index += 1;
    switch (index) {
        case 1:
            return viewer_code::remove_button;
        case 2:
            return viewer_code::undo_button;
        case 3:
            return viewer_code::save_button;
        case 4:
            return viewer_code::escape_button;
        default:
            return 0;
    }
}

}  // namespace vod
