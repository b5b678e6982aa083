/*
 * Shows finished report lines in a window on the designer's display and waits for one command. The
 * display has to be prepared and started before anything is drawn; after the wait the window is
 * closed and then the display ended.
 */
#include "vevev/report_screen.hpp"

#include <iostream>

#include "context/designer.hpp"
#include "context/display_session.hpp"
#include "screen/button_codes.hpp"
#include "screen/screen_wait.hpp"

namespace vod {

void show_generation_report(Driver& driver, const std::vector<std::string>& lines) {
    Designer d(driver);
    if (prepare_area_list(d, std::cerr)) return;
    start_designer_display(d);
    const Geometry& g = d.screen.geometry;
    const CellCorners corners{0, 0, g.R - 4, g.C - 1};
    driver.open_window(corners);
    driver.window_title(corners, " Generate Application ");
    const auto width = static_cast<std::size_t>(g.C - 4);
    int row = 2;
    for (const std::string& line : lines) {
        // Lines that do not fit are dropped: with g.R at 25 the window's corner is at 21 and the
        // last row written is 20.
        if (row > g.R - 5) break;
        driver.write_text(row++, 2, line.substr(0, width));
    }
    static constexpr BarButton buttons[] = {{"Continue", button_code::continue_button}};
    WaitPlan plan;
    plan.bar = buttons;
    plan.focus_first = true;
    plan.outside = OutsidePress::closes_box;
    wait_for_command(d.screen, plan);
    driver.close_window(corners);
    end_designer_display(d);
}

}  // namespace vod
