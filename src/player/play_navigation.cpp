/*
 * Turns a screen and an input into the next move, with no state and no side effects, so the caller
 * carries out the move itself.
 */
#include "player/play_navigation.hpp"

namespace vod {

PlayMove play_move(PlayScreen screen, PlayInput input) {
    switch (input) {
        case PlayInput::chose:
            // An external program calls nothing.
            return screen == PlayScreen::external_program ? PlayMove::stay : PlayMove::descend;
        case PlayInput::leave:
            return screen == PlayScreen::main_screen ? PlayMove::ask_to_leave : PlayMove::back;
        case PlayInput::run:
            return screen == PlayScreen::external_program ? PlayMove::run_program : PlayMove::stay;
        case PlayInput::toggle_focus:
            return PlayMove::stay;
        case PlayInput::leave_confirmed:
            return screen == PlayScreen::main_screen ? PlayMove::end : PlayMove::stay;
        case PlayInput::leave_refused:
            return PlayMove::stay;
    }
    // Each named input returns above; a value outside the enumeration ends here and changes
    // nothing.
    return PlayMove::stay;
}

}  // namespace vod
