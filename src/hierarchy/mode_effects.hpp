#pragma once
// The effects of the modes' core that only one mode has: add mode places,
// stores and abandons a pending item; change mode replaces, saves, takes
// back and restores. Each answers the reply the effect has, if any.

#include <optional>

#include "hierarchy/editor_screen.hpp"
#include "hierarchy/mode_core.hpp"

namespace vod {

std::optional<ModeCommand> apply_add_effect(EditorScreen& editor, const ModeState& state,
                                            const Effect& effect);
std::optional<ModeCommand> apply_change_effect(EditorScreen& editor, const ModeState& state,
                                               const Effect& effect);

// Both modes: the item-row highlight (item list focused) and the
// called-row highlight (add mode's free slot; change mode's selected
// called item) drawn again.
void redraw_mode_highlights(EditorScreen& editor, const ModeState& state);

}  // namespace vod
