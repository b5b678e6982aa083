// The window backend's entry point as a loadable module: the designer opens
// this module only when a window is asked for, so that runs without one
// never load SDL and its libraries.

#include <string>

#include "driver/sdl/sdl_backend.hpp"

extern "C" __attribute__((visibility("default"))) vod::Backend* vod_open_sdl_backend(
    int scale, const char* script_path, std::string* error) {
    return vod::make_sdl_backend(scale, script_path, *error).release();
}
