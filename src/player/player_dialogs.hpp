#pragma once
// The player's messages, in the layout of the designer's standard box.

#include <cstddef>
#include <string>
#include <string_view>

#include "player/played_application.hpp"
#include "player/program_command.hpp"
#include "screen/screen_layer.hpp"

namespace vod {

enum class [[nodiscard]] LeaveAnswer{leave, stay};

// At the Main Screen, Escape asks before the application ends: "Continue"
// leaves; the Escape key, Enter and " Escape " stay.
LeaveAnswer ask_before_leaving(ScreenLayer& screen);

// The lines of the message for called items left out (their item is
// missing), `count` of them.
struct LeftOutLines {
    std::string first;
    std::string second;
};
LeftOutLines left_out_lines(std::size_t count);
void left_out_message(ScreenLayer& screen, std::size_t count);

// A program that did not run, with the reason.
void program_not_run_message(ScreenLayer& screen, const ProgramOutcome& outcome);

// In a browser page: the program chosen is not run there.
void desktop_only_message(ScreenLayer& screen);

// Why the application cannot be played at all (the box's first two lines,
// and one line for the standard error stream).
struct UnplayableText {
    std::string first;
    std::string second;
    std::string error_line;
};
UnplayableText unplayable_text(ApplicationLoad status, const std::string& id);
void unplayable_message(ScreenLayer& screen, const UnplayableText& text);

}  // namespace vod
