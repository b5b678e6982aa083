// The report viewer end to end on a queued backend: the window in both
// geometries, every scroll command by key and by arrow area, the start
// line, the dialogs, and a clean screen layer afterwards. The screen is read
// back as text at every wait.

#include "viewer/report_viewer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "designer_rig.hpp"
#include "driver/screen_text.hpp"
#include "fake_backend.hpp"
#include "os/memory.hpp"
#include "test_keys.hpp"

namespace vod {
namespace {

using testing_support::FakeBackend;

using namespace test_keys;

using Screen = std::vector<std::string>;  // code page 437, one byte a cell

// "Line 001 " and a column ruler, 150 characters: every cell tells where it
// came from.
std::string numbered_line(int number) {
    char head[16];
    std::snprintf(head, sizeof head, "Line %03d ", number);
    std::string line = head;
    for (int i = static_cast<int>(line.size()); i < 150; ++i)
        line += static_cast<char>('a' + i % 26);
    return line;
}

std::string numbered_report(int lines) {
    std::string bytes;
    for (int i = 1; i <= lines; ++i) bytes += numbered_line(i) + "\n";
    return bytes;
}

class ReportViewerTest : public ::testing::Test {
protected:
    void TearDown() override { clear_allocation_failures(); }

    void start(ScreenRows rows) {
        std::string error;
        auto font = Font::load("", error);
        ASSERT_TRUE(font) << error;
        designer_.reset();
        driver_ = std::make_unique<Driver>(backend, *font, rows);
        designer_ = std::make_unique<Designer>(*driver_);
        ASSERT_TRUE(testing_support::ready_screen_layer(designer_->screen));
        // The screen at each wait, by the number of inputs taken before it.
        backend.on_present = [this](const ScreenView& view, int taken) {
            screens[taken] = read_screen_cp437(view);
        };
    }

    void write_report(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_.path() / name, std::ios::binary) << bytes;
    }

    // Views `path` from `start_line`; the keys must end the viewer.
    void view(const std::string& path, std::int32_t start_line = 0, bool marking = false,
              std::int16_t* flag = nullptr) {
        designer_->current_item_record.item_path = path;
        designer_->current_item_record.report_start_line = start_line;
        run_report_viewer(*designer_, nullptr, marking, flag, false);
    }

    Designer& designer() { return *designer_; }
    Screen screen_now() const { return read_screen_cp437(driver_->screen_view()); }
    const Geometry& g() { return designer_->screen.geometry; }

    // The screen at the wait after `inputs` inputs.
    const Screen& at(int inputs) {
        static const Screen blank(60, std::string(80, ' '));
        const auto found = screens.find(inputs);
        EXPECT_TRUE(found != screens.end()) << "no wait after " << inputs << " inputs";
        return found == screens.end() ? blank : found->second;
    }
    static std::string cells(const Screen& s, int row, int col, int count) {
        return s[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(col),
                                                       static_cast<std::size_t>(count));
    }
    static bool shows(const Screen& s, const std::string& text) {
        for (const std::string& row : s)
            if (row.find(text) != std::string::npos) return true;
        return false;
    }

    // Only Tab and Escape in the hot-key table, no area left.
    void expect_clean_screen_layer() {
        const HotKeyTable& keys = designer_->screen.hot_key_table();
        EXPECT_EQ(keys[0], (KeyPair{0x09, scan::tab}));
        EXPECT_EQ(keys[1], (KeyPair{0x1B, scan::escape}));
        EXPECT_EQ(keys[2], (KeyPair{0, 0}));
        EXPECT_TRUE(designer_->screen.areas().empty());
    }

    FakeBackend backend;
    std::map<int, Screen> screens;

private:
    // The current directory while the test runs.
    testing_support::ScratchFolder folder_{"vod_report_viewer"};
    std::unique_ptr<Driver> driver_;
    std::unique_ptr<Designer> designer_;
};

// The keys of one wait, over every mode and focus.
TEST(ReportKeys, WholeTable) {
    const std::vector<KeyPair> cursor = {up_key, down_key, left_key, right_key};
    const std::vector<KeyPair> paging = {page_down_key, page_up_key, ctrl_right_key,
                                         ctrl_left_key, home_key,    end_key};
    std::vector<KeyPair> plain = cursor;
    plain.insert(plain.end(), paging.begin(), paging.end());
    std::vector<KeyPair> marking_on_report = cursor;
    marking_on_report.push_back(enter_key);
    struct Row {
        KeyContext context;
        std::vector<KeyPair> keys;
    };
    const Row table[] = {
        {{false, true}, plain},
        {{false, false}, plain},
        {{true, true}, marking_on_report},
        {{true, false}, {}},
    };
    for (const Row& row : table)
        EXPECT_EQ(report_keys(row.context), row.keys)
            << "marking " << row.context.marking << ", on item " << row.context.focus_on_item;
}

// Each command code to its operation, told apart by what it asks of the
// screen on a page where every move is possible.
TEST(ReportCommands, CodesChooseTheirOperations) {
    std::string bytes;
    for (int i = 1; i <= 60; ++i) bytes += numbered_line(i) + "\n";
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    struct Row {
        std::uint8_t code;
        ScreenUpdate screen;
        int top_after;  // index of the top line after the command, from line 20
        int h_after;    // from h = 10
    };
    const Row table[] = {
        {scan::down, ScreenUpdate::line_in_at_bottom, 20, 10},
        {scan::up, ScreenUpdate::line_in_at_top, 18, 10},
        {scan::right, ScreenUpdate::shift_left, 19, 11},
        {scan::left, ScreenUpdate::shift_right, 19, 9},
        {scan::page_down, ScreenUpdate::redraw_printable, 26, 10},
        {report_code::page_down_area, ScreenUpdate::redraw_printable, 26, 10},
        {scan::page_up, ScreenUpdate::redraw_printable, 12, 10},
        {report_code::page_up_area, ScreenUpdate::redraw_printable, 12, 10},
        {scan::ctrl_right, ScreenUpdate::redraw_printable, 19, 20},
        {report_code::half_page_right_area, ScreenUpdate::redraw_printable, 19, 20},
        {scan::ctrl_left, ScreenUpdate::redraw_printable, 19, 0},
        {report_code::half_page_left_area, ScreenUpdate::redraw_printable, 19, 0},
        {scan::home, ScreenUpdate::redraw_all, 0, 0},
        {scan::end, ScreenUpdate::redraw_all, 50, 0},
        {scan::enter, ScreenUpdate::none, 19, 10},
        {0x85, ScreenUpdate::none, 19, 10},
    };
    for (const Row& row : table) {
        std::rewind(f);
        ReportFile file(f);
        ReportPage page(file, static_cast<std::int64_t>(bytes.size()), 10, 21);
        page.initial_fill(20);
        for (int i = 0; i < 10; ++i) (void)page.column_right();
        const ScrollResult result = run_report_command(page, row.code);
        EXPECT_EQ(result.screen, row.screen) << int{row.code};
        EXPECT_EQ(page.line(0).view().substr(0, 8), numbered_line(row.top_after + 1).substr(0, 8))
            << int{row.code};
        EXPECT_EQ(page.h(), row.h_after) << int{row.code};
    }
    std::fclose(f);
}

struct GeometryCase {
    ScreenRows rows;
    int bottom_row;  // B = R - 4
};

TEST_F(ReportViewerTest, WindowInPlainViewingAtBothHeights) {
    for (const GeometryCase c :
         {GeometryCase{ScreenRows::rows60, 56}, GeometryCase{ScreenRows::rows25, 21}}) {
        screens.clear();
        start(c.rows);
        write_report("REPORT.TXT", numbered_report(100));
        backend.key(escape_key);
        const int before = backend.inputs_taken;
        view("REPORT.TXT");
        const Screen& s = at(before);
        const int R = g().R, B = c.bottom_row;
        EXPECT_NE(s[0].find("REPORT.TXT"), std::string::npos);
        EXPECT_EQ(cells(s, 1, 1, 20), std::string(20, ' '));
        EXPECT_EQ(cells(s, 2, 1, 9), "Line 001 ");
        // w - 1 = 76 characters, then the blank column before the bar.
        EXPECT_EQ(cells(s, 2, 1, 76), numbered_line(1).substr(0, 76));
        EXPECT_EQ(cells(s, 2, 77, 1), " ");
        EXPECT_EQ(cells(s, B - 1, 1, 9), "Line " + std::string(numbered_line(B - 2).substr(5, 4)));
        EXPECT_EQ(cells(s, B - 1, 78, 1), "\x1F");  // the vertical bar's down arrow
        EXPECT_EQ(cells(s, 2, 78, 1), "\x1E");
        EXPECT_EQ(cells(s, B, 0, 1), "\x11");  // the horizontal bar on row B
        EXPECT_EQ(cells(s, B, 79, 1), "\x10");
        EXPECT_EQ(cells(s, R - 2, 70, 8), " Escape ");
        // Closed again: what was under the window is back.
        EXPECT_FALSE(shows(screen_now(), "Line 001"));
        expect_clean_screen_layer();
    }
}

TEST_F(ReportViewerTest, EveryScrollCommandByKey) {
    start(ScreenRows::rows60);
    write_report("REPORT.TXT", numbered_report(120));
    const KeyPair keys[] = {down_key,  up_key,   page_down_key,  page_up_key,   end_key,   home_key,
                            right_key, left_key, ctrl_right_key, ctrl_left_key, escape_key};
    for (const KeyPair& k : keys) backend.key(k);
    view("REPORT.TXT");
    const auto top = [&](int inputs) { return cells(at(inputs), 2, 1, 8); };
    const auto bottom = [&](int inputs) { return cells(at(inputs), 55, 1, 8); };
    EXPECT_EQ(top(1), "Line 002");  // line down
    EXPECT_EQ(bottom(1), "Line 055");
    EXPECT_EQ(top(2), "Line 001");  // line up
    EXPECT_EQ(top(3), "Line 052");  // page down: n - 3 = 51 lines
    EXPECT_EQ(bottom(3), "Line 105");
    EXPECT_EQ(top(4), "Line 001");  // page up
    EXPECT_EQ(top(5), "Line 067");  // End: the last line on the last row
    EXPECT_EQ(bottom(5), "Line 120");
    EXPECT_EQ(top(6), "Line 001");                 // Home
    EXPECT_EQ(cells(at(7), 2, 1, 8), "ine 001 ");  // column right
    EXPECT_EQ(cells(at(7), 2, 1, 76), numbered_line(1).substr(1, 76));
    EXPECT_EQ(top(8), "Line 001");                                       // column left
    EXPECT_EQ(cells(at(9), 2, 1, 76), numbered_line(1).substr(38, 76));  // h = w div 2
    EXPECT_EQ(top(10), "Line 001");
    expect_clean_screen_layer();
}

TEST_F(ReportViewerTest, ArrowAreasPageAndHalfPage) {
    start(ScreenRows::rows60);
    write_report("REPORT.TXT", numbered_report(120));
    const auto click_cell = [&](int row, int col) { backend.click(col * 8 + 4, row * 8 + 4); };
    click_cell(55, 78);  // bottom of the vertical bar: page down
    click_cell(2, 78);   // top: page up
    click_cell(56, 79);  // right end of the horizontal bar: half page right
    click_cell(56, 0);   // left end: half page left
    backend.key(escape_key);
    view("REPORT.TXT");
    // A press chooses the area; the release that follows is passed over.
    EXPECT_EQ(cells(at(1), 2, 1, 8), "Line 052");
    EXPECT_EQ(cells(at(3), 2, 1, 8), "Line 001");
    EXPECT_EQ(cells(at(5), 2, 1, 76), numbered_line(1).substr(38, 76));
    EXPECT_EQ(cells(at(7), 2, 1, 8), "Line 001");
    expect_clean_screen_layer();
}

TEST_F(ReportViewerTest, ScrollingWorksWithTheFocusOnTheButtonRow) {
    start(ScreenRows::rows25);
    write_report("REPORT.TXT", numbered_report(40));
    backend.key(tab_key).key(down_key).key(page_down_key).key(escape_key);
    view("REPORT.TXT");
    EXPECT_EQ(cells(at(2), 2, 1, 8), "Line 002");
    EXPECT_EQ(cells(at(3), 2, 1, 8), "Line 018");  // n = 19, 16 lines on
}

TEST_F(ReportViewerTest, StartLine) {
    struct Case {
        std::int32_t start_line;
        const char* top;
    };
    start(ScreenRows::rows25);  // 19 text rows
    write_report("REPORT.TXT", numbered_report(50));
    for (const Case c :
         {Case{-3, "Line 001"}, Case{0, "Line 001"}, Case{1, "Line 001"}, Case{30, "Line 030"},
          Case{50, "Line 050"}, Case{51, "Line 032"}, Case{5000, "Line 032"}}) {
        screens.clear();
        backend.key(escape_key);
        view("REPORT.TXT", c.start_line);
        EXPECT_EQ(cells(at(backend.inputs_taken - 1), 2, 1, 8), c.top) << c.start_line;
    }
}

// A skip to the start line that runs past the timing shows "Please wait."
// (on a screen presented before any wait) and takes it away before the
// first page; a quick one shows nothing. The clock is the test's: each look
// at it is a second later, or it stands still.
TEST_F(ReportViewerTest, ALongSkipShowsPleaseWaitUntilTheFirstPage) {
    struct Case {
        const char* name;
        std::int32_t start_line;
        std::chrono::seconds tick;  // how far the clock moves at each look
        bool notice;
    };
    const std::vector<Case> cases = {
        {"a long skip", 400, std::chrono::seconds(1), true},
        {"a skip the clock does not see run", 400, std::chrono::seconds(0), false},
        {"no skip", 1, std::chrono::seconds(1), false},
    };
    start(ScreenRows::rows60);
    write_report("REPORT.TXT", numbered_report(500));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Screen> presented;  // every screen handed to the display
        int presented_before_wait = -1;
        backend.on_present = [&](const ScreenView& v, int) {
            presented.push_back(read_screen_cp437(v));
        };
        auto clock = std::chrono::steady_clock::time_point{};
        WaitNoticeTiming timing;
        timing.now = [&] { return clock += c.tick; };
        backend.key(escape_key);
        designer().current_item_record.item_path = "REPORT.TXT";
        designer().current_item_record.report_start_line = c.start_line;
        presented_before_wait = static_cast<int>(presented.size());
        run_report_viewer(designer(), nullptr, false, nullptr, false, nullptr, timing);
        ASSERT_GE(presented.size(), 1u);
        bool notice = false;
        for (std::size_t k = static_cast<std::size_t>(presented_before_wait);
             k + 1 < presented.size(); ++k)
            notice |= shows(presented[k], "Please wait.");
        EXPECT_EQ(notice, c.notice);
        // The first page, without the notice, at the viewer's wait.
        const Screen& first = presented.back();
        EXPECT_FALSE(shows(first, "Please wait."));
        EXPECT_EQ(cells(first, 2, 1, 8), c.start_line > 1 ? "Line 400" : "Line 001");
        EXPECT_EQ(cells(first, 30, 1, 8), c.start_line > 1 ? "Line 428" : "Line 029");
        expect_clean_screen_layer();
    }
}

TEST_F(ReportViewerTest, RedrawsAfterPagingApplyThePrintableTest) {
    start(ScreenRows::rows25);
    // A line starting with a byte above 7Eh, one with a carriage return,
    // one empty: written at the first fill, left blank by a full redraw.
    write_report("REPORT.TXT", "\x80high\n\rcr\n\nplain\n");
    backend.key(page_down_key).key(escape_key);
    view("REPORT.TXT");
    EXPECT_EQ(cells(at(0), 2, 1, 5), "\x80high");
    EXPECT_EQ(cells(at(0), 5, 1, 5), "plain");
    // Nothing to page down to: the same lines, redrawn with the test.
    EXPECT_EQ(cells(at(1), 2, 1, 5), "     ");
    EXPECT_EQ(cells(at(1), 3, 1, 3), "   ");
    EXPECT_EQ(cells(at(1), 5, 1, 5), "plain");
}

TEST_F(ReportViewerTest, MarkingGeometryLeavesTheReportStill) {
    for (const GeometryCase c :
         {GeometryCase{ScreenRows::rows60, 48}, GeometryCase{ScreenRows::rows25, 20}}) {
        screens.clear();
        start(c.rows);
        write_report("REPORT.TXT", numbered_report(100));
        designer().selected_slot = 0;
        designer().called_item_table[0] = HierarchyRecord{};
        std::int16_t flag = 7;
        backend.key(down_key).key(page_down_key).key(end_key).key(escape_key);
        const int before = backend.inputs_taken;
        view("REPORT.TXT", 0, true, &flag);
        const int B = c.bottom_row;
        for (int i = 0; i <= 3; ++i) {
            const Screen& s = at(before + i);
            EXPECT_EQ(cells(s, 2, 1, 8), "Line 001") << i;
            EXPECT_EQ(cells(s, B - 1, 1, 9),
                      "Line " + std::string(numbered_line(B - 2).substr(5, 4)));
            EXPECT_EQ(cells(s, B, 0, 1), "\x11");
        }
        EXPECT_TRUE(shows(at(before), "  Undo  "));
        EXPECT_EQ(flag, 7);  // left without a change
        expect_clean_screen_layer();
    }
}

TEST_F(ReportViewerTest, MissingReportShowsTheAccessBox) {
    start(ScreenRows::rows60);
    backend.key(enter_key).key(escape_key);
    view("NOSUCH.TXT");
    EXPECT_TRUE(shows(at(0), "Unable to access the specified item."));
    EXPECT_TRUE(shows(at(1), "Unable to access the specified item."));  // Enter is ignored
    EXPECT_EQ(backend.inputs_taken, 2);
    expect_clean_screen_layer();
}

TEST_F(ReportViewerTest, PathIsResolvedButShownAsWritten) {
    start(ScreenRows::rows60);
    std::filesystem::create_directory("reports");
    write_report("reports/weekly.txt", numbered_report(3));
    backend.key(escape_key);
    view("REPORTS\\WEEKLY.TXT");
    EXPECT_TRUE(shows(at(0), "REPORTS\\WEEKLY.TXT"));
    EXPECT_EQ(cells(at(0), 2, 1, 8), "Line 001");
}

TEST_F(ReportViewerTest, EachSetUpBlockCanFail) {
    start(ScreenRows::rows60);
    write_report("REPORT.TXT", numbered_report(10));
    // n = 54, w = 77: the record pointers, the records, the display buffer.
    for (const std::size_t size : {std::size_t{54 * 4}, std::size_t{54 * 170}, std::size_t{77}}) {
        screens.clear();
        fail_allocation_of_size(size, 1);
        backend.key(escape_key);
        const int before = backend.inputs_taken;
        view("REPORT.TXT");
        EXPECT_TRUE(shows(at(before), "Insufficent memory to execute requested")) << size;
        EXPECT_EQ(backend.inputs_taken, before + 1) << size;  // no viewer wait after it
        EXPECT_FALSE(shows(screen_now(), "REPORT.TXT")) << size;
        expect_clean_screen_layer();
        clear_allocation_failures();
    }
}

TEST_F(ReportViewerTest, ReadErrorsShowTheReadDialog) {
    start(ScreenRows::rows25);
    write_report("R.TXT", numbered_report(40));
    // The first read of the report fails with the stream's error set.
    designer().screen.faults().files.arm({StreamKind::report, FileOp::read}, 1, FileFault::fail);
    backend.key(escape_key, 4);
    view("R.TXT");
    bool read_dialog = false;
    for (const auto& [inputs, screen] : screens)
        read_dialog |= shows(screen, "Unable to read report file.");
    EXPECT_TRUE(read_dialog);
    expect_clean_screen_layer();
}

TEST_F(ReportViewerTest, BinaryReportsScrollWithoutHarm) {
    start(ScreenRows::rows25);
    std::mt19937 random(3);
    std::string bytes(40000, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    bytes += std::string(3000, 'z');  // a long line with no newline at the end
    write_report("BINARY.DAT", bytes);
    const KeyPair keys[] = {down_key, up_key,    page_down_key, page_up_key,    end_key,
                            home_key, right_key, left_key,      ctrl_right_key, ctrl_left_key};
    for (int i = 0; i < 300; ++i) backend.key(keys[random() % std::size(keys)]);
    backend.key(end_key).key(escape_key);
    // Only the last screen is read back: reading every one is slow.
    const auto read_back = backend.on_present;
    backend.on_present = [&](const ScreenView& view, int taken) {
        if (taken == 301) read_back(view, taken);
    };
    view("BINARY.DAT");
    // End: the tail of the long line at the bottom.
    EXPECT_TRUE(shows(at(backend.inputs_taken - 1), std::string(76, 'z')));
    expect_clean_screen_layer();
}

}  // namespace
}  // namespace vod
