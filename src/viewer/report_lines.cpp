// Report paging over a window of line records.
//
// The file is never read as a whole: going down reads from the end of the
// last record; going up reads the bytes before the first one in one block
// and takes the display lines from the newline before them on, as reading
// forward would give them (previous_report_lines); End starts from the end
// of the file and goes up a window's worth in the same way. Where lines are
// short, each operation so reads about n x 161 bytes whatever the file's
// size; only a file line of more than that many bytes makes going up read
// back to its start, in blocks.
//
// The start line is reached by skipping lines in blocks (report_scan),
// which gives the offsets the line reader gives without building the
// skipped lines' text.
//
// Records are rotated through `order_` rather than copied, so a scroll by
// one line rewrites one record.

#include "viewer/report_lines.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "viewer/report_scan.hpp"

namespace vod {

// std::fseek and std::ftell take long; on the 64-bit systems the designer
// is built for it holds any file offset. A browser page's files are held in
// its memory, far below what a 32-bit long holds.
#ifndef __EMSCRIPTEN__
static_assert(sizeof(long) >= 8, "file offsets need a 64-bit long");
#endif

namespace {

constexpr std::int64_t offset_max = std::numeric_limits<std::int64_t>::max();

// Lengths and offsets add up without wrapping: a stream may report any
// length (a directory's seek to its end gives the largest offset there is).
std::int64_t add_saturating(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? offset_max : std::numeric_limits<std::int64_t>::min();
    return sum;
}

std::int64_t subtract_saturating(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? offset_max : std::numeric_limits<std::int64_t>::min();
    return difference;
}

// The display lines of bytes[from - base, to - base), the bytes at `base`
// onwards of the file, cut at `to`; appended to `lines`.
void segment_lines(const std::uint8_t* bytes, std::int64_t base, std::int64_t from, std::int64_t to,
                   std::vector<LineRecord>& lines) {
    for (std::int64_t p = from; p < to;) {
        const std::uint8_t* at = bytes + (p - base);
        const DisplayLine d = display_line(at, static_cast<std::size_t>(to - p));
        LineRecord record{};
        display_text(at, d, record.text);
        record.start = p;
        record.end = p + static_cast<std::int64_t>(d.length);
        lines.push_back(record);
        p = record.end;
    }
}

// Reads file[from, to) into `bytes`; false when it is not all there.
bool read_range(ReportFile& file, std::int64_t from, std::int64_t to,
                std::vector<std::uint8_t>& bytes) {
    bytes.resize(static_cast<std::size_t>(to - from));
    if (!file.seek(from)) return false;
    return file.read_block(bytes.data(), bytes.size()) == bytes.size();
}

// Where the file line that holds byte `before - 1` starts: just after the
// last newline before it, or 0. Read backwards in blocks; null when a read
// fails.
std::optional<std::int64_t> line_start_before(ReportFile& file, std::int64_t before) {
    constexpr std::int64_t step = 64 * 1024;
    std::vector<std::uint8_t> bytes;
    std::int64_t to = before - 1;  // the newline that ends its own line does not count
    while (to > 0) {
        const std::int64_t from = std::max<std::int64_t>(to - step, 0);
        if (!read_range(file, from, to, bytes)) return std::nullopt;
        if (const void* nl = memrchr(bytes.data(), '\n', bytes.size()))
            return from + (static_cast<const std::uint8_t*>(nl) - bytes.data()) + 1;
        to = from;
    }
    return 0;
}

}  // namespace

bool ReportFile::seek(std::int64_t position) {
    stdio_behind_ = false;
    if (position < 0 || std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0) {
        faults_.access = true;
        position_known_ = false;
        return false;
    }
    position_ = position;
    position_known_ = true;
    return true;
}

bool ReportFile::seek_end() {
    stdio_behind_ = false;
    position_known_ = false;
    if (std::fseek(file_, 0, SEEK_END) != 0) {
        faults_.access = true;
        return false;
    }
    return true;
}

bool ReportFile::catch_up() {
    if (!stdio_behind_) return true;
    stdio_behind_ = false;
    if (std::fseek(file_, static_cast<long>(position_), SEEK_SET) != 0) {
        faults_.access = true;
        position_known_ = false;
        return false;
    }
    return true;
}

bool ReportFile::seek_back(std::int64_t by) {
    if (!catch_up()) return false;
    if (std::fseek(file_, -static_cast<long>(by), SEEK_CUR) != 0) {
        faults_.access = true;
        position_known_ = false;
        return false;
    }
    position_ -= by;
    return true;
}

std::int64_t ReportFile::tell() {
    if (!catch_up()) return -1;
    const long position = std::ftell(file_);
    if (position < 0) {
        faults_.access = true;
        return -1;
    }
    return position;
}

std::size_t ReportFile::read_block(std::uint8_t* to, std::size_t count) {
    if (stream_ != nullptr && position_known_) {
        // Past stdio: one read of the channel for the whole block.
        std::size_t got = 0;
        const FileResult<void> status = stream_->read_at(position_, std::span(to, count), got);
        position_ += static_cast<std::int64_t>(got);
        stdio_behind_ = true;
        block_at_end_ = status == Failure{FileError::end_of_file};
        last_read_failed_ = !status && status != Failure{FileError::end_of_file};
        if (last_read_failed_) faults_.read = true;
        return got;
    }
    if (!catch_up()) {
        last_read_failed_ = true;
        return 0;
    }
    const std::size_t got = std::fread(to, 1, count, file_);
    position_ += static_cast<std::int64_t>(got);
    last_read_failed_ = got < count && std::ferror(file_) != 0;
    if (last_read_failed_) {
        faults_.read = true;
        std::clearerr(file_);
    }
    return got;
}

int ReportFile::get_byte() {
    if (!catch_up()) return EOF;
    const int c = std::getc(file_);
    if (c != EOF) {
        ++position_;
    } else if (std::ferror(file_) != 0) {
        faults_.read = true;
        // Cleared so that the next operation tries the file afresh rather
        // than failing on an old error.
        std::clearerr(file_);
    }
    return c;
}

bool ReportFile::at_end() const {
    return stdio_behind_ ? block_at_end_ : std::feof(file_) != 0;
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

std::vector<LineRecord> previous_report_lines(ReportFile& file, std::int64_t top_start, int count) {
    std::vector<LineRecord> found;  // the lines before `top`, in order
    std::vector<std::uint8_t> bytes;
    std::int64_t top = top_start;
    while (count > 0 && top > 0) {
        // Most lines are short: one block from a little before the lines
        // wanted holds a newline to start from.
        const std::int64_t from =
            std::max<std::int64_t>(top - (std::int64_t{count} + 1) * report_column_limit, 0);
        if (!read_range(file, from, top, bytes)) break;  // the file ends before `top`
        // A display line starts after every newline (the one that ends the
        // last line does not count), and at the start of the file.
        std::optional<std::int64_t> anchor;
        if (from == 0)
            anchor = 0;
        else if (const void* nl = std::memchr(bytes.data(), '\n', bytes.size() - 1))
            anchor = from + (static_cast<const std::uint8_t*>(nl) - bytes.data()) + 1;
        std::vector<LineRecord> lines;
        if (anchor) {
            segment_lines(bytes.data(), from, *anchor, top, lines);
        } else {
            // A file line longer than the block: its pieces are counted from
            // its start, and only the last ones are read into records.
            anchor = line_start_before(file, top);
            if (!anchor) break;
            const ReportScan all = scan_report_lines(file, *anchor, offset_max, top);
            if (all.failed) break;
            std::int64_t first = *anchor;
            if (all.lines > count) {
                const ReportScan skip = scan_report_lines(file, *anchor, all.lines - count, top);
                if (skip.failed) break;
                first = skip.position;
            }
            if (!read_range(file, first, top, bytes)) break;
            segment_lines(bytes.data(), first, first, top, lines);
        }
        if (static_cast<int>(lines.size()) > count) lines.erase(lines.begin(), lines.end() - count);
        found.insert(found.begin(), lines.begin(), lines.end());
        count -= static_cast<int>(lines.size());
        // Fewer lines than wanted since the newline: those before it come
        // from the newline before that one.
        top = *anchor;
    }
    return found;
}

std::optional<LineRecord> find_previous_report_line(ReportFile& file, std::int64_t top_start) {
    std::vector<LineRecord> lines = previous_report_lines(file, top_start, 1);
    if (lines.empty()) return std::nullopt;
    return lines.back();
}

// --- skipping to the start line ----------------------------------------------

ReportSkip skip_report_lines_by_reading(ReportFile& file, std::int64_t count,
                                        SkipProgress* progress) {
    ReportSkip skip{};
    LineText skipped{};
    for (std::int64_t i = 0; i < count; ++i) {
        // A stream that yields nothing more has nothing more to skip; going
        // on could take up to 2^31 reads.
        if (!read_report_line(file, skipped).got_text) {
            skip.reached_end = true;
            break;
        }
        if (progress != nullptr && i % 4096 == 0) progress->skipping();
    }
    if (file.at_end()) skip.reached_end = true;
    skip.position = file.tell();
    return skip;
}

namespace {

class SkipScanProgress final : public ScanProgress {
public:
    explicit SkipScanProgress(SkipProgress* progress) : progress_(progress) {}
    void scanned(std::int64_t) override {
        if (progress_ != nullptr) progress_->skipping();
    }

private:
    SkipProgress* progress_ = nullptr;
};

}  // namespace

ReportSkip skip_report_lines(ReportFile& file, std::int64_t count, SkipProgress* progress) {
    if (count <= 0) return ReportSkip{0, file.at_end()};
    SkipScanProgress adapter(progress);
    const ReportScan scan = scan_report_lines(file, 0, count, offset_max, &adapter);
    if (scan.failed) {
        // The line reader takes over from the line the blocks got to, with
        // its own way of going on after a read error.
        file.seek(scan.position);
        return skip_report_lines_by_reading(file, count - scan.lines, progress);
    }
    return ReportSkip{scan.position, scan.at_end || scan.hit_end};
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

int ReportPage::rotate_in_at_top(int count) {
    if (lines() == 0 || line(0).start <= 0 || count <= 0) return 0;
    const std::vector<LineRecord> previous =
        previous_report_lines(file_, line(0).start, std::min(count, lines()));
    for (auto it = previous.rbegin(); it != previous.rend(); ++it) {
        std::rotate(order_.rbegin(), order_.rbegin() + 1, order_.rend());
        at(0) = *it;
    }
    return static_cast<int>(previous.size());
}

void ReportPage::fill_as_end() {
    std::int64_t end = file_length_;
    if (file_.seek_end()) {
        const std::int64_t position = file_.tell();
        if (position >= 0) end = position;
    }
    for (LineRecord& record : records_) record = LineRecord{{}, end, end};
    rotate_in_at_top(lines());
}

void ReportPage::initial_fill(std::int32_t start_line, SkipProgress* progress) {
    h_ = 0;
    const std::int64_t skipped = std::max<std::int64_t>(std::int64_t{start_line} - 1, 0);
    const ReportSkip skip = skip_report_lines(file_, skipped, progress);
    bool reached_end = skip.reached_end;
    if (!reached_end) {
        if (skipped > 0) file_.seek(skip.position);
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
    const std::int64_t shown = subtract_saturating(line(lines() - 1).end, line(0).start);
    vertical_range_ = add_saturating(subtract_saturating(file_length_, shown),
                                     (reached_end || file_.at_end()) ? 1 : 0);
}

ScrollResult ReportPage::line_down() {
    if (!rotate_in_at_bottom()) return {};
    const LineRecord& added = line(lines() - 1);
    return {ScreenUpdate::line_in_at_bottom, {BarMove::forward, added.end - added.start}, {}};
}

ScrollResult ReportPage::line_up() {
    if (rotate_in_at_top(1) == 0) return {};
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
            {BarMove::forward,
             add_saturating(subtract_saturating(line(lines() - 1).end, first_end), 1)},
            {}};
}

ScrollResult ReportPage::page_up() {
    if (lines() == 0) return {};
    const std::int64_t first_end = line(lines() - 1).end;
    rotate_in_at_top(lines() - 3);
    return {ScreenUpdate::redraw_printable,
            {BarMove::back, subtract_saturating(first_end, line(lines() - 1).end)},
            {}};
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
