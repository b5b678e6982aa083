// make_demo FOLDER: writes the demo application into FOLDER: two 16-colour
// pictures, a text report, and the application DEMO with a few items and a
// hierarchy over them.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "context/hierarchy_record.hpp"
#include "context/item_record.hpp"
#include "viewer/pcx_writer.hpp"

namespace {

using Pixels = std::vector<std::uint8_t>;  // one colour index a pixel

bool write_pcx(const std::string& path, int width, int height, const Pixels& pixels,
               const std::array<std::uint8_t, 48>& palette) {
    return vod::write_pcx_file(path, vod::PcxImage{width, height, pixels, palette});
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
        write_pcx((folder / "PICS" / "CHART.PCX").string(), w, h, px, vod::ega_default_palette());
    }
    {
        std::ofstream report(folder / "REPORT.TXT");
        report << "KALVIO DEMONSTRATION REPORT\n===========================\n\n";
        for (int i = 1; i <= 120; ++i)
            report << "Line " << i << "\tof the demonstration report: sales in region "
                   << (i % 7 + 1) << " came to " << (i * 37 % 1000) << " units.\n";
        report << "\fSecond page\nEnd of report.\n";
    }
    // The DEMO application: items for the pictures and the report, and a
    // hierarchy over them.
    {
        std::vector<vod::ItemRecord> items(3);
        // ".pcx" in lower case: the picture is shown in its own palette.
        items[0].item_path = "PICS\\sunset.pcx";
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
        // A small hierarchy: the sunset with a menu and the report on
        // hotspots, the chart calling the report, and a menu of programs.
        std::vector<vod::HierarchyRecord> nodes;
        auto node = [&](const char* key, std::int32_t item_ref, const char* name,
                        std::uint8_t actuation, const char* command,
                        std::array<std::int16_t, 4> hotspot) {
            vod::HierarchyRecord r;
            r.key = key;
            r.item_ref = item_ref;
            r.name = item_ref >= 1 ? "VIEWABLE ITEM" : name;
            r.actuation_char = item_ref >= 1 ? 0 : actuation;
            r.command = command;
            r.hotspot_left = hotspot[0];
            r.hotspot_top = hotspot[1];
            r.hotspot_right = hotspot[2];
            r.hotspot_bottom = hotspot[3];
            nodes.push_back(r);
            if (item_ref >= 1) ++items[static_cast<std::size_t>(item_ref - 1)].reference_count;
        };
        node("1", 1, "", 0, "", {0, 0, 0, 0});
        node("11", 0, "Places", 'P', "", {250, 190, 390, 330});
        node("111", 2, "", 0, "", {0, 0, 0, 0});
        node("112", -1, "Notes", 'N', "EDIT NOTES.TXT", {0, 0, 0, 0});
        node("12", 3, "", 0, "", {20, 320, 200, 460});
        node("2", 2, "", 0, "", {0, 0, 0, 0});
        node("21", 3, "", 0, "", {0, 0, 74, 49});
        node("3", 0, "Tools", 'T', "", {0, 0, 0, 0});
        node("31", -1, "Editor", 'E', "EDIT.EXE", {0, 0, 0, 0});
        std::ofstream kvv(folder / "DEMO.kvv", std::ios::binary | std::ios::trunc);
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].item_number = static_cast<std::int32_t>(i + 1);
            const auto bytes = items[i].pack();
            kvv.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        std::ofstream kvh(folder / "DEMO.kvh", std::ios::binary | std::ios::trunc);
        for (const vod::HierarchyRecord& r : nodes) {
            const auto bytes = r.pack();
            kvh.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
    }
    std::printf("demo application written to %s\n", folder.string().c_str());
    return 0;
}
