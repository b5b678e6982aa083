#pragma once
// The display a program shows its screens on. The window backend is loaded
// from its module (vod-sdl.so) when a window is
// asked for. The module is looked for next to the designer's own file and in
// ../lib/vod from there (where an installation puts it).

#include <memory>
#include <string>

#include "display/display_options.hpp"
#include "driver/backend.hpp"

namespace vod {

// Null, with the reason in `error`, when the module is missing or the window
// cannot be opened (see make_sdl_backend).
std::unique_ptr<Backend> open_window_backend(const std::string& argv0, int scale,
                                             const std::string& script_path, std::string& error);

// The backend the options choose: the script backend headless, else the
// window. Null, with the reason in `error`, when it cannot be had.
std::unique_ptr<Backend> open_display_backend(const DisplayOptions& options,
                                              const std::string& argv0, std::string& error);

}  // namespace vod
