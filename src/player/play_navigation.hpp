#pragma once
// The player's moves between screens as a pure table. A screen is the Main
// Screen or a menu (buttons), a viewable item (its picture or report, with
// hotspots), or an external program (its command). What the user did there
// decides where the player goes next.

namespace vod {

enum class PlayScreen { main_screen, menu, viewable_item, external_program };

enum class PlayInput {
    chose,         // a button, a hotspot or an actuation character chose a called item
    leave,         // the Escape key or the " Escape " button
    run,           // Enter or "Continue" on an external program
    toggle_focus,  // Tab on a screen of buttons
    leave_confirmed,
    leave_refused,
};

enum class PlayMove {
    stay,          // the screen is shown again
    descend,       // the chosen called item's screen, then this one again
    back,          // the calling item's screen
    ask_to_leave,  // the question before the application ends
    run_program,   // the command runs as a child, then the calling item's screen
    end,           // the application ends
};

PlayMove play_move(PlayScreen screen, PlayInput input);

}  // namespace vod
