// Loading .PCX pictures: our loader (reading, decoding and reordering into
// the driver's image layout; putting the picture on the screen is left out)
// beside SDL2_image's IMG_Load, Pillow's open().load() and a plain memory
// copy of the decoded size, on every .pcx file of a folder:
//
//   pcx_bench --pictures DIR [--rounds N]
//
// The contenders are timed in the same run and interleaved: every round
// takes one sample of each contender on each picture, in an order shuffled
// anew each time (from a fixed seed), so that a slow phase of the machine
// falls on all of them alike and none always follows the same other. A sample repeats its load
// often enough to last about a millisecond. Pillow runs in a Python process of its own, started
// once, which times its loads itself, so that neither its start nor the pipe is counted. The
// figures are the medians of the samples.
//
// "ours" loads the whole picture, as the peers do and as the player loads
// an icon. "ours, screen" is the load the viewer makes on a 640 x 480
// screen, which keeps only what the screen shows; it is given in the table
// for comparison. Before timing, the bench checks on every picture that
// its two loads make exactly the file operations the program's own paths
// make (the viewer's show_pcx_file on a 640 x 480 screen, the player's
// load_icon), counted by the fault plans of the streams: the same opens,
// reads, seeks and closes of the picture.

#include <SDL_image.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "formats/pcx_loader.hpp"
#include "os/faults.hpp"
#include "os/streams.hpp"
#include "player/icon_picture.hpp"
#include "screen/screen_layer.hpp"
#include "viewer/pcx_show.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

template <class T>
void keep(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

struct Picture {
    std::string name;  // the file's name without ".pcx"
    std::string path;
    int width = 0;
    int height = 0;
    std::size_t decoded_bytes = 0;  // planes x rows x bytes per line
};

bool read_picture(const fs::path& path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    std::array<std::uint8_t, vod::pcx_header_size> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    const vod::PcxLayout l = vod::pcx_layout(vod::parse_pcx_header(head), 4);
    picture.name = path.stem().string();
    picture.path = path.string();
    picture.width = static_cast<int>(l.width);
    picture.height = static_cast<int>(l.rows);
    picture.decoded_bytes = static_cast<std::size_t>(l.image_bytes);
    return true;
}

// --- the contenders ----------------------------------------------------------

bool load_ours(const Picture& p, const vod::PcxScreen* screen) {
    vod::Stream stream(vod::StreamKind::picture);
    if (!stream.open(p.path, "rb")) return false;
    // As show_pcx_file reads it: the stream just opened, read from 0.
    vod::PcxFileSource source(stream);
    const vod::PcxPicture picture = screen == nullptr ? vod::load_pcx_picture(source, 4)
                                                      : vod::load_pcx_picture(source, *screen);
    keep(picture.work);
    return picture.code == vod::PcxResult::shown && stream.close().has_value();
}

// The picture's file operations while `load` runs.
struct PictureOperations {
    unsigned long counts[4] = {};  // open, read, seek, close
    friend bool operator==(const PictureOperations&, const PictureOperations&) = default;
};

template <class Load>
PictureOperations picture_operations(const Load& load) {
    vod::FaultInjection faults;
    {
        vod::ActiveFaults active(faults);
        load();
    }
    PictureOperations o;
    const vod::FileOp ops[] = {vod::FileOp::open, vod::FileOp::read, vod::FileOp::seek,
                               vod::FileOp::close};
    for (int k = 0; k < 4; ++k)
        o.counts[k] = faults.files.operations(vod::StreamKind::picture, ops[k]);
    return o;
}

class NullBackend final : public vod::Backend {
public:
    void set_mode(int, int) override {}
    void present(const vod::ScreenView&) override {}
    vod::InputEvent wait_input(int) override { return {}; }
    void show_pointer(bool) override {}
    vod::PixelPoint pointer_position() const override { return {}; }
};

// The viewer's screen: 60 rows, 640 x 480.
struct ViewerScreen {
    NullBackend backend;
    vod::Driver driver{backend, vod::Font{}, vod::ScreenRows::rows60};
    vod::ScreenLayer layer{driver};
    ViewerScreen() { layer.query_geometry(); }
};

// True when the bench's loads take the program's paths with the same file
// operations.
bool same_path_as_the_program(const Picture& p, const vod::PcxScreen& screen) {
    ViewerScreen viewer;
    const vod::Geometry& g = viewer.layer.geometry;
    if (g.W != screen.width_px || g.H != screen.height_px || g.P != screen.planes) {
        std::fprintf(stderr, "the viewer's screen is not the bench's\n");
        return false;
    }
    const PictureOperations shown = picture_operations(
        [&] { return vod::show_pcx_file(viewer.layer, p.path, 0, 0) == vod::PcxResult::shown; });
    const PictureOperations screen_load = picture_operations([&] { return load_ours(p, &screen); });
    const PictureOperations icon =
        picture_operations([&] { return vod::load_icon(p.path, 4, 4096, 4096).has_value(); });
    const PictureOperations whole = picture_operations([&] { return load_ours(p, nullptr); });
    if (!(shown == screen_load) || !(icon == whole)) {
        std::fprintf(stderr,
                     "%s: the bench's loads are not the program's (open, read, seek, close): "
                     "viewer %lu %lu %lu %lu, bench %lu %lu %lu %lu; player %lu %lu %lu %lu, "
                     "bench %lu %lu %lu %lu\n",
                     p.path.c_str(), shown.counts[0], shown.counts[1], shown.counts[2],
                     shown.counts[3], screen_load.counts[0], screen_load.counts[1],
                     screen_load.counts[2], screen_load.counts[3], icon.counts[0], icon.counts[1],
                     icon.counts[2], icon.counts[3], whole.counts[0], whole.counts[1],
                     whole.counts[2], whole.counts[3]);
        return false;
    }
    std::printf("%s: the viewer's and the player's loads, %lu and %lu reads, as the bench's\n",
                p.name.c_str(), shown.counts[1], icon.counts[1]);
    return true;
}

bool load_sdl(const Picture& p) {
    SDL_Surface* surface = IMG_Load(p.path.c_str());
    if (surface == nullptr) return false;
    keep(surface->pixels);
    SDL_FreeSurface(surface);
    return true;
}

// A Python process that loads pictures with Pillow on request: "K PATH" in,
// the microseconds of one load out.
class Pillow {
public:
    Pillow() {
        static const char* const script =
            "import sys, time\n"
            "from PIL import Image\n"
            "for line in sys.stdin:\n"
            "    k, path = line.rstrip('\\n').split(' ', 1)\n"
            "    k = int(k)\n"
            "    t = time.perf_counter_ns()\n"
            "    for _ in range(k):\n"
            "        with Image.open(path) as im:\n"
            "            im.load()\n"
            "    t = time.perf_counter_ns() - t\n"
            "    print(t / k / 1000.0, flush=True)\n";
        int to_child[2], from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
        posix_spawn_file_actions_addclose(&actions, to_child[1]);
        posix_spawn_file_actions_addclose(&actions, from_child[0]);
        const char* python = "/usr/bin/python3";
        char* const argv[] = {const_cast<char*>(python), const_cast<char*>("-c"),
                              const_cast<char*>(script), nullptr};
        const bool started = posix_spawn(&pid_, python, &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(to_child[0]);
        close(from_child[1]);
        if (!started) {
            close(to_child[1]);
            close(from_child[0]);
            pid_ = -1;
            return;
        }
        to_ = fdopen(to_child[1], "w");
        from_ = fdopen(from_child[0], "r");
    }
    ~Pillow() {
        if (to_ != nullptr) std::fclose(to_);
        if (from_ != nullptr) std::fclose(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    // Microseconds of one load, or a negative value when Pillow failed.
    double sample(const Picture& p, int repeats) {
        if (to_ == nullptr || from_ == nullptr) return -1;
        std::fprintf(to_, "%d %s\n", repeats, p.path.c_str());
        std::fflush(to_);
        double us = -1;
        if (std::fscanf(from_, "%lf", &us) != 1) return -1;
        return us;
    }

private:
    pid_t pid_ = -1;
    std::FILE* to_ = nullptr;
    std::FILE* from_ = nullptr;
};

enum class Contender : int { ours, sdl2, pillow, memcpy_, ours_screen, count };
constexpr int contenders = static_cast<int>(Contender::count);
const char* const contender_names[] = {"ours", "SDL2_image", "Pillow", "memcpy", "ours, screen"};

struct Samples {
    std::vector<double> us[contenders];
    int repeats[contenders] = {};
};

class Bench {
public:
    explicit Bench(std::vector<Picture> pictures) : pictures_(std::move(pictures)) {
        samples_.resize(pictures_.size());
        std::size_t largest = 0;
        for (const Picture& p : pictures_) largest = std::max(largest, p.decoded_bytes);
        from_.assign(largest, 0x5A);
        to_.assign(largest, 0);
    }

    bool check() {
        for (const Picture& p : pictures_) {
            if (!load_ours(p, nullptr) || !load_ours(p, &screen_)) {
                std::fprintf(stderr, "%s: our loader failed\n", p.path.c_str());
                return false;
            }
            if (!same_path_as_the_program(p, screen_)) return false;
            if (!load_sdl(p)) {
                std::fprintf(stderr, "%s: IMG_Load failed: %s\n", p.path.c_str(), IMG_GetError());
                return false;
            }
        }
        return true;
    }

    void run(int rounds) {
        // Repeats a sample: enough loads for about a millisecond.
        for (std::size_t i = 0; i < pictures_.size(); ++i)
            for (int c = 0; c < contenders; ++c) {
                const double once = sample(i, static_cast<Contender>(c), 1);
                samples_[i].repeats[c] =
                    once <= 0 ? 1 : std::clamp(static_cast<int>(1000.0 / once), 1, 10000);
            }
        std::mt19937 shuffle(1990);
        std::array<int, contenders> order{};
        std::iota(order.begin(), order.end(), 0);
        for (int r = 0; r < rounds; ++r)
            for (std::size_t i = 0; i < pictures_.size(); ++i) {
                std::shuffle(order.begin(), order.end(), shuffle);
                for (const int c : order) {
                    const double us = sample(i, static_cast<Contender>(c), samples_[i].repeats[c]);
                    if (us > 0) samples_[i].us[c].push_back(us);
                }
            }
    }

    void print() const {
        std::printf("\n%-22s %11s %11s %11s %11s %11s %9s %9s\n", "picture", "ours us", "SDL2 us",
                    "Pillow us", "memcpy us", "screen us", "SDL2/ours", "Pillow/o");
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            const double ours = median(i, Contender::ours);
            const double sdl = median(i, Contender::sdl2);
            const double pil = median(i, Contender::pillow);
            std::printf("%-22s %11.1f %11.1f %11.1f %11.1f %11.1f %9.1f %9.1f\n",
                        pictures_[i].name.c_str(), ours, sdl, pil, median(i, Contender::memcpy_),
                        median(i, Contender::ours_screen), ours > 0 ? sdl / ours : 0.0,
                        ours > 0 ? pil / ours : 0.0);
        }
        std::printf("(%s; samples a contender and picture: %zu)\n\n",
                    "medians in microseconds; screen: the viewer's load on 640 x 480",
                    pictures_.empty() ? 0 : samples_[0].us[0].size());
        for (std::size_t i = 0; i < pictures_.size(); ++i)
            std::printf("picture %s ours_us=%.1f sdl2_us=%.1f pillow_us=%.1f memcpy_us=%.1f\n",
                        pictures_[i].name.c_str(), median(i, Contender::ours),
                        median(i, Contender::sdl2), median(i, Contender::pillow),
                        median(i, Contender::memcpy_));
    }

private:
    // Microseconds of one load, averaged over `repeats` loads.
    double sample(std::size_t i, Contender c, int repeats) {
        const Picture& p = pictures_[i];
        if (c == Contender::pillow) return pillow_.sample(p, repeats);
        const auto start = Clock::now();
        for (int k = 0; k < repeats; ++k) {
            switch (c) {
                case Contender::ours:
                    load_ours(p, nullptr);
                    break;
                case Contender::ours_screen:
                    load_ours(p, &screen_);
                    break;
                case Contender::sdl2:
                    load_sdl(p);
                    break;
                case Contender::memcpy_:
                    std::memcpy(to_.data(), from_.data(), p.decoded_bytes);
                    keep(to_);
                    break;
                default:
                    break;
            }
        }
        const std::chrono::duration<double, std::micro> took = Clock::now() - start;
        return took.count() / repeats;
    }

    double median(std::size_t i, Contender c) const {
        std::vector<double> v = samples_[i].us[static_cast<int>(c)];
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

    std::vector<Picture> pictures_;
    std::vector<Samples> samples_;
    std::vector<std::uint8_t> from_, to_;
    vod::PcxScreen screen_{640, 480, 4};
    Pillow pillow_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    int rounds = 31;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pictures" && i + 1 < argc) {
            folder = argv[++i];
        } else if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: pcx_bench --pictures DIR [--rounds N]\n");
            return 2;
        }
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: pcx_bench --pictures DIR [--rounds N]\n");
        return 2;
    }
    std::vector<Picture> pictures;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::string extension = entry.path().extension().string();
        for (char& ch : extension) ch = static_cast<char>(std::tolower(ch));
        if (!entry.is_regular_file() || extension != ".pcx") continue;
        Picture p;
        if (read_picture(entry.path(), p)) pictures.push_back(p);
    }
    if (error || pictures.empty()) {
        std::fprintf(stderr, "no .pcx pictures in %s\n", folder.c_str());
        return 1;
    }
    std::sort(pictures.begin(), pictures.end(),
              [](const Picture& a, const Picture& b) { return a.name < b.name; });
    Bench bench(pictures);
    if (!bench.check()) return 1;
    bench.run(rounds);
    bench.print();
    return 0;
}
