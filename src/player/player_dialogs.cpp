/*
 * Words and shows the player's own messages. Those with nothing to decide build up to two lines of
 * text and hand them to message_box(), which waits and closes the box. The question before leaving
 * runs its own box and wait loop, because it has two buttons and returns an answer. Texts that
 * hold a name or an id are cut to the width of the box first.
 */
#include "player/player_dialogs.hpp"

#include "driver/keys.hpp"
#include "screen/button_codes.hpp"
#include "screen/dialogs.hpp"
#include "screen/screen_wait.hpp"

namespace vod {
namespace {

constexpr std::string_view press_escape = "(Press ESCAPE to continue.)";
// The standard box writes its lines from column 23 to the frame at C - 14.
constexpr std::size_t line_width = 43;

// With 80 columns, C - 14 is 66, and 66 - 23 leaves the 43 characters of line_width. A longer text
// loses its end without a mark; a shorter one is returned as it is.
std::string fitted(std::string text) {
    if (text.size() > line_width) text.resize(line_width);
    return text;
}

}  // namespace

LeaveAnswer ask_before_leaving(ScreenLayer& screen) {
    const Geometry& g = screen.geometry;
    screen.clear_button_bar();
    BlockPtr block = allocate_block(static_cast<std::size_t>(g.C - 26) * g.P * 56);
    if (!block) {
        // Without a box there is no asking; the user has pressed Escape
        // twice by now (the memory box closes on it) and leaves.
        out_of_memory_dialog(screen, no_caller_buffer);
        return LeaveAnswer::leave;
    }
    open_box_with_lines(screen, block,
                        {"End the application?", "Press CONTINUE to end it.",
                         "Press ESCAPE to return to the Main Screen."});
    static constexpr BarButton buttons[] = {{"Continue", button_code::continue_button},
                                            {" Escape ", button_code::escape_button}};
    // Enter chooses the button that has the focus, "Continue" at first.
    WaitPlan plan;
    plan.bar = buttons;
    plan.focus_first = true;
    // Only "Continue" changes this answer, so both ways of escaping end the loop with "stay".
    // Other commands are passed over and the wait starts again.
    LeaveAnswer answer = LeaveAnswer::stay;
    for (;;) {
        const Command command = wait_for_command(screen, plan);
        if (command.code == button_code::continue_button) {
            answer = LeaveAnswer::leave;
            break;
        }
        if (command.code == scan::escape || command.code == button_code::escape_button) break;
    }
    // The box is closed while its block is still the driver's image buffer; then the driver is
    // left with no buffer named, so it does not go on using a block that belongs to this call.
    screen.driver.close_box(message_box_geometry(g));
    screen.driver.set_image_buffer(nullptr);
    return answer;
}

// One item has its own wording; other counts put the number in front, as in "3 called items are
// left out: the".
LeftOutLines left_out_lines(std::size_t count) {
    if (count == 1) return {"A called item is left out: the viewable", "item it names is missing."};
    return {std::to_string(count) + " called items are left out: the",
            "viewable items they name are missing."};
}

void left_out_message(ScreenLayer& screen, std::size_t count) {
    const LeftOutLines lines = left_out_lines(count);
    message_box(screen, no_caller_buffer, {lines.first, lines.second, press_escape});
}

void program_not_run_message(ScreenLayer& screen, const ProgramOutcome& outcome) {
    // run_program_command() leaves the program name empty when the command is empty or its first
    // word is. The fixed words take 15 characters, so a name of 28 still keeps its full stop and a
    // longer one is cut.
    const std::string first = outcome.program.empty()
                                  ? std::string("Unable to run the program.")
                                  : fitted("Unable to run " + outcome.program + ".");
    message_box(screen, no_caller_buffer, {first, program_run_reason(outcome.run), press_escape});
}

void desktop_only_message(ScreenLayer& screen) {
    message_box(
        screen, no_caller_buffer,
        {"This program runs only on the desktop:", "it is not run in the browser.", press_escape});
}

// The first two strings must fit the box, so those with the id or file name are cut; error_line
// goes to a stream and keeps the full name. run_player() asks for a text only when the status is
// not "loaded", so the last text serves an empty hierarchy.
UnplayableText unplayable_text(ApplicationLoad status, const std::string& id) {
    const std::string file = id + ".kvh";
    switch (status) {
        case ApplicationLoad::no_hierarchy_file:
            return {fitted("There is no application " + id + " here:"),
                    fitted("its hierarchy file " + file + " is missing."),
                    "no hierarchy file " + file + " in this folder"};
        case ApplicationLoad::unreadable_hierarchy:
            return {"Unable to read hierarchy file", "information.",
                    "cannot read the hierarchy file " + file};
        case ApplicationLoad::empty_hierarchy:
        case ApplicationLoad::loaded:
            break;
    }
    return {fitted("The application " + id + " has no hierarchy:"),
            "define one in the designer first.", "the hierarchy file " + file + " holds no nodes"};
}

void unplayable_message(ScreenLayer& screen, const UnplayableText& text) {
    message_box(screen, no_caller_buffer, {text.first, text.second, press_escape});
}

}  // namespace vod
