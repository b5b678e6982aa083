#pragma once
// `vod --play ID`: the application of the current directory as its user
// meets it, in the designer's display. It starts at the Main Screen; a
// calling item's screen offers its called items (button_screen.hpp for the
// Main Screen and menus, the viewer with hotspots for a viewable item,
// program_screen.hpp for an external program); Escape goes back to the
// calling screen, and at the Main Screen asks before the application ends.
//
// The files are read once, read-only, at the start. A damaged application
// is played as far as it makes sense: a called item whose viewable item is
// missing is left out (with a message the first time), a picture or report
// that cannot be opened gives the viewer's message and returns.

#include <ostream>
#include <string>
#include <vector>

#include "driver/driver.hpp"

namespace vod {

// Where the player runs. In a browser page an external program is never
// run: choosing to run it tells that it runs only on the desktop.
struct PlayPlace {
    bool runs_programs = true;
};

// `args` is the command line without the display options (args[0] the
// program's own path); messages go to `err`. Returns the exit status: 0
// when the user ended the application, 1 when it could not be played.
int run_player(Driver& driver, const std::string& id, const std::vector<std::string>& args,
               std::ostream& err, PlayPlace place = {});

}  // namespace vod
