#include "shell/main_menu.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "context/application_change.hpp"
#include "context/hierarchy_file.hpp"
#include "context/item_file.hpp"
#include "driver/font.hpp"
#include "driver/keys.hpp"
#include "generation/generation.hpp"
#include "generation/utilities.hpp"
#include "hierarchy/hierarchy_editor.hpp"
#include "items/add_editor.hpp"
#include "items/browse_screen.hpp"
#include "os/directory.hpp"
#include "screen/button_codes.hpp"
#include "screen/dialogs.hpp"
#include "screen/screen_wait.hpp"
#include "shell/application_names.hpp"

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
// Opens the three files; the kind of the first that cannot be opened, with
// those opened before it closed again.
std::optional<ReopenKind> open_application_files(Designer& d) {
    const auto files = d.application_files();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].stream.open(files[i].name, "a+b")) {
            // Nothing was written to the ones opened before: their closes
            // have nothing to lose.
            for (std::size_t j = 0; j < i; ++j) (void)files[j].stream.close();
            return static_cast<ReopenKind>(i);
        }
    }
    return std::nullopt;
}

// The box of an application another program is writing.
void application_in_use_box(ScreenLayer& screen, LockHolder holder) {
    if (holder == LockHolder::kvtool)
        message_box(screen, no_caller_buffer,
                    {"This application is being changed by", "kvtool.",
                     "Press ESCAPE to reenter the application ID."});
    else
        message_box(screen, no_caller_buffer,
                    {"This application is open in another", "designer.",
                     "Press ESCAPE to reenter the application ID."});
}

// Takes the application's lock and settles what a killed writer left, so
// that the designer works on a pair; false, the reason shown and no lock
// kept, when the application cannot be opened for writing.
bool take_application(Designer& d) {
    const LockOutcome lock = d.application_lock.take("", d.application_id, LockHolder::designer);
    switch (lock.status) {
        case LockStatus::held:
            break;
        case LockStatus::in_use:
            application_in_use_box(d.screen, lock.holder);
            return false;
        case LockStatus::cannot_lock:
            reopen_failure_dialog(d.screen, ReopenKind::application);
            return false;
    }
    // A change a killed run left half made (kvtool's) is settled, and the
    // new versions killed writers left behind go, before the files are
    // opened.
    switch (settle_application("", d.application_id).outcome) {
        case SettleOutcome::nothing:
        case SettleOutcome::completed:
        case SettleOutcome::damaged:
            return true;
        case SettleOutcome::busy:
            // A program that takes no lock is making a change.
            d.application_lock.release();
            application_in_use_box(d.screen, LockHolder::unknown);
            return false;
        case SettleOutcome::failed:
            d.application_lock.release();
            reopen_failure_dialog(d.screen, ReopenKind::application);
            return false;
    }
    return false;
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
            edit_item_hierarchy(d);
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
    return CellCorners{1, 4, std::max(g.middle_row(), 17), g.C / 3 + 3};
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
    // One writer per application: the lock is taken before any file is
    // opened and held until the designer leaves the application.
    if (!take_application(d)) return;
    const ApplicationFileNames names = application_file_names(
        d.application_id, [](const std::string& name) { return find_file_any_case(name); });
    d.item_file_name = names.items;
    d.hierarchy_file_name = names.hierarchy;
    d.application_file_name = names.application;
    if (const std::optional<ReopenKind> failed = open_application_files(d)) {
        // Given back at once: the box may stay up a long while.
        d.application_lock.release();
        reopen_failure_dialog(screen, *failed);
        return;
    }

    // A file that cannot be read (its dialog shown) counts as one without
    // live records, as it always has.
    d.items_present = any_live_item(d).value_or(false);
    d.hierarchy_present = any_live_node(d).value_or(false);
    // The window tells which application is open, as long as it is.
    driver.set_display_title("vod \u2013 " + title_text(d.application_id));

    open_menu_window(d);
    static constexpr BarButton escape_button[] = {{" Escape ", code_escape}};
    static constexpr std::array<std::uint8_t, 4> menu_codes{code_items, code_hierarchy,
                                                            code_generate, code_utilities};
    BarFocus menu_focus;
    const ButtonPanel menu{ButtonBar{4, 6, 1, 4, 2, 22}, menu_codes, &menu_focus};
    bool menu_mode = true;
    for (;;) {
        WaitPlan plan;
        plan.bar = escape_button;
        plan.focus_first = true;
        plan.register_areas = [&driver](ScreenLayer& s) {
            for (const MenuButton& b : menu_buttons) {
                driver.draw_button(b.row, 6, b.caption, 20);
                s.set_area_cells(6, b.row, 28, b.row + 2, b.code, true);
            }
        };
        plan.own_area_codes = menu_codes;
        plan.focus = menu_mode ? WaitFocus::panel : WaitFocus::bar;
        plan.panel = &menu;
        const int code = wait_for_command(screen, plan).code;

        if (code == scan::escape || code == code_escape) break;
        if (code == scan::tab) {
            menu_mode = !menu_mode;
            continue;
        }
        if (std::find(menu_codes.begin(), menu_codes.end(), code) != menu_codes.end()) {
            driver.close_window(main_menu_corners(g));
            run_work_area(d, static_cast<std::uint8_t>(code));
            open_menu_window(d);
        }
    }
    driver.close_window(main_menu_corners(g));
    driver.set_display_title("vod");
    if (d.close_application_streams() != 3) reopen_failure_dialog(screen, ReopenKind::close);
    d.application_lock.release();
}

}  // namespace vod
