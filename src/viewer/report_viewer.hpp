#pragma once
// The report viewer: shows the item in the current item record as a text
// report in a framed window, starting at the item's report starting line,
// and lets the user scroll it by lines, pages and columns. With hotspot
// marking on, the window is shorter, the report stays still and the window
// serves as the canvas on which the hotspot of the selected slot is drawn.
// Nothing outlives one call: the window, the line records and the file are
// set up and torn down within it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "context/designer.hpp"
#include "driver/keys.hpp"
#include "os/memory.hpp"
#include "viewer/command_loop.hpp"
#include "viewer/report_lines.hpp"

namespace vod {

// When a skip to the report's starting line runs long, "Please wait." is
// shown until the first page is: after `after` by `now`.
struct WaitNoticeTiming {
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
    std::chrono::steady_clock::duration after = std::chrono::milliseconds(500);
};

// Arguments as for view_item: `caller_buffer` is named to the driver again
// after a dialog; `result_flag` and `save_button` matter only with `marking`,
// `play` only without it. `timing` says when the wait notice comes.
void run_report_viewer(Designer& designer, const BlockPtr& caller_buffer, bool marking,
                       std::int16_t* result_flag, bool save_button, ViewerPlay* play = nullptr,
                       const WaitNoticeTiming& timing = WaitNoticeTiming{});

// The report's arrow areas on the ends of the scroll bars (plain viewing).
namespace report_code {
inline constexpr std::uint8_t page_up_area = 0x93;          // top of the vertical bar
inline constexpr std::uint8_t page_down_area = 0x94;        // bottom of the vertical bar
inline constexpr std::uint8_t half_page_left_area = 0x95;   // left of the horizontal bar
inline constexpr std::uint8_t half_page_right_area = 0x96;  // right of the horizontal bar
}  // namespace report_code

// The keys the report puts into the hot-key table for one wait: the cursor
// keys unless the button row has the focus in hotspot marking, the paging
// keys in plain viewing only, Enter only when marking on the report.
std::vector<KeyPair> report_keys(const KeyContext& context);

// Plain viewing: runs the scroll operation a command code chooses (keys and
// arrow areas); any other code does nothing.
ScrollResult run_report_command(ReportPage& page, std::uint8_t code);

}  // namespace vod
