#pragma once
// The screen of an external program: a framed window with the program's
// name as its title that shows its "Execution Command:", and "Continue" and
// " Escape " on the bar row. Enter chooses the focused button ("Continue" at
// first).

#include <string_view>

#include "context/designer.hpp"

namespace vod {

enum class ProgramScreenAnswer { run, back };

ProgramScreenAnswer run_program_screen(Designer& designer, std::string_view name,
                                       std::string_view command);

// What the window shows while the program runs: how to end it when it does
// not end by itself. A window: the caller closes it once the program ended.
CellCorners show_program_running(Designer& designer, std::string_view name);

}  // namespace vod
