#include "viewer/report_lines.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "os/faults.hpp"
#include "os/streams.hpp"
#include "report_model.hpp"
#include "temp_report.hpp"
#include "viewer/report_scan.hpp"

namespace vod {
namespace {

using namespace std::string_literals;

using testing_support::TempReport;

// A display line as the tests compare it: its text and the bytes [start, end) it takes up in the
// file. The text can be shorter than that range, because a NUL cuts it, so both have to be
// compared.
struct Line {
    std::string text;
    std::int64_t start = 0;
    std::int64_t end = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

// Lets a failed comparison show the line with its offsets, and control bytes in a readable form.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    out << "[" << line.start << "," << line.end << ") \"";
    for (char c : line.text) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is not, they fail the second. The mask then keeps 0x80 from printing as ffffff80, and
        // the return to decimal keeps later offsets readable.
        if (c >= 0x20 && c < 0x7F)
            out << c;
        else
            out << "\\x" << std::hex << (static_cast<int>(c) & 0xFF) << std::dec;
    }
    return out << "\"";
}

Line as_line(const LineRecord& record) {
    return Line{std::string(record.view()), record.start, record.end};
}

// Every display line, read from the start with read_report_line.
std::vector<Line> read_all(const std::string& bytes) {
    TempReport report(bytes);
    ReportFile file(report.get());
    std::vector<Line> lines;
    for (;;) {
        LineRecord record{};
        // The reader fills only the text, so the range is taken from the file position before and
        // after the call.
        record.start = file.tell();
        if (!read_report_line(file, record.text).got_text) break;
        record.end = file.tell();
        lines.push_back(as_line(record));
        // Each display line takes up at least one byte, so a file of n bytes has at most n lines.
        // Reading on past that means the position stands still, and without this the loop would
        // not end.
        if (lines.size() > bytes.size() + 1) break;  // no progress: fails below
    }
    EXPECT_FALSE(file.take_faults().any());
    return lines;
}

// The display lines as an independent reading of the rules.
std::vector<Line> model_lines(const std::string& bytes) {
    std::vector<Line> lines;
    for (const auto& l : testing_support::model_display_lines(bytes))
        lines.push_back(Line{l.text, l.start, l.end});
    return lines;
}

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// --- read report line --------------------------------------------------------

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::vector<Line> expected;
};

TEST(ReadReportLine, TrickyFiles) {
    const std::string x159 = repeat('x', 159), x160 = repeat('x', 160);
    // A line ends after a newline, after a form feed, which reads as a newline, or after 160
    // bytes. So 160 characters fill a line and their newline becomes a line of its own at
    // [160,161), while a form feed as the 160th byte still belongs to the first line. After a NUL
    // the text is over, but the line runs on to its newline, and a form feed on the way no longer
    // ends it.
    const std::vector<ReaderCase> cases = {
        {"empty file", "", {}},
        {"no final newline", "a\nbc", {{"a\n", 0, 2}, {"bc", 2, 4}}},
        {"CR LF kept", "a\r\nb\r\n", {{"a\r\n", 0, 3}, {"b\r\n", 3, 6}}},
        {"lone CR ends nothing", "a\rb\n", {{"a\rb\n", 0, 4}}},
        {"0-byte lines", "\n\n", {{"\n", 0, 1}, {"\n", 1, 2}}},
        {"form feed ends a line", "a\fb\n", {{"a\n", 0, 2}, {"b\n", 2, 4}}},
        {"form feeds alone", "\f\f\n", {{"\n", 0, 1}, {"\n", 1, 2}, {"\n", 2, 3}}},
        {"form feed first", "\fab", {{"\n", 0, 1}, {"ab", 1, 3}}},
        {"form feed last", "ab\f", {{"ab\n", 0, 3}}},
        {"tabs are blanks", "\ta\t\tb\t\n", {{" a  b \n", 0, 7}}},
        {"159 characters", x159 + "\n", {{x159 + "\n", 0, 160}}},
        {"160 characters", x160 + "\n", {{x160, 0, 160}, {"\n", 160, 161}}},
        {"161 characters", x160 + "y\n", {{x160, 0, 160}, {"y\n", 160, 162}}},
        {"500 characters",
         repeat('x', 500) + "\n",
         {{x160, 0, 160}, {x160, 160, 320}, {x160, 320, 480}, {repeat('x', 20) + "\n", 480, 501}}},
        {"form feed in a long line",
         repeat('a', 100) + "\f" + repeat('b', 100) + "\n",
         {{repeat('a', 100) + "\n", 0, 101}, {repeat('b', 100) + "\n", 101, 202}}},
        {"form feed at the 160th byte", x159 + "\fz\n", {{x159 + "\n", 0, 160}, {"z\n", 160, 162}}},
        {"NUL ends the text, not the line", "ab\0cd\nz"s, {{"ab", 0, 6}, {"z", 6, 7}}},
        {"form feed after a NUL is not seen", "ab\0c\fd\n"s, {{"ab", 0, 7}}},
        {"NUL only", "\0\0\0"s, {{"", 0, 3}}},
        {"binary bytes", "\x80\xff\x01\x1b\n"s, {{"\x80\xff\x01\x1b\n"s, 0, 5}}},
    };
    for (const ReaderCase& c : cases) {
        EXPECT_EQ(read_all(c.bytes), c.expected) << c.name;
        // The model has to pass the same literal cases, because the tests further down use it as
        // the reference.
        EXPECT_EQ(model_lines(c.bytes), c.expected) << "model: " << c.name;
    }
}

// A tab becomes one blank and is not widened to a tab stop. The first line therefore stays at 160
// characters, and the next starts at byte 160 wherever the tab stands.
TEST(ReadReportLine, TabAtEveryColumn) {
    for (int col = 0; col < 160; ++col) {
        std::string bytes = repeat('a', 170) + "\n";
        bytes[static_cast<std::size_t>(col)] = '\t';
        const std::vector<Line> lines = read_all(bytes);
        ASSERT_EQ(lines.size(), 2u) << col;
        EXPECT_EQ(lines[0].text.size(), 160u) << col;
        EXPECT_EQ(lines[0].text[static_cast<std::size_t>(col)], ' ') << col;
        EXPECT_EQ(lines[0].text.find('\t'), std::string::npos) << col;
        EXPECT_EQ(lines[1].start, 160) << col;
    }
}

TEST(ReadReportLine, OneHugeLine) {
    const std::string bytes = repeat('q', 100000);
    const std::vector<Line> lines = read_all(bytes);
    // 100000 / 160 = 625 exactly, so the last piece is a full one too, and no empty line may
    // follow it.
    ASSERT_EQ(lines.size(), 625u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].start, static_cast<std::int64_t>(i * 160));
        EXPECT_EQ(lines[i].end - lines[i].start, 160);
    }
}

TEST(ReadReportLine, MatchesModelOnRandomBytes) {
    // The fixed seed gives the same files on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'b', ' ', '\t', '\n', '\r', '\f', '\0', '\x80', '\xff'};
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 700, 'a');
        // The alphabet is a list of characters and not a string literal, so sizeof counts its ten
        // entries, with '\0' as one of them and no terminator added.
        for (char& c : bytes) c = alphabet[random() % sizeof alphabet];
        EXPECT_EQ(read_all(bytes), model_lines(bytes)) << round;
    }
}

// --- display lines in memory and skipping -----------------------------------

// The lines of `bytes` by the rule in memory.
std::vector<Line> lines_in_memory(const std::string& bytes) {
    std::vector<Line> lines;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Relies on display_line taking at least one byte when some are left, as `at` would otherwise
    // stay where it is.
    for (std::size_t at = 0; at < bytes.size();) {
        const DisplayLine d = display_line(data + at, bytes.size() - at);
        LineText text{};
        display_text(data + at, d, text);
        // strnlen stops at the end of the array, so this does not depend on a NUL being there.
        lines.push_back(Line{std::string(text.data(), strnlen(text.data(), text.size())),
                             static_cast<std::int64_t>(at),
                             static_cast<std::int64_t>(at + d.length)});
        at += d.length;
    }
    return lines;
}

// Ties the two ways of cutting together: the same bytes must give the same texts and offsets from
// memory as through a ReportFile.
TEST(DisplayLines, TheRuleInMemoryIsTheReaders) {
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"empty", ""}, {"form feeds", "a\f\fb\n\fc"}, {"NULs", "ab\0c\fd\n"s}}) {
        EXPECT_EQ(lines_in_memory(bytes), read_all(bytes)) << name;
    }
    std::mt19937 random(17);
    const char alphabet[] = {'a', 'b', ' ', '\t', '\n', '\r', '\f', '\0', '\x80', '\xff'};
    for (int round = 0; round < 300; ++round) {
        std::string bytes(random() % 900, 'a');
        // Mostly letters, so that lines of more than 160 bytes come up.
        for (char& c : bytes) c = random() % 8 == 0 ? alphabet[random() % sizeof alphabet] : 'x';
        EXPECT_EQ(lines_in_memory(bytes), read_all(bytes)) << round;
    }
}

// Reports with every kind of line: short and long lines, form feeds and NUL
// bytes, CR LF, with and without a newline at the end.
std::vector<std::pair<std::string, std::string>> skip_reports() {
    std::vector<std::pair<std::string, std::string>> reports;
    for (const auto& [name, bytes] : std::vector<std::pair<const char*, std::string>>{
             {"short lines", "one\ntwo\r\n\nthree\n"},
             {"no final newline", "one\ntwo"},
             {"exactly 160 at the end", repeat('a', 160)},
             {"160 and a newline at the end", repeat('a', 160) + "\n"},
             {"form feed last", "ab\f"},
             {"form feed and NUL", "ab\0c\fd\nxy\fz"s},
             {"long lines", "x\n" + repeat('y', 500) + "\nz\n" + repeat('w', 333)}}) {
        reports.emplace_back(name, bytes);
    }
    std::mt19937 random(5);
    // Newline stands three times among seven entries, so most of the lines stay short while the
    // rarer bytes still turn up.
    const char specials[] = {'\n', '\n', '\n', '\f', '\0', '\t', '\r'};
    for (int k = 0; k < 12; ++k) {
        std::string bytes;
        const int lines = 1 + static_cast<int>(random() % 200);
        for (int i = 0; i < lines; ++i) {
            // About one piece in seven may reach 699 bytes and so needs several display lines. The
            // others stay under 120.
            const std::size_t length = random() % 7 == 0 ? random() % 700 : random() % 120;
            for (std::size_t c = 0; c < length; ++c)
                bytes += random() % 50 == 0 ? specials[random() % sizeof specials]
                                            : static_cast<char>('a' + random() % 26);
            // Without its newline a piece runs into the next one, and if it is the last, the
            // report ends without a newline.
            if (random() % 10 != 0) bytes += '\n';
        }
        reports.emplace_back("random " + std::to_string(k), bytes);
    }
    return reports;
}

ReportSkip skip_by_reading(const std::string& bytes, std::int64_t count) {
    // Opens a new report for each call, so the slow count starts at byte 0 and owes nothing to
    // earlier skips.
    TempReport report(bytes);
    ReportFile file(report.get());
    file.measure_length();
    return skip_report_lines_by_reading(file, count);
}

// The fast skip lands where reading the lines one by one lands, and knows the
// end of the file as the reader does, at every start line.
TEST(SkipReportLines, SameAsReadingAtEveryStartLine) {
    for (const auto& [name, bytes] : skip_reports()) {
        const std::int64_t lines = static_cast<std::int64_t>(read_all(bytes).size());
        TempReport report(bytes);
        ReportFile file(report.get());
        file.measure_length();
        // Goes two lines past the last, so that both skips must also agree on the position and the
        // end flag when the report is too short.
        for (std::int64_t count = 0; count <= lines + 2; ++count) {
            // The same file serves all the counts, so each skip has to count from the start of the
            // report and not from where the last one stopped.
            const ReportSkip fast = skip_report_lines(file, count);
            const ReportSkip reading = skip_by_reading(bytes, count);
            ASSERT_EQ(fast.position, reading.position) << name << ", " << count << " lines";
            ASSERT_EQ(fast.reached_end, reading.reached_end) << name << ", " << count << " lines";
        }
        EXPECT_FALSE(file.take_faults().any());
    }
}

// Several megabytes, so that lines cross the blocks the skip reads: the
// offsets after every line agree with the line reader's.
TEST(SkipReportLines, SameAsReadingAcrossReadBlocks) {
    std::mt19937 random(8);
    std::string bytes;
    // Shifting binds tighter than comparing, so the limit is 3 * 1048576 = 3145728 bytes.
    while (bytes.size() < 3u << 20) {
        const unsigned kind = random() % 100;
        // About two lines in a hundred are longer than 160 bytes and break into pieces.
        const std::size_t length = kind < 2 ? 161 + random() % 2000 : random() % 150;
        bytes += std::string(length, static_cast<char>('a' + random() % 26));
        // One piece in a hundred or so ends in a form feed and one in a NUL. The NUL ends no line,
        // so the piece after it joins on.
        bytes += kind == 50 ? '\f' : kind == 51 ? '\0' : '\n';
    }
    TempReport report(bytes);
    ReportFile reader(report.get());
    std::vector<std::int64_t> after;  // the offset after each display line
    LineText text{};
    while (read_report_line(reader, text).got_text) after.push_back(reader.tell());
    ASSERT_GT(after.size(), 30000u);

    TempReport again(bytes);
    ReportFile file(again.get());
    // The step grows with the count but stays between 1 and 997: 1, 2, 3, 5, 7 and so on. Small
    // counts are tested closely, and the whole report is still covered in a reasonable number of
    // skips.
    for (std::size_t count = 1; count <= after.size(); count += 1 + count / 3 % 997) {
        const ReportSkip skip = skip_report_lines(file, static_cast<std::int64_t>(count));
        ASSERT_EQ(skip.position, after[count - 1]) << count;
        ASSERT_FALSE(skip.reached_end) << count;
    }
    // One line more than there are: the skip stops at the file's length and says that it reached
    // the end.
    const ReportSkip past = skip_report_lines(file, static_cast<std::int64_t>(after.size()) + 1);
    EXPECT_TRUE(past.reached_end);
    EXPECT_EQ(past.position, static_cast<std::int64_t>(bytes.size()));
}

// Long passes go over their blocks in groups, which stop for a line that
// gets to 160 bytes, a form feed or a NUL byte, or a count near its end.
// Lines of the lengths about 160 and 320, and those bytes, at every place in
// the blocks and groups; passes of many lines from the start of each line
// end where reading them ends, by the processor's own build of the pass
// and by the one for any processor.
TEST(ScanReportLines, LongPassesFromEveryLineAreTheReaders) {
    std::string bytes;
    const std::size_t lengths[] = {0,   1,   63,  64,  65,  100, 150, 158, 159,
                                   160, 161, 200, 319, 320, 321, 480, 1000};
    for (std::size_t shift = 0; shift < 64; ++shift) {
        bytes += repeat('s', shift) + "\n";
        for (const std::size_t length : lengths) {
            bytes += repeat('a', length) + "\n";
            // Short lines between, so that groups can be passed whole.
            for (std::size_t i = 0; i < 12; ++i) bytes += repeat('b', 20 + 3 * i) + "\n";
        }
        if (shift % 8 == 3) bytes += "ff\fthen\n";
        if (shift % 8 == 6) bytes += "nul\0then\n"s;
    }
    TempReport report(bytes);
    ReportFile reader(report.get());
    std::vector<std::int64_t> after{0};  // the offset after each display line
    LineText text{};
    while (read_report_line(reader, text).got_text) after.push_back(reader.tell());
    ASSERT_GT(after.size(), 15000u);

    TempReport again(bytes);
    ReportFile file(again.get());
    const std::int64_t no_limit = std::numeric_limits<std::int64_t>::max();
    for (const auto scan_lines : {&scan_report_lines, &scan_report_lines_baseline}) {
        for (std::size_t from = 0; from + 1 < after.size(); from += 1 + from % 3) {
            for (const std::size_t count : {513, 900, 2000}) {
                const std::size_t to = std::min(from + count, after.size() - 1);
                const ReportScan scan = scan_lines(
                    file, after[from], static_cast<std::int64_t>(count), no_limit, nullptr);
                ASSERT_FALSE(scan.failed);
                ASSERT_EQ(scan.lines, static_cast<std::int64_t>(to - from))
                    << from << ", " << count;
                ASSERT_EQ(scan.position, after[to]) << from << ", " << count;
            }
        }
    }
    EXPECT_FALSE(file.take_faults().any());
}

// The viewer's report Stream: the skip reads the channel in blocks of 256
// KB (a dozen reads for 3 MB, where stdio over the stream would read 8 KB
// pieces), every read passing the fault plans, and the lines it
// gives, the page after it and the single bytes read through stdio then
// are those of a bare stdio stream.
TEST(SkipReportLines, OverTheViewersStreamInLargeBlocks) {
    std::mt19937 random(9);
    std::string text;
    while (text.size() < 3u << 20) {
        const unsigned kind = random() % 100;
        const std::size_t length = kind < 2 ? 161 + random() % 2000 : random() % 150;
        text += std::string(length, static_cast<char>('a' + random() % 26));
        text += kind == 50 ? '\f' : kind == 51 ? '\0' : '\n';
    }
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    TempReport plain_report(text);
    ReportFile plain(plain_report.get());
    const std::int64_t length = plain.measure_length();

    FaultInjection faults;
    ActiveFaults active(faults);
    Stream stream(StreamKind::report);
    ASSERT_TRUE(stream.open_memory(bytes, "rb"));
    ReportFile file(stream);
    ASSERT_EQ(file.measure_length(), length);
    for (const std::int64_t count : {1, 2, 1000, 30000, 31000}) {
        const unsigned long before = faults.files.operations();
        const ReportSkip skip = skip_report_lines(file, count);
        EXPECT_LT(faults.files.operations() - before, 16u) << count;
        plain.seek(0);
        const ReportSkip expected = skip_report_lines_by_reading(plain, count);
        ASSERT_EQ(skip.position, expected.position) << count;
        ASSERT_EQ(skip.reached_end, expected.reached_end) << count;

        // A page from there: the bytes one at a time, after the blocks.
        ReportPage page(file, length, 60, 80);
        ReportPage plain_page(plain, length, 60, 80);
        page.initial_fill(static_cast<std::int32_t>(count + 1));
        plain_page.initial_fill(static_cast<std::int32_t>(count + 1));
        for (int i = 0; i < page.lines(); ++i)
            ASSERT_EQ(as_line(page.line(i)), as_line(plain_page.line(i))) << count << ", " << i;
        EXPECT_EQ(page.page_up(), plain_page.page_up()) << count;
        EXPECT_EQ(page.line_down(), plain_page.line_down()) << count;
        for (int i = 0; i < page.lines(); ++i)
            ASSERT_EQ(as_line(page.line(i)), as_line(plain_page.line(i))) << count << ", " << i;
        EXPECT_EQ(page.vertical_range(), plain_page.vertical_range());
    }
    EXPECT_FALSE(file.take_faults().any());

    // The second read of a deep skip fails: a read fault, and the line
    // reader takes the skip on from where the blocks got to.
    faults.files.arm({StreamKind::report, FileOp::read}, 2, FileFault::fail);
    const ReportSkip skip = skip_report_lines(file, 30000);
    EXPECT_TRUE(file.take_faults().read);
    plain.seek(0);
    EXPECT_EQ(skip.position, skip_report_lines_by_reading(plain, 30000).position);
}

// --- find previous report line ---------------------------------------------

std::optional<Line> previous(const std::string& bytes, std::int64_t top_start) {
    TempReport report(bytes);
    ReportFile file(report.get());
    const auto found = find_previous_report_line(file, top_start);
    // Finding nothing is an ordinary answer and must not leave a fault behind.
    EXPECT_FALSE(file.take_faults().any());
    if (!found) return std::nullopt;
    return as_line(*found);
}

const std::vector<std::pair<const char*, std::string>>& tricky_files() {
    // Built on the first call and then shared, which is why the function can return a reference.
    static const std::vector<std::pair<const char*, std::string>> files = {
        {"short lines", "one\ntwo\r\n\nthree\n"},
        {"no final newline", "one\ntwo"},
        {"form feeds", "a\f\fb\n\fc"},
        {"159/160/161",
         repeat('a', 159) + "\n" + repeat('b', 160) + "\n" + repeat('c', 161) + "\n"},
        {"500 and short", "x\n" + repeat('y', 500) + "\nz\n"},
        {"200 and 320", "a\n" + repeat('b', 200) + "\n" + repeat('c', 320) + "\n\nd"},
        {"long lines with form feeds and NULs",
         repeat('e', 170) + "\f" + repeat('f', 300) + "\0\f"s + repeat('g', 200) + "\t\n"},
        {"one huge line", repeat('q', 5000)},
        {"NUL bytes", "ab\0cd\n\0\0\0\nef"s},
        {"binary", "\x01\x02\xfe\n\x7f\x80\r\r\n\x1a"s},
    };
    return files;
}

TEST(FindPreviousReportLine, EveryStartGivesALineEndingThere) {
    for (const auto& [name, bytes] : tricky_files())
        for (std::int64_t s = 1; s <= static_cast<std::int64_t>(bytes.size()); ++s) {
            // Takes each byte offset as a start, including those inside a line, where the answer
            // is the part of the line before it.
            const auto found = previous(bytes, s);
            ASSERT_TRUE(found) << name << " at " << s;
            EXPECT_EQ(found->end, s) << name;
            EXPECT_LT(found->start, s) << name;
            // A display line takes up 160 bytes at most, so it cannot begin further back than
            // that, nor before the start of the file.
            EXPECT_GE(found->start, std::max<std::int64_t>(s - 160, 0)) << name << " at " << s;
            EXPECT_LE(static_cast<std::int64_t>(found->text.size()), s - found->start) << name;
        }
}

// Going up gives the display lines reading forward gives, long lines
// included: the same pieces, no line that is not in the file.
TEST(FindPreviousReportLine, IsTheLineBeforeAsReadingForwardGivesIt) {
    for (const auto& [name, bytes] : tricky_files()) {
        const std::vector<Line> lines = model_lines(bytes);
        // Begins at 1, since the first line has none before it. The last line is covered below, by
        // asking from the end of the file.
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(previous(bytes, lines[i].start), lines[i - 1]) << name << " line " << i;
        if (!lines.empty()) {
            EXPECT_EQ(previous(bytes, static_cast<std::int64_t>(bytes.size())), lines.back())
                << name << " at the end";
        }
    }
}

TEST(FindPreviousReportLine, LongLinesGoUpInTheirPieces) {
    // 200 characters: 160 and 40 going down, and going up.
    const std::string bytes = "x\n" + repeat('y', 200) + "\nz\n";
    // The x line takes bytes 0 and 1 and the long line starts at 2. Its pieces are [2,162) and
    // [162,203), the second being 40 characters and the newline. Cutting 160 bytes back from the
    // end would give other pieces than going down.
    EXPECT_EQ(previous(bytes, 203), (Line{repeat('y', 40) + "\n", 162, 203}));
    EXPECT_EQ(previous(bytes, 162), (Line{repeat('y', 160), 2, 162}));
    EXPECT_EQ(previous(bytes, 2), (Line{"x\n", 0, 2}));

    // Longer than a read block, and than the first look back.
    const std::string huge = "a\n" + repeat('q', 100000);
    // Pieces start at 2 + 160 * k. As 100000 is 625 * 160, the last one is full and starts at
    // 100002 - 160 = 99842.
    EXPECT_EQ(previous(huge, 100002), (Line{repeat('q', 160), 99842, 100002}));
    EXPECT_EQ(previous(huge, 99842), (Line{repeat('q', 160), 99682, 99842}));
    EXPECT_EQ(previous(huge, 162), (Line{repeat('q', 160), 2, 162}));
    // A start inside a piece gets the piece it is in, cut there.
    EXPECT_EQ(previous(huge, 99841), (Line{repeat('q', 159), 99682, 99841}));
}

TEST(FindPreviousReportLine, SeveralAtOnceAreTheLinesBefore) {
    for (const auto& [name, bytes] : tricky_files()) {
        const std::vector<Line> lines = model_lines(bytes);
        TempReport report(bytes);
        ReportFile file(report.get());
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (int count : {1, 2, 5, 60}) {
                const std::vector<LineRecord> got =
                    previous_report_lines(file, lines[i].start, count);
                // Line i has only i lines before it, so near the top fewer come back than were
                // asked for.
                const std::size_t want = std::min<std::size_t>(i, static_cast<std::size_t>(count));
                ASSERT_EQ(got.size(), want) << name << " line " << i << " count " << count;
                for (std::size_t k = 0; k < want; ++k)
                    EXPECT_EQ(as_line(got[k]), lines[i - want + k]) << name << " line " << i;
            }
        EXPECT_FALSE(file.take_faults().any());
    }
}

TEST(FindPreviousReportLine, NothingBeforeTheStartOrPastTheEnd) {
    EXPECT_FALSE(previous("abc\n", 0));
    // A start beyond the end of the file: the reads find nothing there.
    EXPECT_FALSE(previous("abc\n", 400));
}

// --- faults ----------------------------------------------------------------

// A stream whose reads fail after `good_bytes` and whose seeks can be made
// to fail, to reach the file-error paths.
struct FaultyStream {
    std::string bytes;
    std::size_t good_bytes = 0;
    bool seeks_fail = false;
    std::size_t at = 0;

    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        auto* s = static_cast<FaultyStream*>(cookie);
        // With bytes still to come, -1 makes stdio see an error. At the true end the code below
        // copies nothing and returns 0, which stdio takes as the end of the file.
        if (s->at >= s->good_bytes && s->at < s->bytes.size()) return -1;
        // Stops a large request at good_bytes, so the good part is delivered first and only the
        // next call fails.
        const std::size_t n = std::min({size, s->bytes.size() - s->at, s->good_bytes - s->at});
        std::copy_n(s->bytes.data() + s->at, n, buffer);
        s->at += n;
        return static_cast<ssize_t>(n);
    }
    static int seek(void* cookie, off64_t* offset, int whence) {
        auto* s = static_cast<FaultyStream*>(cookie);
        if (s->seeks_fail) return -1;
        // A cookie's seek gets an offset relative to `whence` and has to write the resulting
        // absolute position back through the pointer, as stdio takes its own position from there.
        const off64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<off64_t>(s->at)
                                                  : static_cast<off64_t>(s->bytes.size());
        s->at = static_cast<std::size_t>(base + *offset);
        *offset = static_cast<off64_t>(s->at);
        return 0;
    }
    std::FILE* open() {
        // The stream keeps a pointer to this object, which must therefore stay in place until
        // fclose. There is no write or close function.
        return fopencookie(this, "rb", cookie_io_functions_t{&read, nullptr, &seek, nullptr});
    }
};

TEST(ReportFaults, ReadErrorKeepsTheLineAsFarAsRead) {
    FaultyStream stream{"abcdef\n", 3};
    std::FILE* f = stream.open();
    ASSERT_NE(f, nullptr);
    // Unbuffered, so that the failure comes at the byte it is set for.
    std::setvbuf(f, nullptr, _IONBF, 0);
    ReportFile file(f);
    LineText text{};
    const LineRead read = read_report_line(file, text);
    // Three characters came before the failure, so they count as a line even though the read broke
    // off.
    EXPECT_TRUE(read.got_text);
    EXPECT_STREQ(text.data(), "abc");
    const ReportFaults faults = file.take_faults();
    EXPECT_TRUE(faults.read);
    EXPECT_FALSE(faults.access);
    EXPECT_FALSE(file.take_faults().any());  // taken once
    std::fclose(f);
}

TEST(ReportFaults, FailedSeeksAreAccessFaultsAndTheOperationGoesOn) {
    FaultyStream stream{"a\fb\nc\n", 100};
    std::FILE* f = stream.open();
    ASSERT_NE(f, nullptr);
    ReportFile file(f);
    stream.seeks_fail = true;
    LineText text{};
    // The form feed's give-back fails: the line still ends at the form feed.
    EXPECT_TRUE(read_report_line(file, text).got_text);
    EXPECT_STREQ(text.data(), "a\n");
    EXPECT_FALSE(file.seek(0));
    EXPECT_EQ(file.tell(), -1);
    const ReportFaults faults = file.take_faults();
    EXPECT_TRUE(faults.access);
    EXPECT_FALSE(faults.read);
    // The page survives a stream that cannot seek at all.
    ReportPage page(file, 6, 4, 20);
    page.initial_fill(1);
    (void)page.end();
    (void)page.page_up();
    (void)page.line_down();
    EXPECT_TRUE(file.take_faults().access);
    std::fclose(f);
}

// A stream as a folder opens: every read fails, and the seek to its end
// gives the largest offset there is.
struct FolderStream {
    std::int64_t at = 0;
    static ssize_t read(void*, char*, std::size_t) {
        // Reading a folder on Linux fails with this error.
        errno = EISDIR;
        return -1;
    }
    static int seek(void* cookie, off64_t* offset, int whence) {
        auto* s = static_cast<FolderStream*>(cookie);
        // A seek to the end ignores the offset given. A relative seek works only with offset 0,
        // which merely asks for the position.
        if (whence == SEEK_END)
            s->at = std::numeric_limits<std::int64_t>::max();
        else if (whence == SEEK_SET)
            s->at = *offset;
        else if (*offset != 0)
            return -1;
        *offset = s->at;
        return 0;
    }
};

// Its length is the largest offset; started at line 2 or later it ends up at
// that end, and the window's range and the bars' moves stay in range.
TEST(ReportFaults, AFolderStartedAtALaterLineKeepsItsRangeInBounds) {
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    for (const std::int32_t start : {1, 2, 3, 1000, INT32_MAX}) {
        SCOPED_TRACE(start);
        FolderStream folder;
        std::FILE* f = fopencookie(
            &folder, "rb",
            cookie_io_functions_t{&FolderStream::read, nullptr, &FolderStream::seek, nullptr});
        ASSERT_NE(f, nullptr);
        ReportFile file(f);
        const std::int64_t length = file.measure_length();
        ASSERT_EQ(length, largest);
        ReportPage page(file, length, 10, 40);
        page.initial_fill(start);
        EXPECT_EQ(page.vertical_range(), largest);
        for (int i = 0; i < page.lines(); ++i) EXPECT_LE(page.line(i).start, page.line(i).end);
        EXPECT_GE(page.page_down().vertical.amount, 0);
        EXPECT_GE(page.page_up().vertical.amount, 0);
        (void)page.line_up();
        (void)page.line_down();
        EXPECT_EQ(page.end().vertical.amount, largest);
        EXPECT_TRUE(file.take_faults().read);
        std::fclose(f);
    }
}

// --- what is written -----------------------------------------------------------

LineRecord record_of(const std::string& text) {
    // Zeroing the record puts NULs after the text. The copy does not check the length, so the text
    // has to fit the array.
    LineRecord r{};
    std::copy(text.begin(), text.end(), r.text.begin());
    return r;
}

TEST(ReportWriting, VisiblePartAndTests) {
    const LineRecord line = record_of("abcdef\n");
    EXPECT_EQ(visible_part(line, 0, 5), "abcd");  // w - 1 characters
    // From column 3 there are exactly w - 1 = 4 characters left, and the newline is one of them.
    EXPECT_EQ(visible_part(line, 3, 5), "def\n");
    EXPECT_EQ(visible_part(line, 7, 5), "");  // h at the length: empty
    EXPECT_EQ(visible_part(line, 8, 5), "");
    EXPECT_TRUE(passes_printable_test(line, 0));
    EXPECT_FALSE(passes_printable_test(line, 6));  // the newline
    // Index 7 is the NUL after the text. The cases below set the bounds: a blank passes, while
    // 0x7F and 0x80 do not.
    EXPECT_FALSE(passes_printable_test(line, 7));
    EXPECT_FALSE(passes_printable_test(record_of("\x80x"), 0));
    EXPECT_TRUE(passes_printable_test(record_of(" x"), 0));
    EXPECT_FALSE(passes_printable_test(record_of("~\x7f"), 1));

    // Column right with w = 5 and h = 1: the character at index 4 enters.
    EXPECT_EQ(entering_at_right(record_of("abcde"), 1, 5), 'e');
    EXPECT_EQ(entering_at_right(record_of("abcd"), 1, 5), std::nullopt);
    EXPECT_EQ(entering_at_right(record_of("abcd\n"), 1, 5), std::nullopt);
    // On the left the entering character is the one at index h itself. Past the end of the text,
    // or on a control character such as CR, nothing enters.
    EXPECT_EQ(entering_at_left(record_of("abc"), 2), 'c');
    EXPECT_EQ(entering_at_left(record_of("abc"), 3), std::nullopt);
    EXPECT_EQ(entering_at_left(record_of("a\rc"), 1), std::nullopt);
}

}  // namespace
}  // namespace vod
