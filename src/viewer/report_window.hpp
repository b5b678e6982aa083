#pragma once
// The report window on the screen: its geometry in both modes, and the
// drawing of the line records and of what a scroll operation asks for
// (ScrollResult), through the driver's text, scroll and scroll-bar calls.
// A line is copied into the caller's display buffer (w bytes) before it is
// written.

#include <cstdint>

#include "driver/driver.hpp"
#include "os/memory.hpp"
#include "screen/screen_layer.hpp"
#include "viewer/report_lines.hpp"

namespace vod {

struct ReportWindowGeometry {
    int bottom_row = 0;  // B: the frame's bottom row, where the horizontal bar stands
    int cols = 0;        // C
    int lines = 0;       // n: text rows 2..B - 1
    int width = 0;       // w: text columns 1..C - 3, w - 1 characters shown

    CellCorners frame() const { return {0, 0, bottom_row, cols - 1}; }
    CellCorners text_area() const { return {2, 1, bottom_row - 1, cols - 3}; }
};

// Plain viewing: B = R - 4. Hotspot marking: B = floor(R x 0.8), the room
// below being the marking's.
ReportWindowGeometry report_window_geometry(const Geometry& geometry, bool marking);

// Writes line i of the page at its row, from the page's h; with
// `printable_test` only when the character at h is printable.
void write_report_line(Driver& driver, Block& display_buffer, const ReportWindowGeometry& window,
                       const ReportPage& page, int i, bool printable_test);

// Clears the text area and writes every line.
void redraw_report(Driver& driver, Block& display_buffer, const ReportWindowGeometry& window,
                   const ReportPage& page, bool printable_test);

// Creates both scroll bars for a freshly filled page.
void create_report_bars(Driver& driver, const ReportWindowGeometry& window, const ReportPage& page);

// Carries out on the screen what a scroll operation asked for.
void show_scroll(Driver& driver, Block& display_buffer, const ReportWindowGeometry& window,
                 const ReportPage& page, const ScrollResult& result);

}  // namespace vod
