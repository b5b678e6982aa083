// vod: the interactive designer of Kalvio applications.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "display/display_options.hpp"
#include "display/window_backend.hpp"
#include "driver/driver.hpp"
#include "driver/font.hpp"
#include "os/command_line.hpp"
#include "os/environment.hpp"
#include "os/memory.hpp"
#include "os/start_folder.hpp"
#include "player/player.hpp"
#include "shell/startup.hpp"

int main(int argc, char** argv) {
    using namespace vod;

    std::string error;
    const std::vector<std::string> argv_list(argv, argv + argc);
    const auto options = parse_display_options(
        argv_list, [](const char* name) -> const char* { return std::getenv(name); }, error);
    if (!options) {
        std::cerr << "vod: " << error << "\n" << help_hint("vod");
        return 2;
    }
    if (options->help) {
        std::cout << display_usage;
        return 0;
    }
    if (options->version) {
        std::cout << version_text("vod");
        return 0;
    }
    // vod --open FILE: the designer works in the file's folder, on its
    // application.
    std::string open_id;
    if (!options->open_path.empty()) {
        const std::optional<OpenedFile> opened = application_of_file(options->open_path, error);
        std::error_code ec;
        if (opened) std::filesystem::current_path(opened->folder, ec);
        if (!opened || ec) {
            std::cerr << "vod: " << (opened ? opened->folder + ": " + ec.message() : error) << "\n";
            return 1;
        }
        open_id = opened->id;
        // The next start from the desktop's menu comes back here. Not kept:
        // that start falls back on the documents folder.
        const std::filesystem::path here = std::filesystem::current_path(ec);
        if (!ec) (void)remember_chosen_folder(here.string());
    } else if (options->from_desktop) {
        // Started from the menu: never in the home folder, where the files
        // would land among the user's own.
        const std::optional<std::string> folder = desktop_start_folder();
        std::error_code ec;
        if (folder) std::filesystem::current_path(*folder, ec);
        if (!folder || ec) {
            std::cerr << "vod: no folder to work in: "
                      << (folder ? *folder + ": " + ec.message()
                                 : std::string("neither a folder opened before nor a documents "
                                               "folder"))
                      << "\n";
            return 1;
        }
    }
    // A designer started again by the generator keeps the same display.
    for (const auto& [name, value] : display_environment(*options)) set_environment(name, value);

    auto font = Font::load("", error);
    if (!font) {
        std::cerr << "vod: " << error << "\n";
        return 1;
    }
    std::unique_ptr<Backend> backend = open_display_backend(*options, argv[0], error);
    if (!backend) {
        if (options->display == DisplayKind::sdl) {
            std::cerr << "vod: " << error << " (use --display headless with --script)\n";
            return 1;
        }
        std::cerr << "vod: " << error << "\n";
        return 2;
    }
    try {
        Driver driver(*backend, std::move(*font), options->rows);
        if (options->play)
            return run_player(driver, options->play_id, options->designer_args, std::cerr);
        return run_designer(driver, options->designer_args, std::cerr, open_id);
    } catch (const RunEnded& ended) {
        return ended.status;
    }
}
