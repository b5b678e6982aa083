#pragma once
// A window that lists names, with an " Escape " bar below: the list has the
// focus first and Tab moves it between the list and the bar. Enter on the
// list picks the highlighted entry; Esc or " Escape " leaves without one.
// The application list of the selection and the viewable items list are
// both this window.

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "screen/screen_layer.hpp"

namespace vod {

struct ListWindowChoice {
    bool picked = false;
    int entry = 0;  // the highlighted entry, from 1 (0 in an empty list)
};

// Builds and runs the list each time the list takes the focus: nothing when
// it could not be built (the window is then left at once).
using ListRun = std::function<std::optional<ListResult>()>;

// Opens `window` with its title, runs the window's loop and closes it again.
// `escape_code` is the area code of the " Escape " button.
ListWindowChoice run_list_window(ScreenLayer& screen, const CellCorners& window,
                                 std::string_view title, std::uint8_t escape_code,
                                 const ListRun& run_list);

// The driver's list over `count` zero-terminated names, in the interior of
// `window` with a vertical scroll bar at its right.
ListResult run_names_list(ScreenLayer& screen, std::span<const char> names, int count,
                          const CellCorners& window);

}  // namespace vod
