#pragma once
// Playing an application in the viewer: the shown item's called items, each
// reached by a press inside its hotspot rectangle or by its actuation
// character. Tab shows every rectangle (in exclusive-or, as they are
// marked) until the next command.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "driver/geometry.hpp"

namespace vod {

struct PlayTarget {
    PixelRect hotspot{};              // all 0: none
    std::uint8_t actuation_char = 0;  // 0: none
    std::string name;                 // what it leads to, for a screen reader
};

// What the viewer is told and answers when it plays.
struct ViewerPlay {
    std::span<const PlayTarget> targets;
    std::optional<std::size_t> chosen;  // set when a target was chosen
};

// The first target whose rectangle holds the point, all four edges included.
// A rectangle of all 0 is no hotspot; one stored with its corners the wrong
// way round by another tool is taken by its edges as they lie.
std::optional<std::size_t> play_target_at(std::span<const PlayTarget> targets, PixelPoint point);

// The first target whose actuation character is `character`, letters
// without regard to case. Character 0 chooses nothing.
std::optional<std::size_t> play_target_for_character(std::span<const PlayTarget> targets,
                                                     std::uint8_t character);

// The rectangle as drawn: its edges in order.
PixelRect ordered_rectangle(const PixelRect& rect);

}  // namespace vod
