#pragma once
// The item viewer's single entry: shows the item in the current item record
// full-screen (a .PCX picture, or any other file as a text report) and, with
// hotspot marking on, lets the user draw the hotspot rectangle of the
// selected slot of the called item table.

#include <cstdint>

#include "context/designer.hpp"
#include "os/memory.hpp"
#include "viewer/play_targets.hpp"

namespace vod {

// How the viewer is called: for plain viewing, or for hotspot marking with
// "  Save  " or "Continue" as the button that keeps the rectangle. With
// marking, `result_flag` is set to 1 when the user ends with Save or
// Continue, to 0 when changes are abandoned, and left alone otherwise.
enum class ViewMode { plain, hotspot_marking };
enum class MarkingEndButton { continue_button, save_button };
struct ViewOptions {
    ViewMode mode = ViewMode::plain;
    MarkingEndButton end_button = MarkingEndButton::continue_button;
    std::int16_t* result_flag = nullptr;
    // Plain viewing of a played application: the called items reached from
    // the item, and the one chosen (see viewer/play_targets.hpp).
    ViewerPlay* play = nullptr;
};

// `caller_buffer`: the caller's current image buffer (may be null), named to
// the driver again whenever a viewer dialog has used the driver's buffer.
void view_item(Designer& designer, const BlockPtr& caller_buffer, const ViewOptions& options);

// The hierarchy editor's way in: marks the hotspot of the selected slot on
// the calling item's screen (`options.mode` is taken as marking).
void mark_hotspot(Designer& designer, ViewOptions options);

}  // namespace vod
