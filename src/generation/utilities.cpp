#include "generation/utilities.hpp"

#include "driver/keys.hpp"
#include "generation/generation.hpp"
#include "screen/button_codes.hpp"
#include "screen/dialogs.hpp"

namespace vod {
namespace {

constexpr std::uint8_t code_escape_key = scan::escape;
constexpr std::uint8_t code_tab = scan::tab;
constexpr std::uint8_t code_escape = button_code::escape_button;
constexpr std::uint8_t code_print = 0x9F;

CellCorners utilities_corners(const Geometry& g) {
    return CellCorners{1, 4, g.R / 2, g.C / 3 + 3};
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
    bool entry_focused = true;
    int last_index = 0;
    for (bool done = false; !done;) {
        screen.draw_bar(escape_bar);
        d.draw_button(4, 6, "Print Hierarchy Info.", 21);
        screen.set_area_cells(6, 4, 29, 6, code_print, true);
        d.pointer_on();
        int command = 0;
        if (entry_focused) {
            const int index = d.run_bar_selection(entry_bar, last_index);
            const Event event = d.read_event();
            if (event.kind == 1 || event.kind == 3) {
                command = event.code;
            } else {
                last_index = index;
                if (index == 1) command = code_print;
            }
        } else {
            d.wait_on_button_bar(screen.bar_geometry(1));
            const Event event = d.read_event();
            command = (event.kind == 1 || event.kind == 3) ? event.code : code_escape_key;
        }
        d.pointer_off();
        screen.clear_button_bar();
        screen.remove_areas({code_escape, code_print});

        switch (command) {
            case code_escape_key:
            case code_escape:
                done = true;
                break;
            case code_tab:
                entry_focused = !entry_focused;
                break;
            case code_print:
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
    if (!designer.hierarchy_present) {
        hierarchy_first_message(designer);
        return;
    }
    designer.close_application_streams();
    // A designer file without an extension means print programs without one.
    const std::string extension = designer.program.extension.empty() ? "" : ".exe";
    const std::string& id = designer.application_id;

    const std::string ordtable = sibling_program_path(designer, "ordtable", extension);
    if (started(designer, run_child(ordtable, {ordtable, id}), 1)) {
        const std::string dumplist = sibling_program_path(designer, "dumplist", extension);
        started(designer, run_child(dumplist, {dumplist, "/SPAWNED", id}), 2);
    }
    reopen_application_files(designer);
}

}  // namespace vod
