#pragma once
// The designer's entry point once the display is there: reads the command
// line, brings the driver into the designer's state, runs application
// selection until the user quits and gives the driver back its colours.

#include <ostream>
#include <string>
#include <vector>

#include "driver/driver.hpp"

namespace vod {

// `args` is the command line without the display options, args[0] being the
// designer's own path. Messages go to `err`. Returns the exit status.
int run_designer(Driver& driver, const std::vector<std::string>& args, std::ostream& err);

}  // namespace vod
