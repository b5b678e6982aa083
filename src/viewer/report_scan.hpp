#pragma once
// Display lines found in blocks of the report rather than read one byte at a
// time: the rule of read_report_line applied to bytes in memory, and a pass
// over many lines that finds where they end without building their text.
// Both give exactly the offsets the line reader gives, line for line.

#include <cstddef>
#include <cstdint>

#include "viewer/report_lines.hpp"

namespace vod {

// One display line as the line reader takes it.
struct DisplayLine {
    std::size_t length = 0;   // bytes of the file it takes (0: none there)
    bool ended_line = false;  // ended by a newline or a form feed
    // Reading it ran into the end of the file (the stream's end-of-file
    // indicator is then set; a form feed's give-back clears it).
    bool hit_end = false;
};

// The display line that starts at bytes[0]. `available` bytes are there:
// at least 160, or all there are up to the end of the file.
DisplayLine display_line(const std::uint8_t* bytes, std::size_t available);

// Its text, as read_report_line makes it: at most 160 bytes, a form feed
// turned into a newline, tabs into blanks.
void display_text(const std::uint8_t* bytes, const DisplayLine& line, LineText& text);

// Told now and then how far a long pass has come.
class ScanProgress {
public:
    virtual ~ScanProgress() = default;
    virtual void scanned(std::int64_t position) = 0;
};

struct ReportScan {
    std::int64_t position = 0;  // just after the last line passed
    std::int64_t lines = 0;     // lines passed
    bool hit_end = false;       // the last line passed ran into the end
    bool at_end = false;        // a line was to start at the end: there was none
    bool failed = false;        // a read failed (noted on the file as a fault)
};

// Passes over up to `count` display lines from `from`, taking the file to end
// at `limit` if it is longer. The file's position is left anywhere.
ReportScan scan_report_lines(ReportFile& file, std::int64_t from, std::int64_t count,
                             std::int64_t limit, ScanProgress* progress = nullptr);

// The same pass as built for every processor of the target, without the
// instructions chosen at the first pass where the processor has them: the
// one a page runs, which the tests hold to the same results.
ReportScan scan_report_lines_baseline(ReportFile& file, std::int64_t from, std::int64_t count,
                                      std::int64_t limit, ScanProgress* progress = nullptr);

}  // namespace vod
