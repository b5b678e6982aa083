// Loading .PCX pictures: reading, decoding and reordering into the driver's
// image layout (putting the picture on the screen is left out), beside
// SDL2_image's IMG_Load of the same files, and a plain memory copy of the
// decoded size as the ceiling. Sizes: the 640 x 480 screen picture and a
// 4000 x 3000 one.
//
// Rates are in decoded megabytes a second, counting a picture as 4 bits a
// pixel (its size in the driver's layout) for every contender, so that the
// rates compare as the times do. After the runs a table gives the rate of
// each and the ratio ours / SDL2_image.

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "os/streams.hpp"
#include "viewer/pcx_loader.hpp"
#include "viewer/pcx_writer.hpp"

namespace {

struct Size {
    const char* name;
    int width;
    int height;
};
constexpr Size sizes[] = {{"640x480", 640, 480}, {"4000x3000", 4000, 3000}};

// A picture with large areas of one colour and dithered parts, as drawn
// and scanned 16-colour pictures have.
vod::PcxImage make_picture(int width, int height) {
    vod::PcxImage image{width, height,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height),
                        vod::ega_default_palette()};
    unsigned state = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = x - width / 2.0, dy = y - height / 2.0;
            int c = static_cast<int>(std::sqrt(dx * dx + dy * dy) / (width / 40.0)) % 16;
            if (y > height * 2 / 3) {
                state = state * 1103515245u + 12345u;
                c = (c + static_cast<int>(state >> 30)) % 16;
            }
            image.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(c);
        }
    return image;
}

std::string picture_path(const Size& s) {
    static const std::filesystem::path folder = [] {
        const auto f = std::filesystem::temp_directory_path() / "vod-pcx-bench";
        std::filesystem::create_directories(f);
        return f;
    }();
    const std::string path = (folder / (std::string(s.name) + ".pcx")).string();
    if (!std::filesystem::exists(path)) vod::write_pcx_file(path, make_picture(s.width, s.height));
    return path;
}

std::int64_t decoded_bytes(const Size& s) {
    return std::int64_t{(s.width + 15) / 16 * 2} * 4 * s.height;
}

void ours(benchmark::State& state, Size s) {
    const std::string path = picture_path(s);
    for (auto _ : state) {
        vod::Stream stream;
        if (!stream.open(path, "rb")) {
            state.SkipWithError("cannot open the picture");
            return;
        }
        vod::PcxFileSource source(stream.get());
        vod::PcxPicture picture = vod::load_pcx_picture(source, 4);
        if (picture.code != vod::pcx_result::shown) {
            state.SkipWithError("the picture did not load");
            return;
        }
        benchmark::DoNotOptimize(picture.work->data());
        stream.close();
    }
    state.SetBytesProcessed(state.iterations() * decoded_bytes(s));
}

void sdl_image(benchmark::State& state, Size s) {
    const std::string path = picture_path(s);
    for (auto _ : state) {
        SDL_Surface* surface = IMG_Load(path.c_str());
        if (surface == nullptr) {
            state.SkipWithError(IMG_GetError());
            return;
        }
        benchmark::DoNotOptimize(surface->pixels);
        SDL_FreeSurface(surface);
    }
    state.SetBytesProcessed(state.iterations() * decoded_bytes(s));
}

void memory_copy(benchmark::State& state, Size s) {
    const std::size_t n = static_cast<std::size_t>(decoded_bytes(s));
    std::vector<std::uint8_t> from(n, 0x5A), to(n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

// The console table, and the rates kept for the comparison after it.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Tabular) {}  // no colour codes in logs
    std::map<std::string, double> seconds;       // real time of one iteration

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                seconds[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    void print_comparison() const {
        std::printf("\n%-12s %12s %16s %14s %18s\n", "picture", "ours MB/s", "SDL2_image MB/s",
                    "memcpy MB/s", "ours / SDL2_image");
        for (const Size& s : sizes) {
            const double mb = static_cast<double>(decoded_bytes(s)) / 1e6;
            const double a = rate(mb, std::string("pcx_load/ours/") + s.name);
            const double b = rate(mb, std::string("pcx_load/SDL2_image/") + s.name);
            const double c = rate(mb, std::string("pcx_load/memcpy/") + s.name);
            std::printf("%-12s %12.1f %16.1f %14.1f %18.2f\n", s.name, a, b, c,
                        b > 0 ? a / b : 0.0);
        }
    }

private:
    double rate(double mb, const std::string& name) const {
        const auto it = seconds.find(name);
        return it == seconds.end() || it->second <= 0 ? 0.0 : mb / it->second;
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (const Size& s : sizes) {
        benchmark::RegisterBenchmark((std::string("pcx_load/ours/") + s.name).c_str(), ours, s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("pcx_load/SDL2_image/") + s.name).c_str(),
                                     sdl_image, s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("pcx_load/memcpy/") + s.name).c_str(),
                                     memory_copy, s)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_comparison();
    benchmark::Shutdown();
    return 0;
}
