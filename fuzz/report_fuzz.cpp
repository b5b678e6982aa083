// The report line reader and the scroll operations on any bytes: the first
// bytes choose the window (lines, width, start line), the rest is the report
// itself, and the same bytes read backwards pick the operations. After each
// operation the records must still describe consecutive display lines
// inside the file. The skip to the start line in blocks must land where
// reading the lines one by one lands, and going up from every line start
// must give the line reading forward gave before it. All of it is done
// twice, over a bare stdio stream and over the designer's Stream (blocks
// read at offsets past stdio, single bytes through its std::FILE*), and
// both must see the same pages.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "os/streams.hpp"
#include "viewer/report_lines.hpp"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

void check_page(const vod::ReportPage& page, std::int64_t size) {
    check(page.h() >= 0 && page.h() <= std::max(vod::report_column_limit - page.width(), 0));
    for (int i = 0; i < page.lines(); ++i) {
        const vod::LineRecord& line = page.line(i);
        check(line.start >= 0 && line.start <= line.end && line.end <= size);
        check(line.end - line.start <= vod::report_line_limit);
        check(line.length() <= vod::report_line_limit);
        if (i + 1 < page.lines()) check(line.end == page.line(i + 1).start);
        const std::string_view shown = vod::visible_part(line, page.h(), page.width());
        check(shown.size() < static_cast<std::size_t>(std::max(page.width(), 1)));
        (void)vod::entering_at_right(line, page.h(), page.width());
        (void)vod::entering_at_left(line, page.h());
    }
}

// The pages after each operation, as (start, end) pairs.
using Pages = std::vector<std::int64_t>;

Pages exercise(vod::ReportFile& stream, const std::uint8_t* report, std::size_t report_size,
               int lines, int width, std::int32_t start_line) {
    Pages pages;
    const auto note = [&](const vod::ReportPage& page) {
        for (int i = 0; i < page.lines(); ++i) {
            pages.push_back(page.line(i).start);
            pages.push_back(page.line(i).end);
        }
    };
    const std::int64_t length = stream.measure_length();
    check(length == static_cast<std::int64_t>(report_size));

    vod::ReportPage page(stream, length, lines, width);
    page.initial_fill(start_line);
    check_page(page, length);
    note(page);

    using Op = vod::ScrollResult (vod::ReportPage::*)();
    static constexpr Op ops[] = {
        &vod::ReportPage::line_down,
        &vod::ReportPage::line_up,
        &vod::ReportPage::column_right,
        &vod::ReportPage::column_left,
        &vod::ReportPage::page_down,
        &vod::ReportPage::page_up,
        &vod::ReportPage::half_page_right,
        &vod::ReportPage::half_page_left,
        &vod::ReportPage::home,
        &vod::ReportPage::end,
    };
    for (std::size_t k = 0; k < std::min<std::size_t>(report_size, 64); ++k) {
        (page.*ops[report[report_size - 1 - k] % std::size(ops)])();
        check_page(page, length);
        note(page);
    }

    // Going up from anywhere ends at the start it was asked for.
    for (std::int64_t top = 1; top <= length && top <= 400; top += 1 + top / 8) {
        const auto found = vod::find_previous_report_line(stream, top);
        check(found.has_value() && found->end == top && found->start < top &&
              top - found->start <= vod::report_line_limit);
    }
    check(!stream.take_faults().any());

    // Every display line, read forward, and the skips and the lines before.
    std::vector<std::int64_t> starts;
    stream.seek(0);
    vod::LineText text{};
    for (std::int64_t at = 0;; at = stream.tell()) {
        starts.push_back(at);
        if (!vod::read_report_line(stream, text).got_text) break;
    }
    for (std::size_t k = 0; k < starts.size(); k += 1 + k / 16) {
        stream.seek(0);
        const vod::ReportSkip fast = vod::skip_report_lines(stream, static_cast<std::int64_t>(k));
        stream.seek(0);
        const vod::ReportSkip reading =
            vod::skip_report_lines_by_reading(stream, static_cast<std::int64_t>(k));
        check(fast.position == reading.position && fast.reached_end == reading.reached_end);
        if (k > 0 && k + 1 < starts.size()) {
            const auto before = vod::find_previous_report_line(stream, starts[k]);
            check(before.has_value() && before->start == starts[k - 1] && before->end == starts[k]);
        }
    }
    check(!stream.take_faults().any());

    return pages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const int lines = 1 + data[0] % 60;
    const int width = 3 + data[1] % 158;
    const std::int32_t start_line =
        static_cast<std::int8_t>(data[2]) * (data[3] % 4 == 0 ? 1000 : 1);
    const std::uint8_t* report = data + 4;
    const std::size_t report_size = size - 4;

    // A copy, so that the stream can never reach beyond the report.
    char* bytes = static_cast<char*>(std::malloc(report_size + 1));
    std::memcpy(bytes, report, report_size);
    std::FILE* file = report_size > 0 ? fmemopen(bytes, report_size, "rb") : std::tmpfile();
    if (file == nullptr) {
        std::free(bytes);
        return 0;
    }
    vod::ReportFile plain(file);
    const Pages by_stdio = exercise(plain, report, report_size, lines, width, start_line);
    std::fclose(file);
    std::free(bytes);

    std::vector<std::uint8_t> held(report, report + report_size);
    vod::Stream stream(vod::StreamKind::report);
    check(stream.open_memory(held, "rb").has_value());
    vod::ReportFile designer(stream);
    check(exercise(designer, report, report_size, lines, width, start_line) == by_stdio);
    return 0;
}
