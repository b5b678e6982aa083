#pragma once
// The designer's icon (data/icons/vod-48.png) built into the window
// backend, which gives it to its window, so that a dock or a task list shows
// the program's own icon beside its launcher's.

#include <cstdint>
#include <span>

namespace vod {

[[nodiscard]] std::span<const std::uint8_t> window_icon_png();

}  // namespace vod
