/*
 * Draws an external program's window in two forms: one that shows the command and waits for an
 * answer, and one that stays up while the program runs. Both share the same drawing helper. The
 * first closes its window itself; the second returns the corners for the caller to close it.
 */
#include "player/program_screen.hpp"

#include <string>

#include "driver/keys.hpp"
#include "screen/button_codes.hpp"
#include "screen/screen_wait.hpp"

namespace vod {

namespace {

// The program's window over the screen, its name in the frame, a heading
// and one line under it.
CellCorners open_program_window(Designer& designer, std::string_view name, std::string_view heading,
                                std::string_view line) {
    Driver& driver = designer.driver;
    const Geometry& g = designer.screen.geometry;
    // With 25 rows and 80 columns the corners are 0, 0 and 21, 79, which leaves the last three
    // rows outside the window.
    const CellCorners corners{0, 0, g.R - 4, g.C - 1};
    driver.clear_rows(0);
    driver.open_window(corners);
    driver.window_title(corners, " " + std::string(name) + " ");
    driver.write_text_second_style(2, 2, heading);
    driver.write_text(4, 4, line);
    return corners;
}

}  // namespace

ProgramScreenAnswer run_program_screen(Designer& designer, std::string_view name,
                                       std::string_view command) {
    Driver& driver = designer.driver;
    const Geometry& g = designer.screen.geometry;
    // The cut is for display alone. With 80 columns 72 characters are shown, from column 4 to 75;
    // the caller still runs the whole command.
    const CellCorners corners = open_program_window(
        designer, name, "Execution Command:", command.substr(0, static_cast<std::size_t>(g.C - 8)));

    static constexpr BarButton buttons[] = {{"Continue", button_code::continue_button},
                                            {" Escape ", button_code::escape_button}};
    WaitPlan plan;
    plan.bar = buttons;
    plan.focus_first = true;
    ProgramScreenAnswer answer = ProgramScreenAnswer::back;
    for (;;) {
        const int code = wait_for_command(designer.screen, plan).code;
        if (code == button_code::continue_button) {
            answer = ProgramScreenAnswer::run;
            break;
        }
        if (code == scan::escape || code == button_code::escape_button) break;
    }
    // Both answers come through here, so the window is gone before the caller draws anything else.
    driver.close_window(corners);
    return answer;
}

CellCorners show_program_running(Designer& designer, std::string_view name) {
    return open_program_window(designer, name, "The program is running.",
                               "Close this window or press Ctrl+C in it to end the program.");
}

}  // namespace vod
