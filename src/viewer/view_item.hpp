#pragma once
// The item viewer's single entry: shows the item in the current item record
// full-screen (a .PCX picture, or any other file as a text report) and, with
// hotspot marking on, lets the user draw the hotspot rectangle of the
// selected slot of the called item table.

#include <cstdint>

#include "context/designer.hpp"
#include "os/memory.hpp"

namespace vod {

// `caller_buffer`: the caller's current image buffer (may be null), named to
// the driver again whenever a viewer dialog has used the driver's buffer.
// With `marking`, `result_flag` is set to 1 when the user ends with Save or
// Continue, to 0 when changes are abandoned, and left alone otherwise;
// `save_button` offers "  Save  " (true) or "Continue" (false).
void view_item(Designer& designer, const BlockPtr& caller_buffer, bool marking,
               std::int16_t* result_flag, bool save_button);

// The hierarchy editor's way in: marks the hotspot of the selected slot on
// the calling item's screen.
void mark_hotspot(Designer& designer, std::int16_t* result_flag, bool save_button);

}  // namespace vod
