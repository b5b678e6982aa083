#pragma once
// The icon of a generated application's desktop entry: the first icon
// picture its Main Screen shows (a called item's icon, in position order),
// as PNG, in the colours the player shows it in.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vod {

// The PNG bytes, or none when the Main Screen shows no icon picture that
// can be read; item paths are taken from the current folder.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> main_screen_icon_png(
    std::span<const std::uint8_t> items, std::span<const std::uint8_t> hierarchy);

}  // namespace vod
