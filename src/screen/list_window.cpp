/*
 * Runs a titled window as a loop of single waits, each with the focus on either the list or the "
 * Escape " bar. When the list has the focus, wait_for_command calls back into `run_list`, so the
 * list is built again on each return to it. The names list hands the driver its items, count,
 * scroll bar and geometry before running it.
 */
#include "screen/list_window.hpp"

#include "driver/keys.hpp"
#include "screen/screen_wait.hpp"

namespace vod {

ListWindowChoice run_list_window(ScreenLayer& screen, const CellCorners& window,
                                 std::string_view title, std::uint8_t escape_code,
                                 const ListRun& run_list) {
    Driver& driver = screen.driver;
    driver.open_window(window);
    driver.window_title(window, title);
    const BarButton escape_button[] = {{" Escape ", escape_code}};
    bool list_mode = true;
    ListWindowChoice choice;
    std::optional<ListResult> listed;
    for (;;) {
        WaitPlan plan;
        plan.bar = escape_button;
        plan.focus_first = true;
        plan.focus = list_mode ? WaitFocus::rest : WaitFocus::bar;
        bool list_failed = false;
        // A build failure comes back as a command with code 0; `list_failed`, captured by
        // reference and tested before the codes, is what ends the loop.
        plan.rest = [&](Driver&) {
            listed = run_list();
            if (!listed) {
                list_failed = true;
                return Command{CommandSource::list, 0};
            }
            Command command{CommandSource::list, listed->code};
            command.list = *listed;
            return command;
        };
        const Command command = wait_for_command(screen, plan);
        if (list_failed) break;
        if (command.code == scan::escape || command.code == escape_code) break;
        if (command.code == scan::tab) {
            list_mode = !list_mode;
            continue;
        }
        // Enter on the focused bar button carries `escape_code` and has already left the loop, so
        // only Enter from the list picks. Other codes wait again.
        if (command.code == scan::enter && command.source == CommandSource::list) {
            choice = ListWindowChoice{true, command.list.entry};
            break;
        }
    }
    driver.close_window(window);
    return choice;
}

ListResult run_names_list(ScreenLayer& screen, std::span<const char> names, int count,
                          const CellCorners& w) {
    Driver& driver = screen.driver;
    const ListStorage storage = driver.list_storage_query();
    driver.list_items(names, storage);
    driver.list_options(names, storage);
    driver.list_count(count);
    screen.vertical_bar(w.top_row + 2, w.right_col - 1, w.bottom_row, 0);
    // For window columns 10 to 50 the list gets columns 11 to 48 and 37 as its last argument; the
    // bar stands in column 49.
    driver.list_geometry(w.top_row + 2, w.left_col + 1, w.bottom_row - 1, w.right_col - 2,
                         w.right_col - w.left_col - 3);
    return driver.run_list();
}

}  // namespace vod
