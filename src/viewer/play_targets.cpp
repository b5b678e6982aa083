/*
 * Scans the targets in order and gives the index of the first one that a press or a typed
 * character chooses, so where hotspots overlap or characters repeat, the earlier target wins.
 */
#include "viewer/play_targets.hpp"

#include <algorithm>

namespace vod {
namespace {

std::uint8_t folded(std::uint8_t c) {
    // Only a to z are folded; codes above 127 must match exactly.
    return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

bool no_hotspot(const PixelRect& r) {
    return r.left_px == 0 && r.top_px == 0 && r.right_px == 0 && r.bottom_px == 0;
}

}  // namespace

PixelRect ordered_rectangle(const PixelRect& r) {
    return PixelRect{std::min(r.left_px, r.right_px), std::min(r.top_px, r.bottom_px),
                     std::max(r.left_px, r.right_px), std::max(r.top_px, r.bottom_px)};
}

std::optional<std::size_t> play_target_at(std::span<const PlayTarget> targets, PixelPoint point) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Edges count as inside, so an all-zero rectangle would otherwise catch a press at pixel
        // (0, 0).
        if (no_hotspot(targets[i].hotspot)) continue;
        // Corners stored as (300, 50) and (100, 20) become left 100, top 20, right 300, bottom 50,
        // so a press at (100, 50) hits.
        const PixelRect r = ordered_rectangle(targets[i].hotspot);
        if (point.x_px >= r.left_px && point.x_px <= r.right_px && point.y_px >= r.top_px &&
            point.y_px <= r.bottom_px)
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> play_target_for_character(std::span<const PlayTarget> targets,
                                                     std::uint8_t character) {
    if (character == 0) return std::nullopt;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].actuation_char != 0 &&
            folded(targets[i].actuation_char) == folded(character))
            return i;
    return std::nullopt;
}

}  // namespace vod
