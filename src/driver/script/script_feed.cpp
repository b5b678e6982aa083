/*
 * Alternates ticks and events: a tick first refills an empty queue from the script runner, and the
 * following call removes and returns the event at the queue's front.
 */
#include "driver/script/script_feed.hpp"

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

}  // namespace vod
