// vod-player: `vod --play` compiled for a browser page. The page packs the
// application's files before this starts: the application's folder as
// /application, each drive folder as /drives/X (X its letter), which the
// item paths' drive letters name. The fonts come with the program, in
// /fonts. The arguments are the application's ID and the screen's rows
// (25, 43 or 60); when the player has ended, the page is told, with the
// exit status (not 0: it failed, and said why on the error stream).

#include <emscripten.h>
#include <malloc.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver/font.hpp"
#include "driver/web/web_backend.hpp"
#include "os/environment.hpp"
#include "player/player.hpp"

namespace {

// NOLINTNEXTLINE
EM_JS(void, page_player_ended, (int status), { Module.vodPage.ended(status); });

vod::ScreenRows rows_of(const std::string& text) {
    if (text == "25") return vod::ScreenRows::rows25;
    if (text == "43") return vod::ScreenRows::rows43;
    return vod::ScreenRows::rows60;
}

}  // namespace

// For measuring the page's memory: the bytes allocated now.
extern "C" EMSCRIPTEN_KEEPALIVE int vod_page_heap_used() {
    return static_cast<int>(mallinfo().uordblks);
}

namespace vod {
namespace {

// Plays the application; the backend, and every callback the page has into
// it, is gone when this returns. A failure is told on the error stream,
// which the page shows.
int play(const std::string& id, ScreenRows rows) {
    std::string error;
    auto font = Font::load("/fonts", error);
    if (!font) {
        std::cerr << "vod: " << error << "\n";
        return 1;
    }
    std::unique_ptr<Backend> backend = make_web_backend();
    try {
        Driver driver(*backend, std::move(*font), rows);
        return run_player(driver, id, {"vod-player"}, std::cerr, PlayPlace{false});
    } catch (const RunEnded& ended) {
        return ended.status;
    } catch (const std::exception& failure) {
        std::cerr << "vod: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace
}  // namespace vod

int main(int argc, char** argv) {
    using namespace vod;
    const std::vector<std::string> args(argv, argv + argc);
    const std::string id = args.size() > 1 ? args[1] : "";
    const ScreenRows rows = rows_of(args.size() > 2 ? args[2] : "60");

    std::error_code ec;
    for (const auto& drive : std::filesystem::directory_iterator("/drives", ec)) {
        const std::string letter = drive.path().filename().string();
        if (letter.size() == 1) set_environment("VOD_DRIVE_" + letter, drive.path().string());
    }
    std::filesystem::current_path("/application", ec);

    const int status = play(id, rows);
    page_player_ended(status);
    return status;
}
