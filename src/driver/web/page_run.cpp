/*
 * Runs a program on a driver over the page backend and turns its end into an exit status: the
 * program's own return value, the status carried by RunEnded, or 1 after a message when the fonts
 * don't load or a standard exception gets out.
 */
#include "driver/web/page_run.hpp"

#include <emscripten.h>
#include <malloc.h>

#include <exception>
#include <iostream>
#include <memory>

#include "driver/font.hpp"
#include "driver/web/web_backend.hpp"

extern "C" EMSCRIPTEN_KEEPALIVE int vod_page_heap_used() {
    return static_cast<int>(mallinfo().uordblks);
}

namespace vod {

ScreenRows page_rows(const std::string& text) {
    if (text == "25") return ScreenRows::rows25;
    if (text == "43") return ScreenRows::rows43;
    return ScreenRows::rows60;
}

int run_in_page(ScreenRows rows, const std::function<int(Driver&)>& program) {
    std::string error;
    auto font = Font::load("/fonts", error);
    if (!font) {
        std::cerr << "vod: " << error << "\n";
        return 1;
    }
    // Made outside the try block, so it outlives the driver, which is built on a reference to it.
    std::unique_ptr<Backend> backend = make_web_backend();
    try {
        Driver driver(*backend, std::move(*font), rows);
        return program(driver);
    } catch (const RunEnded& ended) {
        return ended.status;
    } catch (const std::exception& failure) {
        std::cerr << "vod: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace vod
