#pragma once
// The driver brought into the designer's state and back, as start-up does
// it: for the designer, and for the player, which shows an application in
// the same display. Between the two calls the screen layer's tables are the
// driver's and the designer's own colours are set.

#include <optional>
#include <ostream>

#include "context/designer.hpp"

namespace vod {

// The pointing-area array with room for the terminator only. When it cannot
// be allocated, writes the system's error text (after "vod:") and "Not
// enough memory to execute program." to `err` and answers the exit status,
// the error number.
std::optional<int> prepare_area_list(Designer& designer, std::ostream& err);

// The driver's start calls (not for a designer started again, which keeps
// the screen as the generator left it), the geometry, the saved colours and
// mode byte, the tables, and the designer's own colours on a cleared screen.
void start_designer_display(Designer& designer);

// The pointing areas dropped and freed, input ended, the colours found at
// the start given back, the display ended.
void end_designer_display(Designer& designer);

}  // namespace vod
