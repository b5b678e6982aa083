#pragma once
// The report viewer: shows the item in the current item record as a text
// report in a framed window, starting at the item's report starting line,
// and lets the user scroll it by lines, pages and columns. With hotspot
// marking on, the window is shorter, the report stays still and the window
// serves as the canvas on which the hotspot of the selected slot is drawn.
// Nothing outlives one call: the window, the line records and the file are
// set up and torn down within it.

#include <cstdint>

#include "os/memory.hpp"
#include "shell/designer.hpp"

namespace vod {

// Arguments as for view_item: `caller_buffer` is named to the driver again
// after a dialog; `result_flag` and `save_button` matter only with `marking`.
void run_report_viewer(Designer& designer, const BlockPtr& caller_buffer, bool marking,
                       std::int16_t* result_flag, bool save_button);

}  // namespace vod
