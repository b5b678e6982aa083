#include "shell/main_menu.hpp"

#include <algorithm>
#include <array>

#include "context/hierarchy_file.hpp"
#include "context/item_file.hpp"
#include "generation/generation.hpp"
#include "generation/utilities.hpp"
#include "items/add_editor.hpp"
#include "items/browse_screen.hpp"
#include "screen/button_codes.hpp"
#include "screen/dialogs.hpp"

namespace vod {
namespace {

constexpr std::uint8_t code_escape = button_code::escape_button;
constexpr std::uint8_t code_items = 0x86;
constexpr std::uint8_t code_hierarchy = 0x87;
constexpr std::uint8_t code_generate = 0x88;
constexpr std::uint8_t code_utilities = 0x9E;

struct MenuButton {
    int row;
    std::string_view caption;
    std::uint8_t code;
};

constexpr std::array<MenuButton, 4> menu_buttons{{
    {4, " Viewable Item File ", code_items},
    {7, "   Item Hierarchy   ", code_hierarchy},
    {10, "Generate Application", code_generate},
    {13, "     Utilities      ", code_utilities},
}};

void open_menu_window(Designer& d) {
    const CellCorners corners = main_menu_corners(d.screen.geometry);
    d.driver.open_window(corners);
    d.driver.window_title(corners, " Main Menu ");
}

// Opens the three files in "a+b", creating missing ones. On failure shows
// the dialog for that file, closes the ones opened before it and answers
// false.
bool open_application_files(Designer& d) {
    const auto files = d.application_files();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].stream.open(files[i].name, "a+b") != FileStatus::ok) {
            reopen_failure_dialog(d.screen, static_cast<ReopenKind>(i));
            for (std::size_t j = 0; j < i; ++j) files[j].stream.close();
            return false;
        }
    }
    return true;
}

// The work area behind a menu button.
void run_work_area(Designer& d, std::uint8_t code) {
    switch (code) {
        case code_items:
            if (d.items_present)
                browse_items(d, 0);
            else
                add_items(d, true);
            break;
        case code_hierarchy:
            // The hierarchy editor is not part of the designer yet; the
            // menu comes back.
            break;
        case code_generate:
            generate_application(d);
            break;
        case code_utilities:
            utilities_menu(d);
            break;
        default:
            break;
    }
}

}  // namespace

CellCorners main_menu_corners(const Geometry& g) {
    return CellCorners{1, 4, std::max(g.R / 2, 17), g.C / 3 + 3};
}

void main_menu(Designer& d) {
    ScreenLayer& screen = d.screen;
    Driver& driver = d.driver;
    const Geometry& g = screen.geometry;

    if (d.application_id.empty()) {
        message_box(screen, no_caller_buffer,
                    {"Enter an ID for your application.", " ", "(Press ESCAPE to continue.)"});
        return;
    }
    d.item_file_name = d.application_id + ".kvv";
    d.hierarchy_file_name = d.application_id + ".kvh";
    d.application_file_name = d.application_id + ".kvs";
    if (!open_application_files(d)) return;

    d.items_present = any_live_item(d);
    d.hierarchy_present = any_live_node(d);

    open_menu_window(d);
    bool menu_mode = true;
    int last_choice = 0;
    const BarButton escape_button[] = {{" Escape ", code_escape}};
    for (;;) {
        screen.draw_bar(escape_button);
        for (const MenuButton& b : menu_buttons) {
            driver.draw_button(b.row, 6, b.caption, 20);
            screen.set_area_cells(6, b.row, 28, b.row + 2, b.code, true);
        }
        driver.pointer_on();
        int code = 0;
        if (menu_mode) {
            const ButtonBar menu{4, 6, 1, 4, 2, 22};
            last_choice = driver.run_bar_selection(menu, last_choice);
            const Event event = driver.read_event();
            if (event.kind == 1 || event.kind == 3)
                code = event.code;
            else if (last_choice >= 1 && last_choice <= 4)
                code = menu_buttons[last_choice - 1].code;
        } else {
            driver.wait_on_button_bar(screen.bar_geometry(1));
            const Event event = driver.read_event();
            code = (event.kind == 1 || event.kind == 3) ? event.code : 0x01;
        }
        driver.pointer_off();
        screen.clear_button_bar();
        screen.remove_areas(
            {code_escape, code_items, code_hierarchy, code_generate, code_utilities});

        if (code == 0x01 || code == code_escape) break;
        if (code == 0x0F) {
            menu_mode = !menu_mode;
            continue;
        }
        if (code == code_items || code == code_hierarchy || code == code_generate ||
            code == code_utilities) {
            driver.close_window(main_menu_corners(g));
            run_work_area(d, static_cast<std::uint8_t>(code));
            open_menu_window(d);
        }
    }
    driver.close_window(main_menu_corners(g));
    if (d.close_application_streams() != 3) reopen_failure_dialog(screen, ReopenKind::close);
}

}  // namespace vod
