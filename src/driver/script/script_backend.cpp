#include "driver/script/script_backend.hpp"

#include <iostream>

namespace vod {

ScriptBackend::ScriptBackend(Script script, std::ostream& diagnostics)
    : runner_(std::move(script), diagnostics) {}

void ScriptBackend::set_mode(int, int) {}

void ScriptBackend::present(const ScreenView& screen) {
    shown_.assign(screen);
}

InputEvent ScriptBackend::wait_input(int) {
    if (!tick_given_) {
        if (pending_.empty()) {
            auto events = runner_.next_input(shown_.view());
            pending_.assign(events.begin(), events.end());
        }
        tick_given_ = true;
        return InputEvent{};
    }
    tick_given_ = false;
    InputEvent event = pending_.front();
    pending_.pop_front();
    if (event.type != InputEvent::Type::key) pointer_ = PixelPoint{event.x_px, event.y_px};
    return event;
}

std::unique_ptr<Backend> make_script_backend(const std::string& script_path, std::string& error) {
    auto script = load_script(script_path, error);
    if (!script) return nullptr;
    return std::make_unique<ScriptBackend>(std::move(*script), std::cerr);
}

}  // namespace vod
