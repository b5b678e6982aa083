/*
 * Draws a report page in its window and keeps the screen in step with the page as it scrolls. The
 * geometry comes first, since the drawing takes its rows and columns from it; a full redraw and
 * the creation of the bars follow, and then one show_scroll for each scroll operation. Window,
 * page and display buffer are passed in by the caller, and no state is kept here between calls.
 */
#include "viewer/report_window.hpp"

#include <algorithm>
#include <limits>

namespace vod {
namespace {

// The bars count in 32 bits; a report beyond 2 GB pins them at the end
// rather than wrapping.
std::int32_t bar_value(std::int64_t value) {
    // The clamp works on the 64-bit value, before the cast narrows it: 3,000,000,000 becomes
    // 2,147,483,647 instead of a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

int row_of(int i) {
    return 2 + i;
}

void write_through_buffer(Driver& driver, Block& buffer, int row, int col, std::string_view text) {
    // An empty buffer must be turned away first, because size() - 1 would wrap round to a huge
    // count. Otherwise the text is cut to leave one byte for the closing zero.
    if (buffer.size() == 0) return;
    const std::size_t count = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), count, buffer.data());
    buffer.data()[count] = 0;
    driver.write_text(row, col,
                      std::string_view(reinterpret_cast<const char*>(buffer.data()), count));
}

// For back and forward the amount is a distance, for position it is a place on the bar.
void move_bar(Driver& driver, bool vertical, const BarUpdate& update) {
    const std::int32_t amount = bar_value(update.amount);
    switch (update.move) {
        case BarMove::none:
            return;
        case BarMove::back:
            vertical ? driver.vertical_bar_back(amount) : driver.horizontal_bar_back(amount);
            return;
        case BarMove::forward:
            vertical ? driver.vertical_bar_forward(amount) : driver.horizontal_bar_forward(amount);
            return;
        case BarMove::position:
            vertical ? driver.vertical_bar_position(amount)
                     : driver.horizontal_bar_position(amount);
            return;
    }
}

}  // namespace

// With R = 43, plain viewing gives bottom row 39 and 37 lines; marking gives 34.4, cut to 34, and
// 32 lines. A very low screen gives 0 lines, never a negative count.
ReportWindowGeometry report_window_geometry(const Geometry& geometry, bool marking) {
    ReportWindowGeometry window{};
    window.bottom_row = marking ? static_cast<int>(geometry.R * 0.8) : geometry.R - 4;
    window.cols = geometry.C;
    window.lines = std::max(window.bottom_row - 2, 0);
    window.width = geometry.C - 3;
    return window;
}

// Nothing is blanked here: a line that ends before h, or fails the test, leaves its row as it was.
// Callers must therefore have cleared or scrolled the row beforehand.
void write_report_line(Driver& driver, Block& display_buffer, const ReportWindowGeometry& window,
                       const ReportPage& page, int i, bool printable_test) {
    const LineRecord& line = page.line(i);
    if (page.h() > line.length()) return;
    // Carriage returns, the kept newline and other control bytes go to the
    // driver as they are; it draws them as their code page glyphs.
    if (printable_test && !passes_printable_test(line, page.h())) return;
    write_through_buffer(driver, display_buffer, row_of(i), 1,
                         visible_part(line, page.h(), window.width));
}

void redraw_report(Driver& driver, Block& display_buffer, const ReportWindowGeometry& window,
                   const ReportPage& page, bool printable_test) {
    // The clearing covers all the window's lines, not just the page's, so rows below a short page
    // are blanked too.
    driver.clear_area(2, 1, window.width, window.lines);
    for (int i = 0; i < page.lines(); ++i)
        write_report_line(driver, display_buffer, window, page, i, printable_test);
}

void create_report_bars(Driver& driver, const ReportWindowGeometry& window,
                        const ReportPage& page) {
    const int C = window.cols;
    driver.create_vertical_bar(2, C - 2, window.bottom_row - 1, bar_value(page.vertical_range()));
    if (page.lines() > 0) driver.vertical_bar_position(bar_value(page.line(0).start));
    driver.create_horizontal_bar(window.bottom_row, 0, C - 1, 0,
                                 report_column_limit - window.width);
}

// The page must already have been moved when this is called: the lines and characters written are
// read from its new state, while the driver shifts what is still on the screen from the old one.
void show_scroll(Driver& driver, Block& display_buffer, const ReportWindowGeometry& window,
                 const ReportPage& page, const ScrollResult& result) {
    const CellCorners area = window.text_area();
    const int C = window.cols;
    switch (result.screen) {
        case ScreenUpdate::none:
            break;
        case ScreenUpdate::line_in_at_bottom:
            driver.scroll_up(area);
            write_report_line(driver, display_buffer, window, page, page.lines() - 1, false);
            break;
        case ScreenUpdate::line_in_at_top:
            driver.scroll_down(area);
            write_report_line(driver, display_buffer, window, page, 0, false);
            break;
        case ScreenUpdate::shift_left:
            // The area includes column C - 3, which holds no text, so its blank moves into C - 4.
            // Rows whose line has no character entering there need no write.
            driver.shift_left(area);
            for (int i = 0; i < page.lines(); ++i)
                if (const auto c = entering_at_right(page.line(i), page.h(), window.width))
                    driver.write_character(row_of(i), C - 4, static_cast<std::uint8_t>(*c));
            break;
        case ScreenUpdate::shift_right:
            // This area stops one column earlier than the others. With C = 80 the character in
            // column 76 drops off, where the full area would push it into column 77, which has to
            // stay blank.
            driver.shift_right(CellCorners{area.top_row, area.left_col, area.bottom_row, C - 4});
            for (int i = 0; i < page.lines(); ++i)
                if (const auto c = entering_at_left(page.line(i), page.h()))
                    driver.write_character(row_of(i), 1, static_cast<std::uint8_t>(*c));
            break;
        case ScreenUpdate::redraw_printable:
            redraw_report(driver, display_buffer, window, page, true);
            break;
        case ScreenUpdate::redraw_all:
            redraw_report(driver, display_buffer, window, page, false);
            break;
    }
    // The bars are updated whatever the screen case was, so a bar can move while the text stands
    // still.
    move_bar(driver, true, result.vertical);
    move_bar(driver, false, result.horizontal);
}

}  // namespace vod
