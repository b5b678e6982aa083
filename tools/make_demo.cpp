// make_demo FOLDER: writes the demo application into FOLDER: two 16-colour
// pictures, a text report, and the application DEMO with a few items.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "items/item_record.hpp"

namespace {

using Pixels = std::vector<std::uint8_t>;  // one colour index a pixel

// A 4-plane, 1 bit per plane, run-length encoded picture with its palette.
bool write_pcx(const std::string& path, int width, int height, const Pixels& pixels,
               const std::array<std::uint8_t, 48>& palette) {
    const int bytes_per_line = (width + 15) / 16 * 2;
    std::vector<std::uint8_t> out(128, 0);
    auto put16 = [&](std::size_t at, int v) {
        out[at] = static_cast<std::uint8_t>(v & 0xFF);
        out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 1;
    put16(8, width - 1);
    put16(10, height - 1);
    put16(12, 72);
    put16(14, 72);
    std::copy(palette.begin(), palette.end(), out.begin() + 16);
    out[65] = 4;
    put16(66, bytes_per_line);
    put16(68, 1);
    std::vector<std::uint8_t> line(bytes_per_line);
    for (int y = 0; y < height; ++y) {
        for (int plane = 0; plane < 4; ++plane) {
            std::fill(line.begin(), line.end(), 0);
            for (int x = 0; x < width; ++x)
                if (pixels[static_cast<std::size_t>(y) * width + x] & (1 << plane))
                    line[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            for (int i = 0; i < bytes_per_line;) {
                int run = 1;
                while (i + run < bytes_per_line && run < 63 && line[i + run] == line[i]) ++run;
                if (run > 1 || line[i] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
                out.push_back(line[i]);
                i += run;
            }
        }
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

std::array<std::uint8_t, 48> sunset_palette() {
    std::array<std::uint8_t, 48> p{};
    for (int i = 0; i < 16; ++i) {
        p[i * 3] = static_cast<std::uint8_t>(std::min(255, 40 + i * 14));
        p[i * 3 + 1] = static_cast<std::uint8_t>(i < 8 ? 20 + i * 20 : 180 - (i - 8) * 10);
        p[i * 3 + 2] = static_cast<std::uint8_t>(i < 8 ? 160 - i * 15 : 40 + (i - 8) * 5);
    }
    return p;
}

std::array<std::uint8_t, 48> ega_palette() {
    static constexpr std::uint8_t levels[] = {0, 85, 170, 255};
    static constexpr std::uint8_t ega[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    std::array<std::uint8_t, 48> p{};
    for (int i = 0; i < 16; ++i) {
        const int v = ega[i];
        p[i * 3] = levels[((v >> 2) & 1) * 2 + ((v >> 5) & 1)];
        p[i * 3 + 1] = levels[((v >> 1) & 1) * 2 + ((v >> 4) & 1)];
        p[i * 3 + 2] = levels[(v & 1) * 2 + ((v >> 3) & 1)];
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder / "PICS", ec);

    // A sunset over the sea: bands of colour with a sun.
    {
        const int w = 640, h = 480;
        Pixels px(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int c = y < 300 ? 15 - y / 20 : 1 + (x / 7 + y / 3) % 3;
                const double dx = x - 320, dy = y - 260;
                if (y < 300 && dx * dx + dy * dy < 70.0 * 70.0) c = 15;
                px[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(c);
            }
        write_pcx((folder / "PICS" / "SUNSET.PCX").string(), w, h, px, sunset_palette());
    }
    // A colour chart narrower than the screen, in the default colours.
    {
        const int w = 300, h = 200;
        Pixels px(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<std::size_t>(y) * w + x] =
                    static_cast<std::uint8_t>((x / 75) + 4 * (y / 50));
        write_pcx((folder / "PICS" / "CHART.PCX").string(), w, h, px, ega_palette());
    }
    {
        std::ofstream report(folder / "REPORT.TXT");
        report << "KALVIO DEMONSTRATION REPORT\n===========================\n\n";
        for (int i = 1; i <= 120; ++i)
            report << "Line " << i << "\tof the demonstration report: sales in region " << (i % 7 + 1)
                   << " came to " << (i * 37 % 1000) << " units.\n";
        report << "\fSecond page\nEnd of report.\n";
    }
    // The DEMO application: items for the pictures and the report.
    {
        std::vector<vod::ItemRecord> items(3);
        items[0].item_path = "PICS\\SUNSET.PCX";
        items[0].button_text = "Sunset";
        items[0].actuation_char = 'S';
        items[1].item_path = "PICS\\CHART.PCX";
        items[1].icon_path = "PICS\\CHART.PCX";
        items[1].item_name = "Colour chart";
        items[1].actuation_char = 'C';
        items[2].item_path = "REPORT.TXT";
        items[2].button_text = "Sales report";
        items[2].actuation_char = 'R';
        items[2].report_start_line = 1;
        std::ofstream kvv(folder / "DEMO.kvv", std::ios::binary | std::ios::trunc);
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].item_number = static_cast<std::int32_t>(i + 1);
            const auto bytes = items[i].pack();
            kvv.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        std::ofstream(folder / "DEMO.kvh", std::ios::binary | std::ios::app);
    }
    std::printf("demo application written to %s\n", folder.string().c_str());
    return 0;
}
