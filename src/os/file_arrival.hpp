#pragma once
// Files that arrive after the program starts. A program in a web page
// starts before the pictures and reports it may show have come over the
// network: the page has placed each under its name, empty, and fills it in
// when it arrives. The page's start-up names a wait here, and every open of
// a file for reading waits through it until that file has arrived (at
// once for a file that is there, or that the page never sends). Elsewhere
// no wait is named and an open never waits.

#include <string>

namespace vod {

// Called with the name about to be opened; returns once the file is there.
using ArrivalWait = void (*)(const char* path);

// The wait for every later open (nullptr: none).
void set_arrival_wait(ArrivalWait wait);

// Waits, when a wait is named, for `path` to have arrived.
void wait_for_arrival(const std::string& path);

}  // namespace vod
