#pragma once
// The designer's entry point once the display is there: reads the command
// line, brings the driver into the designer's state, runs application
// selection until the user quits and gives the driver back its colours.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "driver/driver.hpp"

namespace vod {

// `args` is the command line without the display options, args[0] being the
// designer's own path. Messages go to `err`. Returns the exit status.
// `open_id`, when given, is opened at once as if it had been typed and
// "Continue" chosen (vod --open FILE, in the file's folder).
int run_designer(Driver& driver, const std::vector<std::string>& args, std::ostream& err,
                 const std::string& open_id = {});

// The application a file named on `vod --open` belongs to: its folder and
// its ID (the file's name without .kvv or .kvh, in any case). None, with
// the reason in `error`, for a file of another kind or a name that is no ID.
struct OpenedFile {
    std::string folder;
    std::string id;
};
std::optional<OpenedFile> application_of_file(const std::string& path, std::string& error);

}  // namespace vod
