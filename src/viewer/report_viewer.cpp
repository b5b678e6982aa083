#include "viewer/report_viewer.hpp"

#include <cstdio>
#include <memory>
#include <string>

#include "formats/item_path.hpp"
#include "os/streams.hpp"
#include "screen/dialogs.hpp"
#include "viewer/report_window.hpp"
#include "viewer/viewer_dialogs.hpp"

namespace vod {
namespace {

// The set-up blocks keep the sizes the designer has always asked for (a
// 4-byte record pointer and a 170-byte record a line, w bytes of display
// buffer), so that each can be made to fail by its size. The records
// themselves live in the page, which holds 64-bit offsets.
constexpr std::size_t record_pointer_bytes = 4;
constexpr std::size_t line_record_bytes = 170;

// The dialogs for what went wrong on the file during one operation. Each is
// shown once however often its fault came up (a failing stream would
// otherwise ask for one dialog per line read), and the viewer carries on.
void show_faults(ScreenLayer& screen, const BlockPtr& caller_buffer, ReportFile& file) {
    const ReportFaults faults = file.take_faults();
    if (faults.access) access_error_dialog(screen, caller(caller_buffer), FileKind::report);
    if (faults.read) read_error_dialog(screen, caller(caller_buffer), FileKind::report);
}

class ReportHooks final : public ViewerHooks {
public:
    ReportHooks(ScreenLayer& screen, const BlockPtr& caller_buffer, ReportFile& file,
                ReportPage& page, Block& display_buffer, const ReportWindowGeometry& window)
        : screen_(screen),
          caller_buffer_(caller_buffer),
          file_(file),
          page_(page),
          display_buffer_(display_buffer),
          window_(window) {}

    void erase_button_row() override { screen_.clear_button_bar(); }

    void add_keys(const KeyContext& context) override {
        for (const KeyPair& key : report_keys(context))
            screen_.add_hot_key(key.character, key.scan);
    }

    void remove_keys(const KeyContext& context) override {
        for (const KeyPair& key : report_keys(context))
            screen_.remove_hot_key(key.character, key.scan);
    }

    void item_command(std::uint8_t code) override {
        const ScrollResult result = run_report_command(page_, code);
        show_scroll(screen_.driver, display_buffer_, window_, page_, result);
        show_faults(screen_, caller_buffer_, file_);
    }

private:
    ScreenLayer& screen_;
    const BlockPtr& caller_buffer_;
    ReportFile& file_;
    ReportPage& page_;
    Block& display_buffer_;
    const ReportWindowGeometry& window_;
};

// Shows the wait notice once the skip to the start line has run longer
// than the timing allows.
class NoticeWhileSkipping final : public SkipProgress {
public:
    NoticeWhileSkipping(WaitNotice& notice, const WaitNoticeTiming& timing)
        : notice_(notice), timing_(timing), started_(timing.now()) {}
    void skipping() override {
        if (!notice_.shown() && timing_.now() - started_ >= timing_.after) notice_.show();
    }

private:
    WaitNotice& notice_;
    const WaitNoticeTiming& timing_;
    std::chrono::steady_clock::time_point started_;
};

void register_arrow_areas(ScreenLayer& screen, const ReportWindowGeometry& window) {
    const int C = window.cols, B = window.bottom_row;
    screen.set_area_cells(C - 2, 2, C, 3, report_code::page_up_area, true);
    screen.set_area_cells(C - 2, B - 1, C, B, report_code::page_down_area, true);
    screen.set_area_cells(0, B, 2, B + 1, report_code::half_page_left_area, true);
    screen.set_area_cells(C - 2, B, C, B + 1, report_code::half_page_right_area, true);
}

}  // namespace

std::vector<KeyPair> report_keys(const KeyContext& context) {
    std::vector<KeyPair> keys;
    if (!context.marking || context.focus_on_item)
        for (std::uint8_t code : {scan::up, scan::down, scan::left, scan::right})
            keys.push_back(KeyPair{0, code});
    if (!context.marking)
        for (std::uint8_t code : {scan::page_down, scan::page_up, scan::ctrl_right, scan::ctrl_left,
                                  scan::home, scan::end})
            keys.push_back(KeyPair{0, code});
    if (context.marking && context.focus_on_item) keys.push_back(KeyPair{0x0D, scan::enter});
    return keys;
}

ScrollResult run_report_command(ReportPage& page, std::uint8_t code) {
    switch (code) {
        case scan::down:
            return page.line_down();
        case scan::up:
            return page.line_up();
        case scan::right:
            return page.column_right();
        case scan::left:
            return page.column_left();
        case scan::page_down:
        case report_code::page_down_area:
            return page.page_down();
        case scan::page_up:
        case report_code::page_up_area:
            return page.page_up();
        case scan::ctrl_right:
        case report_code::half_page_right_area:
            return page.half_page_right();
        case scan::ctrl_left:
        case report_code::half_page_left_area:
            return page.half_page_left();
        case scan::home:
            return page.home();
        case scan::end:
            return page.end();
        default:
            return {};
    }
}

void run_report_viewer(Designer& designer, const BlockPtr& caller_buffer, bool marking,
                       std::int16_t* result_flag, bool save_button, ViewerPlay* play,
                       const WaitNoticeTiming& timing) {
    ScreenLayer& screen = designer.screen;
    Driver& driver = designer.driver;
    // The title and the dialogs show the path as the author wrote it; the
    // file opened is the one it names on this machine.
    const std::string path = designer.current_item_record.item_path;
    // A name that is no regular file (a FIFO, a device, a folder) is refused
    // like one that cannot be opened, before anything waits on it.
    Stream stream(StreamKind::report);
    if (!stream.open(resolve_item_path(path), "rb")) {
        item_access_box(screen, caller_buffer);
        return;
    }
    ReportFile file(stream);
    const std::int64_t length = file.measure_length();

    const ReportWindowGeometry window = report_window_geometry(screen.geometry, marking);
    const CellCorners frame = window.frame();
    driver.open_window(frame);
    driver.window_title(frame, path);

    const auto n = static_cast<std::size_t>(window.lines);
    BlockPtr display_buffer;
    if (allocation_permitted(n * record_pointer_bytes) &&
        allocation_permitted(n * line_record_bytes))
        display_buffer = allocate_block(static_cast<std::size_t>(window.width));
    if (!display_buffer) {
        out_of_memory_dialog(screen, caller(caller_buffer));
        driver.close_window(frame);
        return;
    }

    ReportPage page(file, length, window.lines, window.width);
    {
        WaitNotice notice(screen);
        NoticeWhileSkipping progress(notice, timing);
        page.initial_fill(designer.current_item_record.report_start_line, &progress);
        notice.take_away(caller_buffer);
    }
    redraw_report(driver, *display_buffer, window, page, false);
    create_report_bars(driver, window, page);
    if (!marking) register_arrow_areas(screen, window);
    show_faults(screen, caller_buffer, file);

    ReportHooks hooks(screen, caller_buffer, file, page, *display_buffer, window);
    run_viewer_command_loop(designer, hooks,
                            ViewerCall{caller_buffer, marking, result_flag, save_button, play});

    screen.remove_areas({report_code::page_up_area, report_code::page_down_area,
                         report_code::half_page_left_area, report_code::half_page_right_area});
    // The report was only read: its close has nothing to lose.
    (void)stream.close();
    driver.close_window(frame);
}

}  // namespace vod
