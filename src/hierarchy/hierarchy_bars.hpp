#pragma once
// The button bars of the hierarchy editor, add mode and change mode, left
// to right, as pure functions of what the screen shows. A chosen position p
// of n buttons is the code of the p-th button shown, which is the Parts'
// mapping through each bar's full list.

#include <vector>

#include "screen/screen_layer.hpp"

namespace vod {

struct BarContext {
    bool at_main_screen = true;  // no "   Up   "
    bool down_offered = false;   // slot 0 used and the selected slot no external program
    bool pending = false;        // add mode: an item pending; change mode: changes
};

// "   Up   ", "  Down  " where they apply, then "  Add   ", " Change ",
// " Delete ", " Escape ".
std::vector<BarButton> editor_bar(const BarContext& c);
// With an item pending "  Undo  ", "Continue"; otherwise Up and Down where
// they apply; then "  Menu  ", "Hotspot ", "Ext Prog", " Escape ".
std::vector<BarButton> add_mode_bar(const BarContext& c);
// The same with "  Save  " in the place of "Continue".
std::vector<BarButton> change_mode_bar(const BarContext& c);

// The code of position p (from 1) on a bar; 0 for none.
int bar_code_at(const std::vector<BarButton>& bar, int position);

}  // namespace vod
