#pragma once
// The picture viewer: shows the .PCX picture of the current item record
// full-screen at (0, 0), runs the viewer command loop over it with the
// button row drawn on the saved bottom strip of the picture, and resets the
// palette when it ends (which clears the screen). The caller redraws its own
// screen afterwards.

#include <cstdint>

#include "context/designer.hpp"
#include "os/memory.hpp"
#include "viewer/play_targets.hpp"

namespace vod {

// Arguments as for view_item.
void run_picture_viewer(Designer& designer, const BlockPtr& caller_buffer, bool marking,
                        std::int16_t* result_flag, bool save_button, ViewerPlay* play = nullptr);

}  // namespace vod
