/*
 * Turns the display options into a Backend. A headless run gets the script backend directly, while
 * a window comes from a module loaded at run time, whose entry function builds the backend.
 * Failure is a null result with the reason in error.
 */
#include "display/window_backend.hpp"

#include <array>
#include <filesystem>

#include "driver/script/script_backend.hpp"
#include "os/process.hpp"
#include "os/shared_module.hpp"

namespace vod {

std::unique_ptr<Backend> open_window_backend(const std::string& argv0, int scale,
                                             const std::string& script_path, std::string& error) {
    using OpenBackend = Backend* (*)(int, const char*, std::string*);
    const std::filesystem::path own_folder =
        std::filesystem::path(own_executable_path(argv0)).parent_path();
    // Beside the program in its build folder, or where the installation
    // puts it, found from the program's own place so that an installed
    // copy works wherever its tree was unpacked.
    const std::array<std::filesystem::path, 2> places{
        own_folder / "vod-sdl.so", own_folder / VOD_MODULE_FROM_BIN / "vod-sdl.so"};
    for (const auto& place : places) {
        std::error_code ignored;
        // An error from exists() counts as absent, but a module that is present and fails to load
        // ends the search, so its own error is reported.
        if (!std::filesystem::exists(place, ignored)) continue;
        void* entry = module_entry(place.string(), "vod_open_sdl_backend", error);
        if (entry == nullptr) {
            error = "cannot open a window: " + error;
            return nullptr;
        }
        // The cast is unchecked: the module's function must match this signature and std::string
        // layout exactly.
        auto open = reinterpret_cast<OpenBackend>(entry);
        return std::unique_ptr<Backend>(open(scale, script_path.c_str(), &error));
    }
    error = "cannot open a window: its module vod-sdl.so is not installed with the program";
    return nullptr;
}

std::unique_ptr<Backend> open_display_backend(const DisplayOptions& options,
                                              const std::string& argv0, std::string& error) {
    // Tested before the #ifdef, so headless runs need no window support in the build.
    if (options.display == DisplayKind::headless) return make_script_backend(options.script, error);
#ifdef VOD_HAVE_SDL
    return open_window_backend(argv0, options.scale, options.script, error);
#else
    (void)argv0;
    error = "cannot open a window: this program was built without the window display";
    return nullptr;
#endif
}

}  // namespace vod
