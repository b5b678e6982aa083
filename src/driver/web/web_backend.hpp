#pragma once
// The page backend: the player in a browser page. Each frame is handed to
// the page's 2D canvas ("#screen") as RGBA pixels; the page's keys (see
// web_keys.hpp), mouse buttons and touches come back as input events, the
// pointer's place in screen pixels of the canvas as the page scales it.
// The waits of the driver stay blocking calls: the build is asyncified, and a
// wait hands the browser its event loop until an event arrives or the time
// is up.
//
// The page's script asks vod_page_idle() (exported) when every input it
// gave is handled and the player waits with its frame drawn.
//
// The backend listens to the page only while it lives: it removes every
// callback when it goes, and the page's events after that reach nothing.
// When the page loses the keyboard (its window is left or hidden), the keys
// and the button or finger held are let go.

#include <memory>

#include "driver/backend.hpp"

namespace vod {

std::unique_ptr<Backend> make_web_backend();

}  // namespace vod
