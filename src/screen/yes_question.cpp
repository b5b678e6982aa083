/*
 * Draws a Yes and an Escape button and waits in a loop until a code settles the answer; any code
 * it does not know just leads to another wait. The panel and plan are rebuilt on each turn, so
 * `focused` is the only state that changes between turns.
 */
#include "screen/yes_question.hpp"

#include <array>

#include "driver/keys.hpp"
#include "screen/screen_wait.hpp"

namespace vod {

QuestionAnswer ask_yes_or_escape(ScreenLayer& screen, const YesButton& yes,
                                 std::uint8_t escape_code) {
    Driver& driver = screen.driver;
    const Geometry& g = screen.geometry;
    const int w = screen.button_width;
    struct Place {
        int row = 0;
        int col = 0;
        std::uint8_t code = 0;
    };
    // With R = 25, C = 80 and w = 10 the button starts at row 23, column 68.
    const Place escape{g.R - 2, g.C - w - 2, escape_code};
    const Place yes_place{yes.row, yes.col, yes.code};
    const std::array<std::uint8_t, 2> codes{escape_code, yes.code};
    const Place* focused = &escape;
    for (;;) {
        const std::uint8_t focused_code[] = {focused->code};
        const ButtonPanel panel{ButtonBar{focused->row, focused->col, 1, 1, 2, w + 2},
                                focused_code};
        WaitPlan plan;
        plan.register_areas = [&](ScreenLayer& s) {
            driver.draw_button(escape.row, escape.col, " Escape ", w);
            s.set_area_cells(escape.col, escape.row, g.C, g.R, escape.code, true);
            driver.draw_button(yes.row, yes.col, "  Yes   ", w);
            s.set_area_cells(yes.col, yes.row, yes.right_col, yes.bottom_row, yes.code, true);
        };
        plan.own_area_codes = codes;
        plan.focus = WaitFocus::panel;
        // The plan keeps only a pointer, so `panel` must live until the wait returns.
        plan.panel = &panel;
        const int code = wait_for_command(screen, plan).code;
        if (code == scan::tab) {
            focused = focused == &escape ? &yes_place : &escape;
        } else if (code == scan::escape || code == escape_code) {
            return QuestionAnswer::no;
        } else if (code == yes.code) {
            return QuestionAnswer::yes;
        }
    }
}

}  // namespace vod
