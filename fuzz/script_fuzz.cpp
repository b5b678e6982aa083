// The script reader of the script backend on any text: it must answer a
// script or the lines that are wrong, never crash, and every command it
// answers must hold what its kind needs (a key and a count of at least one,
// a text where the command takes one).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/script.hpp"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = vod::parse_script(text, "fuzz", error);
    if (!script) {
        check(!error.empty());
        return 0;
    }
    for (const vod::ScriptCommand& c : script->commands) {
        check(c.line >= 1);
        switch (c.kind) {
            case vod::CommandKind::key:
                check(c.count >= 1);
                break;
            case vod::CommandKind::type:
            case vod::CommandKind::click_text:
            case vod::CommandKind::expect:
            case vod::CommandKind::expect_not:
            case vod::CommandKind::expect_at:
            case vod::CommandKind::screen:
            case vod::CommandKind::snapshot:
            case vod::CommandKind::hold:
                check(!c.text.empty());
                break;
            case vod::CommandKind::click:
            case vod::CommandKind::click_cell:
                check(c.x_px >= 0 && c.y_px >= 0 && c.row >= 0 && c.col >= 0);
                break;
            case vod::CommandKind::expect_title:  // a title may be empty
            case vod::CommandKind::crash:
                break;
        }
    }
    return 0;
}
