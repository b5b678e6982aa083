// Report paging over a window of line records.
//
// The file is never read as a whole: going down reads from the end of the
// last record, going up reads a little before the start of the first one
// until a read ends exactly there (find_previous_report_line), End starts
// from the end of the file and goes up a window's worth. Each operation
// therefore reads at most about n x 161 bytes whatever the file's size.
//
// Records are rotated through `order_` rather than copied, so a scroll by
// one line rewrites one record.

#include "viewer/report_lines.hpp"

#include <algorithm>
#include <cstring>

namespace vod {

// std::fseek and std::ftell take long; on the 64-bit systems the designer
// is built for it holds any file offset.
static_assert(sizeof(long) >= 8, "file offsets need a 64-bit long");

bool ReportFile::seek(std::int64_t position) {
    if (position < 0 || std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0) {
        faults_.access = true;
        return false;
    }
    return true;
}

bool ReportFile::seek_end() {
    if (std::fseek(file_, 0, SEEK_END) != 0) {
        faults_.access = true;
        return false;
    }
    return true;
}

bool ReportFile::seek_back(std::int64_t by) {
    if (std::fseek(file_, -static_cast<long>(by), SEEK_CUR) != 0) {
        faults_.access = true;
        return false;
    }
    return true;
}

std::int64_t ReportFile::tell() {
    const long position = std::ftell(file_);
    if (position < 0) {
        faults_.access = true;
        return -1;
    }
    return position;
}

int ReportFile::get_byte() {
    const int c = std::getc(file_);
    if (c == EOF && std::ferror(file_) != 0) {
        faults_.read = true;
        // Cleared so that the next operation tries the file afresh rather
        // than failing on an old error.
        std::clearerr(file_);
    }
    return c;
}

bool ReportFile::at_end() const {
    return std::feof(file_) != 0;
}

std::int64_t ReportFile::measure_length() {
    std::int64_t length = -1;
    if (seek_end()) length = tell();
    seek(0);
    return length;
}

ReportFaults ReportFile::take_faults() {
    const ReportFaults taken = faults_;
    faults_ = {};
    return taken;
}

int LineRecord::length() const {
    return static_cast<int>(strnlen(text.data(), text.size()));
}

LineRead read_report_line(ReportFile& file, LineText& text) {
    int count = 0;
    bool newline = false;
    while (count < report_line_limit) {
        const int c = file.get_byte();
        if (c == EOF) break;
        text[static_cast<std::size_t>(count++)] = static_cast<char>(c);
        if (c == '\n') {
            newline = true;
            break;
        }
    }
    text[static_cast<std::size_t>(count)] = '\0';
    if (count == 0) return LineRead{};

    LineRead result{true, newline};
    int length = static_cast<int>(strnlen(text.data(), static_cast<std::size_t>(count)));
    if (void* found = std::memchr(text.data(), 0x0C, static_cast<std::size_t>(length))) {
        const int at = static_cast<int>(static_cast<char*>(found) - text.data());
        text[static_cast<std::size_t>(at)] = '\n';
        text[static_cast<std::size_t>(at) + 1] = '\0';
        // Every byte read after the form feed is given back, so that none
        // is lost to the display: they start the next line.
        const int cut = count - at - 1;
        if (cut > 0) file.seek_back(cut);
        length = at + 1;
        result.ended_line = true;
    }
    std::replace(text.begin(), text.begin() + length, '\t', ' ');
    return result;
}

std::optional<LineRecord> find_previous_report_line(ReportFile& file, std::int64_t top_start) {
    if (top_start <= 0) return std::nullopt;
    file.seek(top_start - std::min<std::int64_t>(top_start, report_column_limit));
    std::int64_t position = file.tell();
    if (position < 0) return std::nullopt;
    // Whether `position` is known to start a file line (not the middle of
    // one split at 160 bytes). The first read starts 161 bytes back, which
    // is a line start only at offset 0.
    bool at_line_start = position == 0;
    LineRecord found{};
    // Every pass moves forward, so the search ends within 162 reads.
    for (;;) {
        const LineRead read = read_report_line(file, found.text);
        if (!read.got_text) return std::nullopt;
        const std::int64_t after = file.tell();
        if (after < 0) return std::nullopt;
        if (after == top_start) {
            found.start = position;
            found.end = top_start;
            return found;
        }
        if (after > top_start) break;
        if (after <= position) return std::nullopt;
        at_line_start = read.ended_line;
        position = after;
    }

    // The read from `position` stepped over the top line's start: that start
    // splits a file line longer than 160 bytes, and reading on would never
    // meet it. The search stops here. Our choice for the previous line: when
    // `position` follows a line end it starts there; otherwise (it is itself
    // the end of a 160-byte piece) the 160 bytes before the top line, which
    // hold no line end, so that going up a split line moves a full piece at
    // a time.
    const std::int64_t start =
        at_line_start ? position : std::max<std::int64_t>(top_start - report_line_limit, 0);
    if (start != position) {
        file.seek(start);
        read_report_line(file, found.text);
    }
    const auto keep = static_cast<std::size_t>(top_start - start);
    if (keep < found.text.size()) found.text[keep] = '\0';
    found.start = start;
    found.end = top_start;
    return found;
}

// --- the page ----------------------------------------------------------------

ReportPage::ReportPage(ReportFile& file, std::int64_t file_length, int lines, int width)
    : file_(file),
      file_length_(std::max<std::int64_t>(file_length, 0)),
      width_(width),
      records_(static_cast<std::size_t>(std::max(lines, 0))),
      order_(static_cast<std::size_t>(std::max(lines, 0))) {
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint16_t>(i);
}

void ReportPage::fill_from_position() {
    std::int64_t previous_end = std::max<std::int64_t>(file_.tell(), 0);
    for (int i = 0; i < lines(); ++i) {
        LineRecord& record = at(i);
        // A failed position query keeps the records consecutive.
        const std::int64_t start = file_.tell();
        record.start = start < 0 ? previous_end : start;
        read_report_line(file_, record.text);
        const std::int64_t end = file_.tell();
        record.end = end < 0 ? record.start : end;
        previous_end = record.end;
    }
}

bool ReportPage::rotate_in_at_bottom() {
    if (lines() == 0) return false;
    const std::int64_t from = line(lines() - 1).end;
    file_.seek(from);
    LineText text{};
    if (!read_report_line(file_, text).got_text) return false;
    const std::int64_t end = file_.tell();
    std::rotate(order_.begin(), order_.begin() + 1, order_.end());
    LineRecord& record = at(lines() - 1);
    record.text = text;
    record.start = from;
    record.end = end < 0 ? from : end;
    return true;
}

bool ReportPage::rotate_in_at_top() {
    if (lines() == 0 || line(0).start <= 0) return false;
    std::optional<LineRecord> previous = find_previous_report_line(file_, line(0).start);
    if (!previous) return false;
    std::rotate(order_.rbegin(), order_.rbegin() + 1, order_.rend());
    at(0) = *previous;
    return true;
}

void ReportPage::fill_as_end() {
    std::int64_t end = file_length_;
    if (file_.seek_end()) {
        const std::int64_t position = file_.tell();
        if (position >= 0) end = position;
    }
    for (LineRecord& record : records_) record = LineRecord{{}, end, end};
    for (int i = 0; i < lines() && line(0).start > 0; ++i)
        if (!rotate_in_at_top()) break;
}

void ReportPage::initial_fill(std::int32_t start_line) {
    h_ = 0;
    bool reached_end = false;
    LineText skipped{};
    for (std::int32_t i = 1; i < start_line; ++i) {
        // A stream that yields nothing more has nothing more to skip; going
        // on could take up to 2^31 reads.
        if (!read_report_line(file_, skipped).got_text) {
            reached_end = true;
            break;
        }
    }
    if (file_.at_end()) reached_end = true;
    if (!reached_end) {
        fill_from_position();
        // The skip can end exactly at the end of a file whose last line has
        // its newline; the start line is then beyond the end all the same.
        if (start_line > 1 && lines() > 0 && line(0).start == line(0).end) reached_end = true;
    }
    if (reached_end) fill_as_end();
    if (lines() == 0) {
        vertical_range_ = file_length_;
        return;
    }
    vertical_range_ = file_length_ - (line(lines() - 1).end - line(0).start) +
                      ((reached_end || file_.at_end()) ? 1 : 0);
}

ScrollResult ReportPage::line_down() {
    if (!rotate_in_at_bottom()) return {};
    const LineRecord& added = line(lines() - 1);
    return {ScreenUpdate::line_in_at_bottom, {BarMove::forward, added.end - added.start}, {}};
}

ScrollResult ReportPage::line_up() {
    if (!rotate_in_at_top()) return {};
    const LineRecord& added = line(0);
    return {ScreenUpdate::line_in_at_top, {BarMove::back, added.end - added.start}, {}};
}

ScrollResult ReportPage::column_right() {
    if (h_ + width_ >= report_column_limit) return {};
    ++h_;
    return {ScreenUpdate::shift_left, {}, {BarMove::forward, 1}};
}

ScrollResult ReportPage::column_left() {
    if (h_ <= 0) return {};
    --h_;
    return {ScreenUpdate::shift_right, {}, {BarMove::back, 1}};
}

ScrollResult ReportPage::page_down() {
    if (lines() == 0) return {};
    const std::int64_t first_end = line(lines() - 1).end;
    for (int i = 0; i < lines() - 3; ++i)
        if (!rotate_in_at_bottom()) break;
    // A page holds at most (n - 3) x 160 bytes, well within the bar's
    // 16-bit step.
    return {ScreenUpdate::redraw_printable,
            {BarMove::forward, line(lines() - 1).end - first_end + 1},
            {}};
}

ScrollResult ReportPage::page_up() {
    if (lines() == 0) return {};
    const std::int64_t first_end = line(lines() - 1).end;
    for (int i = 0; i < lines() - 3 && line(0).start != 0; ++i)
        if (!rotate_in_at_top()) break;
    return {ScreenUpdate::redraw_printable, {BarMove::back, first_end - line(lines() - 1).end}, {}};
}

ScrollResult ReportPage::half_page_right() {
    if (h_ + width_ >= report_column_limit) return {};
    const int before = h_;
    h_ += width_ / 2;
    if (h_ + width_ >= report_column_limit) h_ = report_column_limit - width_;
    return {ScreenUpdate::redraw_printable, {}, {BarMove::forward, h_ - before}};
}

ScrollResult ReportPage::half_page_left() {
    if (h_ <= 0) return {};
    const int before = h_;
    h_ = std::max(h_ - width_ / 2, 0);
    return {ScreenUpdate::redraw_printable, {}, {BarMove::back, before - h_}};
}

ScrollResult ReportPage::home() {
    file_.seek(0);
    fill_from_position();
    h_ = 0;
    return {ScreenUpdate::redraw_all, {BarMove::position, 1}, {BarMove::position, 1}};
}

ScrollResult ReportPage::end() {
    fill_as_end();
    h_ = 0;
    return {ScreenUpdate::redraw_all, {BarMove::position, vertical_range_}, {BarMove::position, 1}};
}

// --- what is written -------------------------------------------------------

std::string_view visible_part(const LineRecord& line, int h, int w) {
    const int length = line.length();
    if (h > length || h < 0) return {};
    const int count = std::min(std::max(w - 1, 0), length - h);
    return std::string_view(line.text.data() + h, static_cast<std::size_t>(count));
}

bool passes_printable_test(const LineRecord& line, int h) {
    return h >= 0 && h < line.length() && is_printable(line.text[static_cast<std::size_t>(h)]);
}

std::optional<char> entering_at_right(const LineRecord& line, int h, int w) {
    // The character now in the last shown column, at index h + w - 2; it
    // exists when the line is longer than that index.
    const int index = h + w - 2;
    if (index < 0 || index >= line.length()) return std::nullopt;
    const char c = line.text[static_cast<std::size_t>(index)];
    if (!is_printable(c)) return std::nullopt;
    return c;
}

std::optional<char> entering_at_left(const LineRecord& line, int h) {
    if (!passes_printable_test(line, h)) return std::nullopt;
    return line.text[static_cast<std::size_t>(h)];
}

}  // namespace vod
