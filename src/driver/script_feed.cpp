/*
 * Hands out scripted input as alternating ticks and events, with tick_given_ remembering which
 * half comes next. Events queued together still get a tick each, and take_interrupt() changes the
 * same queue and flag from outside that alternation.
 */
#include "driver/script_feed.hpp"

namespace vod {

ScriptFeed::ScriptFeed(Script script, std::ostream& diagnostics)
    : runner_(std::move(script), diagnostics) {}

ScriptFeed::Step ScriptFeed::next(const ScreenView& shown) {
    if (!tick_given_) {
        if (pending_.empty()) {
            auto events = runner_.next_input(shown);
            pending_.assign(events.begin(), events.end());
        }
        tick_given_ = true;
        return Step{};
    }
    tick_given_ = false;
    Step step{StepKind::event, pending_.front()};
    pending_.pop_front();
    return step;
}

bool ScriptFeed::take_interrupt() {
    const KeyPair interrupt{0x03, 0x2E};
    // What is left of a click that started the other program (its release)
    // is no answer to anything now.
    while (!pending_.empty() && (pending_.front().type == InputEvent::Type::release ||
                                 pending_.front().type == InputEvent::Type::motion))
        pending_.pop_front();
    if (!pending_.empty()) {
        const InputEvent& e = pending_.front();
        // Any other queued event stays at the front for next() to hand out.
        if (e.type != InputEvent::Type::key || !(e.key == interrupt)) return false;
        pending_.pop_front();
        // The key left without an event step, so next() has to start again with a tick.
        tick_given_ = false;
        return true;
    }
    if (!runner_.take_key(interrupt)) return false;
    tick_given_ = false;
    return true;
}

}  // namespace vod
