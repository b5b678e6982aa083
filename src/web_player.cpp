// vod-player: `vod --play` compiled for a browser page. The page packs the
// application's files before this starts (the pictures, reports and icons
// as empty files that are filled in when they arrive, which an open waits
// for: os/file_arrival.hpp): the application's folder as
// /application, each drive folder as /drives/X (X its letter), which the
// item paths' drive letters name. The fonts come with the program, in
// /fonts. The arguments are the application's ID and the screen's rows
// (25, 43 or 60); when the player has ended, the page is told, with the
// exit status (not 0: it failed, and said why on the error stream).

#include <emscripten.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver/web/page_run.hpp"
#include "os/environment.hpp"
#include "os/file_arrival.hpp"
#include "player/player.hpp"

namespace {

// NOLINTBEGIN
EM_JS(void, page_player_ended, (int status), { Module.vodPage.ended(status); });
EM_JS(int, page_file_pending, (const char* path),
      { return Module.vodPage.filePending(UTF8ToString(path)) ? 1 : 0; });
// Hands the browser its event loop until the file has arrived.
EM_ASYNC_JS(void, page_file_arrival, (const char* path),
            { await Module.vodPage.fileArrival(UTF8ToString(path)); });
// NOLINTEND

// The page sends a picture, a report or an icon when the player first
// opens it: the open waits here until it is there.
void wait_in_page(const char* path) {
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec || page_file_pending(absolute.c_str()) == 0) return;
    page_file_arrival(absolute.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vod;
    const std::vector<std::string> args(argv, argv + argc);
    const std::string id = args.size() > 1 ? args[1] : "";
    const ScreenRows rows = page_rows(args.size() > 2 ? args[2] : "60");

    std::error_code ec;
    for (const auto& drive : std::filesystem::directory_iterator("/drives", ec)) {
        const std::string letter = drive.path().filename().string();
        if (letter.size() == 1) set_environment("VOD_DRIVE_" + letter, drive.path().string());
    }
    std::filesystem::current_path("/application", ec);
    set_arrival_wait(wait_in_page);

    const int status = run_in_page(rows, [&id](Driver& driver) {
        return run_player(driver, id, {"vod-player"}, std::cerr, PlayPlace{false});
    });
    page_player_ended(status);
    return status;
}
