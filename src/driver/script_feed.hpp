#pragma once
// The scripted input as a backend hands it to the driver, shared by the
// headless backend and the window: before each scripted input event comes
// exactly one tick (an event of Type::none), so that a wait callback runs the
// same number of times in every run; the tick is where the script's checks
// run against the screen shown last.

#include <deque>
#include <ostream>

#include "driver/backend.hpp"
#include "driver/script.hpp"

namespace vod {

class ScriptFeed {
public:
    ScriptFeed(Script script, std::ostream& diagnostics);

    enum class StepKind { tick, event };
    struct Step {
        StepKind kind = StepKind::tick;
        InputEvent event{};  // for StepKind::event
    };

    // The next step. At a tick with no event left to hand out, runs the
    // checks up to the next input command against `shown` (which throws
    // RunEnded when a check fails or the script is used up).
    Step next(const ScreenView& shown);

    // While another program has the display: takes the next scripted input
    // when it is a Ctrl+C key (0x03:0x2E), without running any check (what
    // the screen shows then depends on when the other program ends), and
    // tells whether it did.
    bool take_interrupt();

private:
    ScriptRunner runner_;
    std::deque<InputEvent> pending_;
    bool tick_given_ = false;
};

}  // namespace vod
