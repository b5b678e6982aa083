// The scroll operations of the report page, checked against a model that
// holds the whole file as its display lines and a top index, and the
// promise that no operation reads more than a few windows of the file.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "report_model.hpp"
#include "temp_report.hpp"
#include "viewer/report_lines.hpp"

namespace vod {
namespace {

using testing_support::TempReport;

// Equality is defaulted over all three fields, so a row with the right text taken from the wrong
// offsets still counts as a mismatch.
struct Line {
    std::string text;
    std::int64_t start = 0;
    std::int64_t end = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

// Lets a failed comparison print the offsets and the text's size. The text itself is left out
// because it can hold control bytes and bytes above 7Eh.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << "[" << line.start << "," << line.end << ") " << line.text.size() << " bytes";
}

// Files whose lines all fit a display line, so that every line start is
// found again going up: lines of 0 to 158 bytes (blanks, tabs, carriage
// returns, high bytes), each ended by a newline or a form feed, the last
// one sometimes unended.
std::string random_report(std::mt19937& random, int line_count) {
    // Neither line ender is in this set, so a drawn length is the true length of the line and the
    // loop below alone decides where lines end.
    const char body[] = {'a', 'b', ' ', '\t', '\r', '\x80', '~'};
    std::string bytes;
    for (int i = 0; i < line_count; ++i) {
        // One line in four may be long. The longest is 158 bytes, 159 with its ender, which stays
        // under the 160-byte split that model_lines does not handle.
        const std::size_t length = random() % 4 == 0 ? random() % 159 : random() % 30;
        for (std::size_t k = 0; k < length; ++k) bytes += body[random() % sizeof body];
        const bool last = i + 1 == line_count;
        // An unended last line needs at least one byte. With none it would add nothing to the
        // file, and the report would have one line fewer than asked for.
        if (last && length > 0 && random() % 2 == 0) break;
        bytes += random() % 5 == 0 ? '\f' : '\n';
    }
    return bytes;
}

// The display lines of such a file.
std::vector<Line> model_lines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t stop = bytes.find_first_of("\n\f", at);
        const std::size_t end = stop == std::string::npos ? bytes.size() : stop + 1;
        std::string text = bytes.substr(at, end - at);
        // A form feed is shown as a newline. It is replaced, not removed, so the text is still
        // exactly end - start bytes long.
        if (!text.empty() && text.back() == '\f') text.back() = '\n';
        for (char& c : text)
            if (c == '\t') c = ' ';
        lines.push_back(Line{text, static_cast<std::int64_t>(at), static_cast<std::int64_t>(end)});
        at = end;
    }
    return lines;
}

// The expected state of a page: n rows by w columns, with the display line `top` on the first row
// and h columns scrolled off to the left. Moves change only top and h.
struct Model {
    std::vector<Line> lines;
    std::int64_t length = 0;
    int n = 0;
    int w = 0;
    int top = 0;
    int h = 0;

    int m() const { return static_cast<int>(lines.size()); }
    // Rows below the last line are empty and have both offsets at the file length. With 3 lines, n
    // = 7 and top = 0, rows 3 to 6 are such rows.
    Line row(int i) const {
        const int k = top + i;
        return k < m() ? lines[static_cast<std::size_t>(k)] : Line{"", length, length};
    }
    // The top that puts the last line on the last row, or 0 when the file is shorter than the
    // window: 10 lines and n = 7 give 3, 4 lines give 0.
    int last_top() const { return std::max(m() - n, 0); }
};

// Pairs an operation of the page with the same move on the model. The model side is a plain
// function pointer, so its lambdas cannot capture anything and work only on the Model they are
// given.
struct Op {
    const char* name;
    ScrollResult (ReportPage::*run)();
    void (*model)(Model&);
};

// The random tests pick operations by index, so adding, removing or reordering entries changes the
// sequences that their fixed seeds produce.
const std::vector<Op>& ops() {
    static const std::vector<Op> list = {
        {"line down", &ReportPage::line_down,
         [](Model& s) {
             // Moves only while a line remains below the window, so scrolling down by itself never
             // brings in an empty row.
             if (s.top + s.n < s.m()) ++s.top;
         }},
        {"line up", &ReportPage::line_up,
         [](Model& s) {
             if (s.top > 0) --s.top;
         }},
        {"column right", &ReportPage::column_right,
         [](Model& s) {
             // Keeps h at 161 - w or less: with w = 20 the last offset is 141.
             if (s.h + s.w < 161) ++s.h;
         }},
        {"column left", &ReportPage::column_left,
         [](Model& s) {
             if (s.h > 0) --s.h;
         }},
        {"page down", &ReportPage::page_down,
         [](Model& s) { s.top += std::clamp(s.m() - (s.top + s.n), 0, s.n - 3); }},
        {"page up", &ReportPage::page_up, [](Model& s) { s.top -= std::min(s.top, s.n - 3); }},
        {"half page right", &ReportPage::half_page_right,
         [](Model& s) {
             // The last step is cut short at the same limit. With w = 20, h goes from 130 to 140,
             // then to 141 instead of 150.
             if (s.h + s.w < 161) s.h = std::min(s.h + s.w / 2, 161 - s.w);
         }},
        {"half page left", &ReportPage::half_page_left,
         [](Model& s) { s.h = std::max(s.h - s.w / 2, 0); }},
        {"Home", &ReportPage::home,
         [](Model& s) {
             s.top = 0;
             s.h = 0;
         }},
        {"End", &ReportPage::end,
         [](Model& s) {
             s.top = s.last_top();
             s.h = 0;
         }},
    };
    return list;
}

// The assertions here leave only this function, not the test that called it. Callers in a loop
// must check HasFatalFailure() themselves.
void expect_same(const ReportPage& page, const Model& model, const std::string& context) {
    ASSERT_EQ(page.h(), model.h) << context;
    for (int i = 0; i < page.lines(); ++i) {
        const LineRecord& r = page.line(i);
        // The parentheses around the braced Line are needed: the preprocessor would otherwise
        // split the macro's arguments at the commas inside the braces.
        ASSERT_EQ((Line{std::string(r.view()), r.start, r.end}), model.row(i))
            << context << ", row " << i;
    }
}

TEST(ReportPage, ScrollOperationsFollowTheModel) {
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        // The count runs from 0 to 39, so empty files and files shorter than the 7-row window come
        // up as well.
        const std::string bytes = random_report(random, static_cast<int>(random() % 40));
        TempReport report(bytes);
        ReportFile file(report.get());
        const std::int64_t length = file.measure_length();
        ASSERT_EQ(length, static_cast<std::int64_t>(bytes.size()));
        Model model{model_lines(bytes), length, 7, 20};
        ReportPage page(file, length, model.n, model.w);
        page.initial_fill(1);
        std::string context = "round " + std::to_string(round) + ": fill";
        expect_same(page, model, context);
        for (int step = 0; step < 80; ++step) {
            const Op& op = ops()[random() % ops().size()];
            (void)(page.*op.run)();
            op.model(model);
            // The names pile up over the round, so a failure message lists the whole series of
            // operations that led to it.
            context += std::string(", ") + op.name;
            expect_same(page, model, context);
            // Stops at the first mismatch, because once page and model differ every later step
            // would fail too.
            if (HasFatalFailure()) return;
        }
        EXPECT_FALSE(file.take_faults().any());
    }
}

// Files with lines of any length (split at 160 bytes), form feeds and NUL
// bytes: every operation shows the display lines reading forward gives, so
// going up shows the same lines as going down did.
std::string long_line_report(std::mt19937& random, int line_count) {
    const char body[] = {'a', 'b', ' ', '\t', '\r', '\x80', '~', '\f', '\0'};
    std::string bytes;
    for (int i = 0; i < line_count; ++i) {
        const unsigned kind = random() % 6;
        // About one line in six has 150 to 549 bytes, so it falls just short of the 160-byte split
        // or is cut into up to four pieces. The others stay below 40.
        const std::size_t length = kind == 0 ? 150 + random() % 400 : random() % 40;
        for (std::size_t k = 0; k < length; ++k)
            bytes += random() % 30 == 0 ? body[random() % sizeof body]
                                        : static_cast<char>('c' + random() % 20);
        if (i + 1 < line_count || random() % 2 == 0) bytes += '\n';
    }
    return bytes;
}

TEST(ReportPage, LongLinesScrollAsTheyWereReadForward) {
    std::mt19937 random(29);
    for (int round = 0; round < 80; ++round) {
        const std::string bytes = long_line_report(random, static_cast<int>(random() % 30));
        TempReport report(bytes);
        ReportFile file(report.get());
        const std::int64_t length = file.measure_length();
        // The lines come from the shared model below, since model_lines knows neither the 160-byte
        // split nor the NUL rule. A line of 400 bytes with its newline becomes pieces of 160, 160
        // and 80.
        Model model{{}, length, 6, 30};
        for (const auto& l : testing_support::model_display_lines(bytes))
            model.lines.push_back(Line{l.text, l.start, l.end});
        ReportPage page(file, length, model.n, model.w);
        page.initial_fill(1);
        std::string context = "round " + std::to_string(round) + ": fill";
        expect_same(page, model, context);
        for (int step = 0; step < 80; ++step) {
            const Op& op = ops()[random() % ops().size()];
            (void)(page.*op.run)();
            op.model(model);
            context += std::string(", ") + op.name;
            expect_same(page, model, context);
            if (HasFatalFailure()) return;
        }
        EXPECT_FALSE(file.take_faults().any());
    }
}

// A line of 200 characters: 160 and 40 going down, the same going up (also
// from the line after it), and no blank line that is not in the file.
TEST(ReportPage, UpShowsTheLinesDownShowed) {
    const std::string bytes =
        "first\n" + std::string(160, 'A') + std::string(40, 'B') + "\nlast\nend\n";
    TempReport report(bytes);
    ReportFile file(report.get());
    ReportPage page(file, file.measure_length(), 2, 77);
    page.initial_fill(1);
    // Returns copies of both rows, so that each position can be compared after the page has
    // scrolled on.
    const auto shown = [&] {
        return std::vector<std::string>{std::string(page.line(0).view()),
                                        std::string(page.line(1).view())};
    };
    std::vector<std::vector<std::string>> down{shown()};
    while (page.line_down().screen != ScreenUpdate::none) down.push_back(shown());
    // The file has five display lines: first, the A piece, the B piece, last and end. A window of
    // two rows therefore has four positions.
    ASSERT_EQ(down.size(), 4u);
    EXPECT_EQ(down[1],
              (std::vector<std::string>{std::string(160, 'A'), std::string(40, 'B') + "\n"}));
    EXPECT_EQ(down[3], (std::vector<std::string>{"last\n", "end\n"}));
    // Starts one before the last position, which is the one on the screen when the loop begins.
    for (auto it = down.rbegin() + 1; it != down.rend(); ++it) {
        ASSERT_EQ(page.line_up().screen, ScreenUpdate::line_in_at_top);
        EXPECT_EQ(shown(), *it);
    }
    EXPECT_EQ(page.line_up().screen, ScreenUpdate::none);
}

TEST(ReportPage, InitialFillFromTheStartLine) {
    const std::vector<std::pair<const char*, std::string>> files = {
        {"ended", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n"},
        {"unended", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10"},
        {"short", "1\n2\n"},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : files) {
        const std::vector<Line> lines = model_lines(bytes);
        const int m = static_cast<int>(lines.size());
        for (std::int32_t start : {-5, 0, 1, 2, 3, m - 1, m, m + 1, m + 7, INT32_MAX}) {
            TempReport report(bytes);
            ReportFile file(report.get());
            const std::int64_t length = file.measure_length();
            Model model{lines, length, 6, 30};
            const bool beyond = start - 1 >= m;
            // A start past the last line falls back to the last full page, while the last line
            // itself may stand alone at the top. With 10 lines and n = 6, start 10 gives top 9 but
            // start 11 gives top 4.
            model.top = beyond ? model.last_top() : std::max(start - 1, 0);
            ReportPage page(file, length, model.n, model.w);
            page.initial_fill(start);
            const std::string context = std::string(name) + " from line " + std::to_string(start);
            expect_same(page, model, context);
            // V: the bytes outside the window, and 1 more once the end of the
            // file has been met.
            const bool end_met = beyond || model.top + model.n > m ||
                                 (model.top + model.n == m && bytes.back() != '\n');
            EXPECT_EQ(
                page.vertical_range(),
                length - (model.row(model.n - 1).end - model.row(0).start) + (end_met ? 1 : 0))
                << context;
        }
    }
}

TEST(ReportPage, BarMovesOfEachOperation) {
    std::string bytes;
    // Line i takes i + 1 bytes with its newline. No two lines have the same size, so the amount of
    // a bar move tells which line came in or went out.
    for (int i = 0; i < 30; ++i) bytes += std::string(static_cast<std::size_t>(i), 'a') + "\n";
    TempReport report(bytes);
    ReportFile file(report.get());
    const std::int64_t length = file.measure_length();
    ReportPage page(file, length, 8, 20);
    page.initial_fill(1);
    // The window starts at offset 0, so only the bytes below it count: 465 - 36 = 429.
    EXPECT_EQ(page.vertical_range(), length - page.line(7).end);

    ScrollResult r = page.line_down();  // line 8 (8 bytes + newline) comes in
    EXPECT_EQ(r.screen, ScreenUpdate::line_in_at_bottom);
    EXPECT_EQ(r.vertical, (BarUpdate{BarMove::forward, 9}));
    r = page.line_up();  // line 0 (the newline alone) comes back
    EXPECT_EQ(r.screen, ScreenUpdate::line_in_at_top);
    EXPECT_EQ(r.vertical, (BarUpdate{BarMove::back, 1}));
    EXPECT_EQ(page.line_up().screen, ScreenUpdate::none);

    const std::int64_t before = page.line(7).end;
    r = page.page_down();  // n - 3 = 5 lines
    EXPECT_EQ(page.line(0).start, model_lines(bytes)[5].start);
    EXPECT_EQ(r.screen, ScreenUpdate::redraw_printable);
    // Paging down reports one more than the bytes that came in at the bottom. Here the last row's
    // end goes from 36 to 91, so the move is 56.
    EXPECT_EQ(r.vertical, (BarUpdate{BarMove::forward, page.line(7).end - before + 1}));
    const std::int64_t after = page.line(7).end;
    r = page.page_up();
    EXPECT_EQ(page.line(0).start, 0);
    // The way back has no extra 1: 91 - 36 = 55.
    EXPECT_EQ(r.vertical, (BarUpdate{BarMove::back, after - page.line(7).end}));

    r = page.half_page_right();
    EXPECT_EQ(page.h(), 10);
    EXPECT_EQ(r.horizontal, (BarUpdate{BarMove::forward, 10}));
    // More calls than needed: h reaches 140 after 13 of them and 141 after the next, and the rest
    // must leave it there.
    for (int i = 0; i < 20; ++i) (void)page.half_page_right();
    EXPECT_EQ(page.h(), 141);  // 161 - w
    EXPECT_EQ(page.column_right().screen, ScreenUpdate::none);
    r = page.column_left();
    EXPECT_EQ(r.screen, ScreenUpdate::shift_right);
    EXPECT_EQ(r.horizontal, (BarUpdate{BarMove::back, 1}));
    r = page.half_page_left();
    EXPECT_EQ(r.horizontal, (BarUpdate{BarMove::back, 10}));

    r = page.end();
    EXPECT_EQ(page.h(), 0);
    EXPECT_EQ(page.line(7).end, length);
    // End puts the bar at the far end of its range, and Home below puts it at 1, so positions
    // count from 1 and not from 0.
    EXPECT_EQ(r.vertical, (BarUpdate{BarMove::position, page.vertical_range()}));
    EXPECT_EQ(r.horizontal, (BarUpdate{BarMove::position, 1}));
    EXPECT_EQ(page.line_down().screen, ScreenUpdate::none);
    r = page.home();
    EXPECT_EQ(r.screen, ScreenUpdate::redraw_all);
    EXPECT_EQ(r.vertical, (BarUpdate{BarMove::position, 1}));
    EXPECT_EQ(page.line(0).start, 0);
}

TEST(ReportPage, EndOnAnEmptyReportShowsAnEmptyWindow) {
    TempReport report("");
    ReportFile file(report.get());
    ReportPage page(file, file.measure_length(), 5, 20);
    page.initial_fill(1);
    // No bytes lie outside the window, and the 1 is there because the end of the file has been
    // met.
    EXPECT_EQ(page.vertical_range(), 1);
    (void)page.end();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(page.line(i).length(), 0);
        EXPECT_EQ(page.line(i).start, 0);
        EXPECT_EQ(page.line(i).end, 0);
    }
    // With nothing above the window, page up still reports a backward move, of amount 0.
    EXPECT_EQ(page.page_up().vertical, (BarUpdate{BarMove::back, 0}));
}

TEST(ReportPage, SplitLinesStayConsecutiveGoingUp) {
    // One file line of 10000 bytes and a few short ones: after End, going up
    // through the split line gives consecutive pieces of at most 160 bytes.
    const std::string bytes = "head\n" + std::string(10000, 'q') + "\nfoot\n";
    // 10011 bytes in 65 display lines: head, 62 pieces of 160 bytes, one of 81 with the newline,
    // and foot.
    TempReport report(bytes);
    ReportFile file(report.get());
    ReportPage page(file, file.measure_length(), 10, 77);
    page.initial_fill(INT32_MAX);
    EXPECT_EQ(page.line(9).end, static_cast<std::int64_t>(bytes.size()));
    // Each pair of steps climbs 7 + 1 lines, so the top is reached long before 200. The limit only
    // keeps a page that stops moving from looping forever.
    for (int step = 0; step < 200 && page.line(0).start > 0; ++step) {
        if (step % 2 == 0)
            (void)page.page_up();
        else
            (void)page.line_up();
        for (int i = 0; i < 10; ++i) {
            const LineRecord& r = page.line(i);
            // An empty row would have equal offsets, so this also proves that no blank row is put
            // in while going up.
            ASSERT_LT(r.start, r.end);
            ASSERT_LE(r.end - r.start, 160);
            if (i > 0) {
                // Each row must begin where the one above it ends, with no byte skipped or shown
                // twice.
                ASSERT_EQ(page.line(i - 1).end, r.start);
            }
        }
    }
    EXPECT_EQ(page.line(0).start, 0);
    EXPECT_EQ(page.line(0).view(), "head\n");
}

// A report of any size that exists only as a rule (line k is "line k" and
// padding, 64 bytes with its newline), counting the bytes read from it.
struct VirtualReport {
    std::int64_t size = 0;
    std::int64_t at = 0;
    std::int64_t bytes_read = 0;

    static char byte_at(std::int64_t offset) {
        const std::int64_t column = offset % 64;
        if (column == 63) return '\n';
        const std::string number = std::to_string(offset / 64);
        return column < static_cast<std::int64_t>(number.size())
                   ? number[static_cast<std::size_t>(column)]
                   : '.';
    }
    static ssize_t read(void* cookie, char* buffer, std::size_t n) {
        auto* v = static_cast<VirtualReport*>(cookie);
        // At the end of the report the count is 0, which the stream takes as end of file.
        const std::int64_t count =
            std::min<std::int64_t>(static_cast<std::int64_t>(n), v->size - v->at);
        for (std::int64_t i = 0; i < count; ++i) buffer[i] = byte_at(v->at + i);
        v->at += count;
        // Counts what the stream fetches, including what its buffering reads ahead, and not just
        // the bytes the page uses.
        v->bytes_read += count;
        return static_cast<ssize_t>(count);
    }
    // The stream passes the offset in and expects the resulting absolute position back through the
    // same pointer. A target before the start is refused and leaves the position as it was.
    static int seek(void* cookie, off64_t* offset, int whence) {
        auto* v = static_cast<VirtualReport*>(cookie);
        const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? v->at : v->size;
        if (base + *offset < 0) return -1;
        v->at = base + *offset;
        *offset = v->at;
        return 0;
    }
};

// Opens a virtual report, then End, 10 x PgUp, PgDn and Home; returns the
// bytes read.
std::int64_t bytes_read_paging(std::int64_t size) {
    VirtualReport report{size};
    // The stream keeps a pointer to the local `report`, so it must be closed before this function
    // returns. There is no write or close callback, since it is only read and `report` needs no
    // release.
    std::FILE* f = fopencookie(
        &report, "rb",
        cookie_io_functions_t{&VirtualReport::read, nullptr, &VirtualReport::seek, nullptr});
    if (f == nullptr) throw std::runtime_error("no cookie stream");
    ReportFile file(f);
    ReportPage page(file, file.measure_length(), 54, 77);
    page.initial_fill(1);
    (void)page.end();
    EXPECT_EQ(page.line(53).end, size);
    // The dot ends the number, so a longer number with the same first digits cannot match. This
    // and the offsets checked here need a size that is a multiple of 64.
    const std::string last = std::to_string(size / 64 - 1) + ".";
    EXPECT_EQ(page.line(53).view().substr(0, last.size()), last);
    for (int i = 0; i < 10; ++i) (void)page.page_up();
    // Each page up moves 54 - 3 = 51 lines of 64 bytes.
    EXPECT_EQ(page.line(53).end, size - 10 * 51 * 64);
    (void)page.page_down();
    (void)page.home();
    EXPECT_EQ(page.line(0).view().substr(0, 2), "0.");
    EXPECT_FALSE(file.take_faults().any());
    std::fclose(f);
    return report.bytes_read;
}

TEST(ReportPage, ReadsOnlyAroundTheWindowWhateverTheSize) {
    const std::int64_t small = bytes_read_paging(std::int64_t{1} << 20);
    // The 64-bit constant keeps the shift from overflowing int, and the size lies beyond what a
    // signed 32-bit offset can reach.
    const std::int64_t huge = bytes_read_paging(std::int64_t{3} << 30);  // 3 GB
    // The huge file has 3072 times the bytes, yet may cost only a tenth more reading.
    EXPECT_LE(huge, small + small / 10);
    // A fixed limit as well, since the comparison alone would also hold if both runs read far too
    // much.
    EXPECT_LT(huge, std::int64_t{16} << 20);
}

}  // namespace
}  // namespace vod
