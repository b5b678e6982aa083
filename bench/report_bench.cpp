// The report viewer's open, End, 10 x PgUp and Home on a 1 MB and a 1 GB
// report, drawn into a 60-row screen, side by side; the closing table gives
// each time and the ratio 1 GB / 1 MB, which stays near 1 because no
// operation reads more than a window's worth of the file. The report is
// opened as the viewer opens it: a report Stream, read through ReportFile
// (blocks at offsets through the stream's channel, single bytes through
// its std::FILE*).
//
// The reports are generated at start into VOD_BENCH_DIR (default: a folder
// in the system's temporary directory) and removed at the end; the 1 GB
// report takes a few seconds to write. With --write-only they are written
// (where they are not there already) and kept, and nothing is timed: the
// deep start is timed through the designer itself by bench/deep_start.sh.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "os/memory.hpp"
#include "os/streams.hpp"
#include "screen/screen_layer.hpp"
#include "viewer/report_lines.hpp"
#include "viewer/report_window.hpp"

namespace {

namespace fs = std::filesystem;

class NullBackend final : public vod::Backend {
public:
    void set_mode(int, int) override {}
    void present(const vod::ScreenView&) override {}
    vod::InputEvent wait_input(int) override { return {}; }
    void show_pointer(bool) override {}
    vod::PixelPoint pointer_position() const override { return {}; }
};

// Numbered lines of 10 to 150 bytes, a megabyte at a time, each ending with
// a newline (the line there cut short). Every megabyte has lines of its
// own: a report made of one megabyte over and over would let the processor
// learn where its newlines are, which no real report does.
class ReportLines {
public:
    std::string next_megabyte() {
        std::string block;
        block.reserve((1u << 20) + 256);
        while (block.size() < (1u << 20)) {
            seed_ = seed_ * 1103515245u + 12345u;
            std::string line = "Line " + std::to_string(++number_) + " of the generated report ";
            line.resize(10 + (seed_ >> 16) % 141, '.');
            block += line;
            block += '\n';
        }
        block.resize(1u << 20);
        block.back() = '\n';
        return block;
    }

private:
    std::uint32_t seed_ = 12345;
    long number_ = 0;
};

// The report of `megabytes` megabytes, unless it is there already (as
// made, which its second megabyte tells).
bool write_report(const fs::path& path, std::size_t megabytes) {
    if (fs::exists(path) && fs::file_size(path) == megabytes << 20) {
        if (megabytes < 2) return true;
        ReportLines lines;
        (void)lines.next_megabyte();
        const std::string second = lines.next_megabyte();
        std::string found(second.size(), '\0');
        std::FILE* file = std::fopen(path.c_str(), "rb");
        const bool same = file != nullptr && std::fseek(file, 1L << 20, SEEK_SET) == 0 &&
                          std::fread(found.data(), 1, found.size(), file) == found.size() &&
                          found == second;
        if (file != nullptr) std::fclose(file);
        if (same) return true;
    }
    ReportLines lines;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = true;
    for (std::size_t i = 0; i < megabytes && ok; ++i) {
        const std::string block = lines.next_megabyte();
        ok = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    }
    return std::fclose(file) == 0 && ok;
}

// The viewer's state over one open report, on a 60-row screen.
struct OpenReport {
    NullBackend backend;
    vod::Driver driver{backend, vod::Font{}, vod::ScreenRows::rows60};
    vod::ReportWindowGeometry window{};
    vod::Stream stream{vod::StreamKind::report};
    std::unique_ptr<vod::ReportFile> file;
    std::unique_ptr<vod::ReportPage> page;
    vod::BlockPtr display_buffer;

    explicit OpenReport(const fs::path& path, std::int32_t start_line = 1) {
        vod::Geometry g{};
        const vod::ScreenInfo info = driver.query_screen();
        g.R = info.rows;
        g.C = info.cols;
        window = vod::report_window_geometry(g, false);
        if (!stream.open(path.string(), "rb")) return;
        file = std::make_unique<vod::ReportFile>(stream);
        const std::int64_t length = file->measure_length();
        display_buffer = vod::allocate_block(static_cast<std::size_t>(window.width));
        page = std::make_unique<vod::ReportPage>(*file, length, window.lines, window.width);
        page->initial_fill(start_line);
        vod::redraw_report(driver, *display_buffer, window, *page, false);
        vod::create_report_bars(driver, window, *page);
    }
    void run(vod::ScrollResult (vod::ReportPage::*op)()) {
        vod::show_scroll(driver, *display_buffer, window, *page, ((*page).*op)());
    }
};

void open_report(benchmark::State& state, const fs::path& path) {
    for (auto _ : state) {
        OpenReport report(path);
        if (!report.page) state.SkipWithError("cannot open the report");
        benchmark::DoNotOptimize(report.page->line(0).start);
    }
}

void end_key(benchmark::State& state, const fs::path& path) {
    OpenReport report(path);
    for (auto _ : state) {
        state.PauseTiming();
        report.run(&vod::ReportPage::home);
        state.ResumeTiming();
        report.run(&vod::ReportPage::end);
    }
}

void ten_page_ups(benchmark::State& state, const fs::path& path) {
    OpenReport report(path);
    for (auto _ : state) {
        state.PauseTiming();
        report.run(&vod::ReportPage::end);
        state.ResumeTiming();
        for (int i = 0; i < 10; ++i) report.run(&vod::ReportPage::page_up);
    }
}

void home_key(benchmark::State& state, const fs::path& path) {
    OpenReport report(path);
    for (auto _ : state) {
        state.PauseTiming();
        report.run(&vod::ReportPage::end);
        state.ResumeTiming();
        report.run(&vod::ReportPage::home);
    }
}

// Keeps each run's time per iteration for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> microseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0)
                microseconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() * to_microseconds(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static double to_microseconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e-3;
            case benchmark::kMicrosecond:
                return 1.0;
            case benchmark::kMillisecond:
                return 1e3;
            case benchmark::kSecond:
                return 1e6;
        }
        return 1.0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const char* dir_setting = std::getenv("VOD_BENCH_DIR");
    const fs::path dir = dir_setting != nullptr ? fs::path(dir_setting)
                                                : fs::temp_directory_path() / "vod_report_bench";
    fs::create_directories(dir);
    // The 1 GB report with room to spare, or nothing is written.
    std::error_code no_space;
    if (fs::space(dir, no_space).available < (std::uintmax_t{3} << 29) && !no_space) {
        std::fprintf(stderr, "less than 1.5 GB free in %s: the reports are not written\n",
                     dir.c_str());
        return 1;
    }
    const fs::path small = dir / "report_1mb.txt";
    const fs::path big = dir / "report_1gb.txt";
    if (!write_report(small, 1) || !write_report(big, 1024)) {
        std::fprintf(stderr, "cannot write the reports in %s\n", dir.c_str());
        return 1;
    }
    if (argc > 1 && std::string(argv[1]) == "--write-only") return 0;

    struct Case {
        const char* name;
        void (*run)(benchmark::State&, const fs::path&);
    };
    const Case cases[] = {
        {"open", open_report}, {"End", end_key}, {"10 x PgUp", ten_page_ups}, {"Home", home_key}};
    for (const Case& c : cases)
        for (const auto& [size, path] : {std::pair{"1MB", small}, std::pair{"1GB", big}})
            benchmark::RegisterBenchmark((std::string(c.name) + "/" + size).c_str(), c.run, path)
                ->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-10s %12s %12s %8s\n", "operation", "1 MB (us)", "1 GB (us)", "ratio");
    for (const Case& c : cases) {
        const double a = reporter.microseconds[std::string(c.name) + "/1MB"];
        const double b = reporter.microseconds[std::string(c.name) + "/1GB"];
        std::printf("%-10s %12.1f %12.1f %8.2f\n", c.name, a, b, a > 0 ? b / a : 0.0);
    }

    if (std::getenv("VOD_BENCH_KEEP") == nullptr) {
        std::error_code ignored;
        fs::remove(big, ignored);
        fs::remove(small, ignored);
    }
    return 0;
}
