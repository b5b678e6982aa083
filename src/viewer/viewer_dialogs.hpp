#pragma once
// The viewer's own message boxes, in the layout of the standard box.

#include "os/memory.hpp"
#include "screen/screen_layer.hpp"

namespace vod {

// "Unable to access the specified item.": the item's file cannot be opened.
// Unlike the standard box it closes only on the Escape key or the " Escape "
// button; Enter and presses outside every area are ignored. Names the
// caller's buffer to the driver again when it closes.
void item_access_box(ScreenLayer& screen, const BlockPtr& caller_buffer);

// "Unable to close .PCX file.": a standard message box.
void pcx_close_box(ScreenLayer& screen, const BlockPtr& caller_buffer);

}  // namespace vod
