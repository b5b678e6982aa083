// make_demo FOLDER: writes the demo application into FOLDER: two 16-colour
// pictures, a text report, and the application DEMO with its items and its
// hierarchy: the Main Screen calls the sunset picture, the report and a
// menu; the picture calls the colour chart and the report through hotspots
// on it; the menu calls an external program.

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
#include "formats/pcx_writer.hpp"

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
        // Counts of the viewable item nodes below that name each item.
        items[0].reference_count = 1;
        items[1].reference_count = 1;
        items[2].reference_count = 2;
        // ".pcx" in lower case: each picture is shown in its own palette
        // (the files are named in capitals, as DOS wrote them; names are
        // matched without regard to case).
        items[0].item_path = "PICS\\sunset.pcx";
        items[0].button_text = "Sunset";
        items[0].actuation_char = 'S';
        items[1].item_path = "PICS\\chart.pcx";
        items[1].icon_path = "PICS\\chart.pcx";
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
        std::vector<vod::HierarchyRecord> nodes(6);
        auto viewable = [](vod::HierarchyRecord& r, const char* key, std::int32_t item) {
            r.key = key;
            r.item_ref = item;
            r.name = "VIEWABLE ITEM";
        };
        viewable(nodes[0], "1", 1);
        viewable(nodes[1], "2", 3);
        nodes[2].key = "3";
        nodes[2].item_ref = vod::HierarchyRecord::menu_ref;
        nodes[2].name = "Programs";
        nodes[2].actuation_char = 'P';
        // Hotspots on the sunset: the sun and the sea.
        viewable(nodes[3], "11", 2);
        nodes[3].hotspot_left = 250;
        nodes[3].hotspot_top = 190;
        nodes[3].hotspot_right = 390;
        nodes[3].hotspot_bottom = 290;
        viewable(nodes[4], "12", 3);
        nodes[4].hotspot_left = 40;
        nodes[4].hotspot_top = 320;
        nodes[4].hotspot_right = 600;
        nodes[4].hotspot_bottom = 460;
        nodes[5].key = "31";
        nodes[5].item_ref = vod::HierarchyRecord::external_program_ref;
        nodes[5].name = "Calendar";
        nodes[5].actuation_char = 'K';
        nodes[5].command = "cal";
        std::ofstream kvh(folder / "DEMO.kvh", std::ios::binary | std::ios::trunc);
        for (const vod::HierarchyRecord& node : nodes) {
            const auto bytes = node.pack();
            kvh.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
    }
    std::printf("demo application written to %s\n", folder.string().c_str());
    return 0;
}
