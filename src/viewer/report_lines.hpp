#pragma once
// The report viewer's model, without any drawing: the report file, the line
// records of the window and the scroll operations over them. Only the lines
// on the screen are held; every operation seeks before it reads, so its cost
// depends on the window, never on the size of the report.
//
// A display line is what read_report_line returns: at most 160 bytes, ended
// by a newline (kept), by a form feed (turned into a newline) or by the
// 160-byte limit, in which case the file line goes on in the next display
// line. The records always describe n consecutive display lines of the file,
// or empty lines at its end; each scroll operation says what the screen and
// the two scroll bars have to do, and report_window draws it.

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "os/streams.hpp"

namespace vod {

inline constexpr int report_line_limit = 160;    // bytes in one display line
inline constexpr int report_column_limit = 161;  // h + w stays below this

// Faults met on the file since they were last taken; the viewer shows the
// access and the read file-error dialogs for them after each operation.
struct ReportFaults {
    bool access = false;  // a seek failed or a position query returned -1
    bool read = false;    // a read failed with the stream's error indicator set
    bool any() const { return access || read; }
};

// The report stream, opened "rb" by the caller (and closed by it). Offsets
// are 64-bit: a report may be larger than 2 GB.
//
// Over a Stream, blocks are read through the stream's channel at offsets
// (Stream::read_at), as large as asked and straight into the caller's
// bytes, each read passing the fault plans; the bytes one at a time come
// through the stream's std::FILE*, which is put back at the right place
// before it is used again. Over a bare std::FILE* everything goes through
// stdio.
class ReportFile {
public:
    explicit ReportFile(std::FILE* file) : file_(file) {}
    explicit ReportFile(Stream& stream) : file_(stream.get()), stream_(&stream) {}

    bool seek(std::int64_t position);  // from the start; false on failure
    bool seek_end();
    bool seek_back(std::int64_t by);  // from the current position
    std::int64_t tell();              // -1 on failure
    int get_byte();                   // the next byte, or EOF
    // Reads up to `count` bytes; fewer at the end of the file or when the
    // read fails (a read fault, and read_failed() until the next read).
    std::size_t read_block(std::uint8_t* to, std::size_t count);
    bool read_failed() const { return last_read_failed_; }
    bool at_end() const;  // the stream's end-of-file indicator
    // The length of the file, leaving the position at 0 (-1 on failure).
    std::int64_t measure_length();

    ReportFaults take_faults();

private:
    // Puts stdio where the block reads left the file; false (an access
    // fault) when that seek fails.
    bool catch_up();

    std::FILE* file_ = nullptr;
    Stream* stream_ = nullptr;
    ReportFaults faults_{};
    bool last_read_failed_ = false;
    // Over a Stream: where the next block read starts, when it is known
    // (after a seek from the start, kept up by every read since).
    std::int64_t position_ = 0;
    bool position_known_ = false;
    // Block reads have moved on past stdio's position: stdio is put there
    // before it is used. block_at_end_ is the end-of-file indicator then.
    bool stdio_behind_ = false;
    bool block_at_end_ = false;
};

// One display line: zero-terminated text (at most 160 bytes), its first
// byte's offset and the offset just after it. A NUL byte in the file ends
// the text, as in the record; the offsets still cover every byte.
struct LineRecord {
    std::array<char, report_line_limit + 2> text{};
    std::int64_t start = 0;
    std::int64_t end = 0;

    int length() const;  // up to the terminator
    std::string_view view() const { return {text.data(), static_cast<std::size_t>(length())}; }
};
using LineText = std::array<char, report_line_limit + 2>;

struct LineRead {
    bool got_text = false;    // false at end of file (text empty)
    bool ended_line = false;  // ended by a newline or a form feed
};

// Reads one display line at the file's position: a form feed ends it (it
// becomes a newline and the bytes after it are read again as the next
// line), and every tab becomes one space.
LineRead read_report_line(ReportFile& file, LineText& text);

// The display line that ends where a line starting at `top_start` (> 0)
// begins: the one reading forward from the start of the file gives there,
// so that going up a file line longer than 160 bytes shows the same pieces
// as going down did. Display lines start after every newline, so they are
// found from the newline before top_start on. A top_start that is not
// where a display line starts (reading forward steps over it) gets the
// display line it is in, cut at top_start. Null when nothing can be read
// before `top_start`.
std::optional<LineRecord> find_previous_report_line(ReportFile& file, std::int64_t top_start);

// The display lines (up to `count`) that end where a line starting at
// `top_start` begins, in the file's order, as find_previous_report_line
// finds the one before it.
std::vector<LineRecord> previous_report_lines(ReportFile& file, std::int64_t top_start, int count);

// Where the viewer starts: `count` display lines skipped from the start of
// the file, as reading them with read_report_line would leave it.
struct ReportSkip {
    std::int64_t position = 0;  // where the first line shown starts
    // The skip ran out of lines or into the end of the file: the start line
    // is beyond the end and the last page is shown, as End shows it.
    bool reached_end = false;
};

// Called now and then while lines are skipped.
class SkipProgress {
public:
    virtual ~SkipProgress() = default;
    virtual void skipping() = 0;
};

// Skips by reading the lines one by one (read_report_line), from the
// file's position.
ReportSkip skip_report_lines_by_reading(ReportFile& file, std::int64_t count,
                                        SkipProgress* progress = nullptr);
// Skips the same lines in blocks, from the start of the file, without
// building their text; a read that fails hands the rest to the line reader.
ReportSkip skip_report_lines(ReportFile& file, std::int64_t count,
                             SkipProgress* progress = nullptr);

// Printable characters for the redraw test: 20h..7Eh.
constexpr bool is_printable(char c) {
    return c >= 0x20 && c <= 0x7E;
}

// What a scroll operation asks of the screen.
enum class ScreenUpdate : int {
    none,
    line_in_at_bottom,  // scroll the text up, write the last line
    line_in_at_top,     // scroll the text down, write the first line
    shift_left,         // column right: one new character per line
    shift_right,        // column left: one new character per line
    redraw_printable,   // clear and write the lines that pass the printable test
    redraw_all,         // clear and write every line
};

enum class BarMove : int { none, back, forward, position };
struct BarUpdate {
    BarMove move = BarMove::none;
    std::int64_t amount = 0;
    friend bool operator==(const BarUpdate&, const BarUpdate&) = default;
};

struct ScrollResult {
    ScreenUpdate screen = ScreenUpdate::none;
    BarUpdate vertical{};
    BarUpdate horizontal{};
};

// The n line records of the window over one report, with the horizontal
// offset h (first character shown) and the width w (w - 1 characters are
// shown of each line).
class ReportPage {
public:
    ReportPage(ReportFile& file, std::int64_t file_length, int lines, int width);

    int lines() const { return static_cast<int>(order_.size()); }
    int width() const { return width_; }
    int h() const { return h_; }
    const LineRecord& line(int i) const { return records_[order_[static_cast<std::size_t>(i)]]; }
    // The range of the vertical bar, set by initial_fill.
    std::int64_t vertical_range() const { return vertical_range_; }

    // Fills the window from line `start_line` (1 = the first; 0 and below
    // mean the first too; beyond the end shows the last page, as End does).
    // The bars are then created with vertical_range() and the first start.
    // A long skip tells `progress` now and then.
    void initial_fill(std::int32_t start_line, SkipProgress* progress = nullptr);

    ScrollResult line_down();
    ScrollResult line_up();
    ScrollResult column_right();
    ScrollResult column_left();
    ScrollResult page_down();
    ScrollResult page_up();
    ScrollResult half_page_right();
    ScrollResult half_page_left();
    ScrollResult home();
    ScrollResult end();

private:
    LineRecord& at(int i) { return records_[order_[static_cast<std::size_t>(i)]]; }
    void fill_from_position();
    bool rotate_in_at_bottom();  // false at end of file
    // Up to `count` lines before the first come in at the top; how many did.
    int rotate_in_at_top(int count);
    void fill_as_end();

    ReportFile& file_;
    std::int64_t file_length_ = 0;
    int width_ = 0;
    int h_ = 0;
    std::int64_t vertical_range_ = 0;
    std::vector<LineRecord> records_;
    std::vector<std::uint16_t> order_;  // record index of each text row, top first
};

// The part of a line written at h: at most w - 1 characters from index h,
// or nothing when h is beyond the line.
std::string_view visible_part(const LineRecord& line, int h, int w);
// Whether a full redraw after a page or half-page move writes the line.
bool passes_printable_test(const LineRecord& line, int h);
// The character that enters at the right (column right, h already moved) or
// at the left (column left), if it is to be written.
std::optional<char> entering_at_right(const LineRecord& line, int h, int w);
std::optional<char> entering_at_left(const LineRecord& line, int h);

}  // namespace vod
