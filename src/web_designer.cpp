// vod-designer: the designer compiled for a browser page, working on the
// folder /work (the page's folder, see the page), as `vod` works on its
// current directory. The fonts come with the program, in /fonts. The
// argument is the screen's rows (25, 43 or 60); when the designer has
// ended, the page is told, with the exit status (not 0: it failed, and
// said why on the error stream).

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
#include "shell/startup.hpp"

namespace {

// NOLINTNEXTLINE
EM_JS(void, page_designer_ended, (int status), { Module.vodPage.ended(status); });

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

// Runs the designer; the backend, and every callback the page has into it,
// is gone when this returns. A failure is told on the error stream, which
// the page shows.
int design(ScreenRows rows) {
    std::string error;
    auto font = Font::load("/fonts", error);
    if (!font) {
        std::cerr << "vod: " << error << "\n";
        return 1;
    }
    std::unique_ptr<Backend> backend = make_web_backend();
    try {
        Driver driver(*backend, std::move(*font), rows);
        return run_designer(driver, {"/vod"}, std::cerr);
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
    std::error_code ec;
    std::filesystem::current_path("/work", ec);
    const int status = design(rows_of(args.size() > 1 ? args[1] : "60"));
    page_designer_ended(status);
    return status;
}
