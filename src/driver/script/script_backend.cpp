/*
 * Feeds the designer from a script: present keeps a copy of the screen, wait_input passes that
 * copy to the feed, and make_script_backend builds the backend from a script file.
 */
#include "driver/script/script_backend.hpp"

#include <iostream>

namespace vod {

ScriptBackend::ScriptBackend(Script script, std::ostream& diagnostics)
    : feed_(std::move(script), diagnostics) {}

void ScriptBackend::set_mode(int, int) {}

void ScriptBackend::present(const ScreenView& screen) {
    shown_.assign(screen);
}

bool ScriptBackend::interrupt_requested(int timeout_ms) {
    // When the feed has no Ctrl+C to take, the base class decides and gets the timeout.
    if (feed_.take_interrupt()) return true;
    return Backend::interrupt_requested(timeout_ms);
}

InputEvent ScriptBackend::wait_input(int) {
    const ScriptFeed::Step step = feed_.next(shown_.view());
    if (step.kind == ScriptFeed::StepKind::tick) return InputEvent{};
    // A key event leaves the pointer where it was.
    if (step.event.type != InputEvent::Type::key)
        pointer_ = PixelPoint{step.event.x_px, step.event.y_px};
    return step.event;
}

std::unique_ptr<Backend> make_script_backend(const std::string& script_path, std::string& error) {
    auto script = load_script(script_path, error);
    if (!script) return nullptr;
    return std::make_unique<ScriptBackend>(std::move(*script), std::cerr);
}

}  // namespace vod
