/*
 * Runs the utilities window, whose single entry prints the hierarchy through two child programs
 * started one after the other. The menu loop receives keys and buttons alike as one command code
 * and acts on it until an escape code ends it. The print run closes the application streams before
 * the first child and reopens them afterwards, whether or not the children started.
 */
#include "generation/utilities.hpp"

#include "context/print_listing_name.hpp"
#include "driver/keys.hpp"
#include "generation/generation.hpp"
#include "os/directory.hpp"
#include "os/program_search.hpp"
#include "screen/button_codes.hpp"
#include "screen/dialogs.hpp"
#include "screen/screen_wait.hpp"

namespace vod {
namespace {

constexpr std::uint8_t code_escape_key = scan::escape;
constexpr std::uint8_t code_tab = scan::tab;
constexpr std::uint8_t code_escape = button_code::escape_button;
// Shares one switch with the key and button codes above, so its value must differ from theirs.
constexpr std::uint8_t code_print = 0x9F;

// The right edge follows the screen width by integer division: 80 columns give 80 / 3 + 3 = 29.
CellCorners utilities_corners(const Geometry& g) {
    return CellCorners{1, 4, g.middle_row(), g.C / 3 + 3};
}

void open_utilities_window(Driver& d, const CellCorners& corners) {
    d.open_window(corners);
    d.window_title(corners, " Utilities Menu ");
}

// Reports a program that could not be started; true when it did start.
bool started(Designer& designer, StartFailure failure, int message_kind) {
    switch (failure) {
        case StartFailure::none:
            return true;
        case StartFailure::not_found:
        case StartFailure::not_executable:
            missing_program_message(designer, message_kind);
            break;
        case StartFailure::no_memory:
            out_of_memory_dialog(designer.screen, no_caller_buffer);
            break;
        case StartFailure::other:
            break;
    }
    return false;
}

}  // namespace

void utilities_menu(Designer& designer) {
    ScreenLayer& screen = designer.screen;
    Driver& d = designer.driver;
    const Geometry& g = screen.geometry;
    const CellCorners corners = utilities_corners(g);
    static constexpr BarButton escape_bar[] = {{" Escape ", code_escape}};
    // The single entry as a bar of its own: one button of width 21.
    const ButtonBar entry_bar{4, 6, 1, 0, 2, 23};

    open_utilities_window(d, corners);
    static constexpr std::uint8_t print_codes[] = {code_print};
    // Kept outside the loop because the plan is rebuilt on each pass, while the panel goes on
    // pointing to this state.
    BarFocus entry_focus{BarMemory::choices_on_the_bar};
    const ButtonPanel entry_panel{entry_bar, print_codes, &entry_focus};
    bool entry_focused = true;
    for (bool done = false; !done;) {
        WaitPlan plan;
        plan.bar = escape_bar;
        plan.focus_first = true;
        plan.register_areas = [&d](ScreenLayer& s) {
            d.draw_button(4, 6, "Print Hierarchy Info.", 21);
            // Column and row swap places against draw_button. With the 23 and 2 of entry_bar, 6 +
            // 23 = 29 and 4 + 2 = 6, so the button, its area and the bar must change together.
            s.set_area_cells(6, 4, 29, 6, code_print, true);
        };
        plan.own_area_codes = print_codes;
        plan.focus = entry_focused ? WaitFocus::panel : WaitFocus::bar;
        plan.panel = &entry_panel;
        const int command = wait_for_command(screen, plan).code;

        switch (command) {
            case code_escape_key:
            case code_escape:
                done = true;
                break;
            case code_tab:
                entry_focused = !entry_focused;
                break;
            case code_print:
                // The window is down while the print run shows its own boxes, and is opened again
                // with the same corners.
                d.close_window(corners);
                print_hierarchy_information(designer);
                open_utilities_window(d, corners);
                break;
            default:
                break;
        }
    }
    d.close_window(corners);
}

void print_hierarchy_information(Designer& designer) {
    // Tested before the streams are closed, so this early return leaves them as they were.
    if (!designer.hierarchy_present) {
        hierarchy_first_message(designer);
        return;
    }
    designer.close_application_streams();
    // A designer file without an extension means print programs without one.
    const std::string extension = designer.program.extension.empty() ? "" : ".exe";
    const std::string& id = designer.application_id;

    const std::string ordtable = sibling_program_path(designer, "ordtable", extension);
    bool listed = false;
    // The second program runs only if the first one started. A true result tells of the start
    // alone, hence the check below that the listing file exists.
    if (started(designer, run_child(ordtable, {ordtable, id}), 1)) {
        const std::string dumplist = sibling_program_path(designer, "dumplist", extension);
        listed = started(designer, run_child(dumplist, {dumplist, "/SPAWNED", id}), 2);
    }
    // Must stay outside the branches above: a failed start also arrives here with the streams
    // closed.
    reopen_application_files(designer);
    // With no printer to hand it to, the listing stays in the folder: the
    // user is told where, rather than left to wonder what was printed.
    const std::string listing = listing_text_name(id);
    if (listed && !find_program("lp") && file_exists_any_case(listing)) {
        const std::string where = "listing is in " + listing + ".";
        message_box(designer.screen, no_caller_buffer,
                    {"No printer was found: the hierarchy", where, "(Press ESCAPE to continue.)"});
    }
}

}  // namespace vod
