#pragma once
// Loading a module (a shared object) at run time and finding an entry point
// in it. A module stays loaded until the process ends: what it sets up (a
// window system's handlers, say) may outlive any object it hands out.

#include <string>

namespace vod {

// The address of `entry` in the module at `path`, loading the module first;
// null, with the reason in `error`, when the module cannot be loaded or has
// no such entry.
void* module_entry(const std::string& path, const char* entry, std::string& error);

}  // namespace vod
