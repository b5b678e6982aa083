#pragma once
// The SDL2 window backend. The screen is shown integer-scaled and
// letterboxed in a resizable window titled "vod" (Alt+Enter: full screen);
// the 640 x 200 mode is shown with pixels twice as high so that the picture
// keeps its shape. Keys arrive as BIOS (character, scan code) pairs (see
// sdl_keys.hpp), pointer positions in screen pixels. Closing the window is
// reported as an input of its own (the driver's wait decides whether it
// asks or ends the run). The window carries the designer's icon, and its
// class (X11) and application ID (Wayland) are `window_class`, the ID of
// the desktop entry, unless SDL_VIDEO_X11_WMCLASS or
// SDL_VIDEO_WAYLAND_WMCLASS says otherwise.
//
// With a script, the script's input is injected as SDL events whenever no
// event is pending, so that it runs through the same key mapping and pointer
// scaling as a user's; the checks and the end of the run are those of the
// headless backend (see script.hpp).

#include <memory>
#include <string>

#include "driver/backend.hpp"

namespace vod {

inline constexpr const char* window_class = "org.kalvio.vod";

// `scale` 0 or less: the largest integer scale at which the window fits the
// desktop, at least 1. `script_path` empty: a user at the keyboard. Null,
// with the reason in `error`, when no window can be opened or the script
// cannot be read or holds mistakes.
std::unique_ptr<Backend> make_sdl_backend(int scale, const std::string& script_path,
                                          std::string& error);

}  // namespace vod
