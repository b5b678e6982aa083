#pragma once
// The loop add mode and change mode run on their shared core
// (mode_core.hpp): wait, step, apply the effects, draw. Effects are applied
// in order; one that has an outcome replies with a command, which is
// stepped before the loop waits again. What only one mode does to the
// files and the table lives in that mode's own file (mode_effects.hpp).

#include <optional>
#include <vector>

#include "hierarchy/editor_screen.hpp"
#include "hierarchy/mode_core.hpp"
#include "screen/screen_layer.hpp"

namespace vod {

// What the screen shows of a mode's state: the bar, whether the bar or a
// list takes the input, and which rows are pointing areas.
struct ModeDrawing {
    std::vector<BarButton> bar;
    bool bar_focused = true;
    bool called_row_areas = false;  // not while an item or a change is pending
};
// `at_main_screen` and `down_offered` as the bar context has them.
ModeDrawing draw(const ModeState& state, bool at_main_screen, bool down_offered);

// The view a step reads, from the table as it stands.
ModeView mode_view(const EditorScreen& editor);

// Runs a mode from `state` until it leaves.
void run_mode(EditorScreen& editor, ModeState state);

}  // namespace vod
