#include "viewer/report_lines.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "temp_report.hpp"

namespace vod {
namespace {

using namespace std::string_literals;

using testing_support::TempReport;

struct Line {
    std::string text;
    std::int64_t start = 0;
    std::int64_t end = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
    out << "[" << line.start << "," << line.end << ") \"";
    for (char c : line.text) {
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
        record.start = file.tell();
        if (!read_report_line(file, record.text).got_text) break;
        record.end = file.tell();
        lines.push_back(as_line(record));
        if (lines.size() > bytes.size() + 1) break;  // no progress: fails below
    }
    EXPECT_FALSE(file.take_faults().any());
    return lines;
}

// The display lines as an independent reading of the rules: at most 160
// bytes up to and with a newline; the text ends at a NUL; a form feed before
// it ends the line (as a newline) and the rest is read again; tabs are
// blanks.
std::vector<Line> model_lines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::string raw = bytes.substr(at, 160);
        if (const auto nl = raw.find('\n'); nl != std::string::npos) raw.resize(nl + 1);
        std::string text = raw.substr(0, raw.find('\0'));
        std::size_t consumed = raw.size();
        if (const auto ff = text.find('\f'); ff != std::string::npos) {
            text = text.substr(0, ff) + "\n";
            consumed = ff + 1;
        }
        for (char& c : text)
            if (c == '\t') c = ' ';
        lines.push_back(
            Line{text, static_cast<std::int64_t>(at), static_cast<std::int64_t>(at + consumed)});
        at += consumed;
    }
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
        EXPECT_EQ(model_lines(c.bytes), c.expected) << "model: " << c.name;
    }
}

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
    ASSERT_EQ(lines.size(), 625u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].start, static_cast<std::int64_t>(i * 160));
        EXPECT_EQ(lines[i].end - lines[i].start, 160);
    }
}

TEST(ReadReportLine, MatchesModelOnRandomBytes) {
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'b', ' ', '\t', '\n', '\r', '\f', '\0', '\x80', '\xff'};
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 700, 'a');
        for (char& c : bytes) c = alphabet[random() % sizeof alphabet];
        EXPECT_EQ(read_all(bytes), model_lines(bytes)) << round;
    }
}

// --- find previous report line ---------------------------------------------

std::optional<Line> previous(const std::string& bytes, std::int64_t top_start) {
    TempReport report(bytes);
    ReportFile file(report.get());
    const auto found = find_previous_report_line(file, top_start);
    EXPECT_FALSE(file.take_faults().any());
    if (!found) return std::nullopt;
    return as_line(*found);
}

const std::vector<std::pair<const char*, std::string>>& tricky_files() {
    static const std::vector<std::pair<const char*, std::string>> files = {
        {"short lines", "one\ntwo\r\n\nthree\n"},
        {"no final newline", "one\ntwo"},
        {"form feeds", "a\f\fb\n\fc"},
        {"159/160/161",
         repeat('a', 159) + "\n" + repeat('b', 160) + "\n" + repeat('c', 161) + "\n"},
        {"500 and short", "x\n" + repeat('y', 500) + "\nz\n"},
        {"one huge line", repeat('q', 5000)},
        {"NUL bytes", "ab\0cd\n\0\0\0\nef"s},
        {"binary", "\x01\x02\xfe\n\x7f\x80\r\r\n\x1a"s},
    };
    return files;
}

TEST(FindPreviousReportLine, EveryStartGivesALineEndingThere) {
    for (const auto& [name, bytes] : tricky_files())
        for (std::int64_t s = 1; s <= static_cast<std::int64_t>(bytes.size()); ++s) {
            const auto found = previous(bytes, s);
            ASSERT_TRUE(found) << name << " at " << s;
            EXPECT_EQ(found->end, s) << name;
            EXPECT_LT(found->start, s) << name;
            EXPECT_GE(found->start, std::max<std::int64_t>(s - 160, 0)) << name << " at " << s;
            EXPECT_LE(static_cast<std::int64_t>(found->text.size()), s - found->start) << name;
        }
}

TEST(FindPreviousReportLine, IsTheLineBeforeWhereLinesAreShort) {
    for (const auto& [name, bytes] : tricky_files()) {
        const std::vector<Line> lines = model_lines(bytes);
        const auto split_piece = [&](std::size_t k) {
            return lines[k].end - lines[k].start == 160 && lines[k].text.back() != '\n';
        };
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // Pieces of a split line and the line after them: see below.
            if (split_piece(i - 1) || (i >= 2 && split_piece(i - 2))) continue;
            EXPECT_EQ(previous(bytes, lines[i].start), lines[i - 1]) << name << " line " << i;
        }
    }
}

TEST(FindPreviousReportLine, StopsOnSplitLines) {
    const std::string bytes = "x\n" + repeat('y', 500) + "\nz\n";
    const std::vector<Line> lines = model_lines(bytes);
    ASSERT_EQ(lines[2].start, 162);
    // Reading from 161 bytes back, no read ends at the starts of the second
    // and third pieces of the long line: the 160 bytes before them are taken.
    EXPECT_EQ(previous(bytes, lines[3].start), lines[2]);
    EXPECT_EQ(previous(bytes, lines[4].start), lines[3]);
    // The first piece starts after a newline and is found as written.
    EXPECT_EQ(previous(bytes, lines[2].start), lines[1]);
    // Before the line after it, the reads from 161 bytes back end exactly at
    // the long line's newline, which so comes up as a line of its own.
    EXPECT_EQ(previous(bytes, lines[5].start), (Line{"\n", 502, 503}));

    const std::string huge = repeat('q', 10000);
    EXPECT_EQ(previous(huge, 9999), (Line{repeat('q', 160), 9839, 9999}));
    // The last byte alone ends exactly at the end of the file.
    EXPECT_EQ(previous(huge, 10000), (Line{"q", 9999, 10000}));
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
        if (s->at >= s->good_bytes && s->at < s->bytes.size()) return -1;
        const std::size_t n = std::min({size, s->bytes.size() - s->at, s->good_bytes - s->at});
        std::copy_n(s->bytes.data() + s->at, n, buffer);
        s->at += n;
        return static_cast<ssize_t>(n);
    }
    static int seek(void* cookie, off64_t* offset, int whence) {
        auto* s = static_cast<FaultyStream*>(cookie);
        if (s->seeks_fail) return -1;
        const off64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<off64_t>(s->at)
                                                  : static_cast<off64_t>(s->bytes.size());
        s->at = static_cast<std::size_t>(base + *offset);
        *offset = static_cast<off64_t>(s->at);
        return 0;
    }
    std::FILE* open() {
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
    page.end();
    page.page_up();
    page.line_down();
    EXPECT_TRUE(file.take_faults().access);
    std::fclose(f);
}

// --- what is written -----------------------------------------------------------

LineRecord record_of(const std::string& text) {
    LineRecord r{};
    std::copy(text.begin(), text.end(), r.text.begin());
    return r;
}

TEST(ReportWriting, VisiblePartAndTests) {
    const LineRecord line = record_of("abcdef\n");
    EXPECT_EQ(visible_part(line, 0, 5), "abcd");  // w - 1 characters
    EXPECT_EQ(visible_part(line, 3, 5), "def\n");
    EXPECT_EQ(visible_part(line, 7, 5), "");  // h at the length: empty
    EXPECT_EQ(visible_part(line, 8, 5), "");
    EXPECT_TRUE(passes_printable_test(line, 0));
    EXPECT_FALSE(passes_printable_test(line, 6));  // the newline
    EXPECT_FALSE(passes_printable_test(line, 7));
    EXPECT_FALSE(passes_printable_test(record_of("\x80x"), 0));
    EXPECT_TRUE(passes_printable_test(record_of(" x"), 0));
    EXPECT_FALSE(passes_printable_test(record_of("~\x7f"), 1));

    // Column right with w = 5 and h = 1: the character at index 4 enters.
    EXPECT_EQ(entering_at_right(record_of("abcde"), 1, 5), 'e');
    EXPECT_EQ(entering_at_right(record_of("abcd"), 1, 5), std::nullopt);
    EXPECT_EQ(entering_at_right(record_of("abcd\n"), 1, 5), std::nullopt);
    EXPECT_EQ(entering_at_left(record_of("abc"), 2), 'c');
    EXPECT_EQ(entering_at_left(record_of("abc"), 3), std::nullopt);
    EXPECT_EQ(entering_at_left(record_of("a\rc"), 1), std::nullopt);
}

}  // namespace
}  // namespace vod
