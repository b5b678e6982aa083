// make_demo [--force] FOLDER: writes the demo application into FOLDER: two
// 16-colour pictures, a text report, and the application DEMO with its
// items and its hierarchy: the Main Screen calls the sunset picture, the
// report and a menu; the picture calls the colour chart and the report
// through hotspots on it; the menu calls an external program.
//
// A demo already there is the author's work: it is kept (exit status 1)
// unless --force is given. The writing holds DEMO's writer lock, so that a
// designer with DEMO open is never written under, and changes the pair
// together.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "context/application_change.hpp"
#include "context/hierarchy_record.hpp"
#include "context/item_record.hpp"
#include "formats/pcx_writer.hpp"
#include "os/application_lock.hpp"
#include "os/directory.hpp"
#include "os/whole_file.hpp"

namespace {

using Pixels = std::vector<std::uint8_t>;  // one colour index a pixel

bool write_pcx(const std::string& path, int width, int height, const Pixels& pixels,
               const std::array<std::uint8_t, 48>& palette) {
    const auto bytes = vod::encode_pcx(vod::PcxImage{width, height, pixels, palette});
    return vod::write_whole_file(path, bytes) == vod::WriteStatus::written;
}

// The name a file of the demo has in the folder: as found there, whatever
// the case of its letters, else as given.
std::string demo_file(const std::filesystem::path& folder, const std::string& name) {
    return vod::find_entry_any_case(folder.string(), name).value_or(name);
}

std::vector<std::uint8_t> packed(std::span<const std::uint8_t> bytes,
                                 std::vector<std::uint8_t> to = {}) {
    to.insert(to.end(), bytes.begin(), bytes.end());
    return to;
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
    const bool force = argc == 3 && std::string_view(argv[1]) == "--force";
    if (argc != 2 + int{force} || std::string_view(argv[argc - 1]).empty()) {
        std::fprintf(stderr, "usage: make_demo [--force] FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[argc - 1];
    std::error_code ec;
    std::filesystem::create_directories(folder / "PICS", ec);
    const std::string folder_name = folder.string() + "/";

    vod::ApplicationLock lock;
    const vod::LockOutcome locked = lock.take(folder_name, "DEMO", vod::LockHolder::unknown);
    if (locked.status != vod::LockStatus::held) {
        std::fprintf(stderr, "make_demo: DEMO in %s %s: nothing written\n", folder.string().c_str(),
                     locked.status == vod::LockStatus::in_use
                         ? "is open in another program"
                         : ("cannot be locked (" + vod::lock_refusal_reason(locked) + ")").c_str());
        return 1;
    }
    const std::string item_file = demo_file(folder, "DEMO.kvv");
    const std::string hierarchy_file = demo_file(folder, "DEMO.kvh");
    const bool there = vod::find_entry_any_case(folder.string(), "DEMO.kvv").has_value() ||
                       vod::find_entry_any_case(folder.string(), "DEMO.kvh").has_value();
    if (there && !force) {
        std::fprintf(stderr,
                     "make_demo: DEMO is already in %s and is kept (--force writes it anew)\n",
                     folder.string().c_str());
        return 1;
    }
    // What a killed writer left is finished before the pair is replaced.
    (void)vod::settle_application(folder_name, "DEMO");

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
        if (!write_pcx((folder / "PICS" / "SUNSET.PCX").string(), w, h, px, sunset_palette())) {
            std::fprintf(stderr, "make_demo: PICS/SUNSET.PCX cannot be written\n");
            return 1;
        }
    }
    // A colour chart narrower than the screen, in the default colours.
    {
        const int w = 300, h = 200;
        Pixels px(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<std::size_t>(y) * w + x] =
                    static_cast<std::uint8_t>((x / 75) + 4 * (y / 50));
        if (!write_pcx((folder / "PICS" / "CHART.PCX").string(), w, h, px,
                       vod::ega_default_palette())) {
            std::fprintf(stderr, "make_demo: PICS/CHART.PCX cannot be written\n");
            return 1;
        }
    }
    {
        std::ostringstream report;
        report << "KALVIO DEMONSTRATION REPORT\n===========================\n\n";
        for (int i = 1; i <= 120; ++i)
            report << "Line " << i << "\tof the demonstration report: sales in region "
                   << (i % 7 + 1) << " came to " << (i * 37 % 1000) << " units.\n";
        report << "\fSecond page\nEnd of report.\n";
        const std::string text = report.str();
        if (vod::write_whole_file((folder / demo_file(folder, "REPORT.TXT")).string(),
                                  std::span(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size())) != vod::WriteStatus::written) {
            std::fprintf(stderr, "make_demo: REPORT.TXT cannot be written\n");
            return 1;
        }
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
        std::vector<std::uint8_t> kvv;
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].item_number = static_cast<std::int32_t>(i + 1);
            kvv = packed(items[i].pack(), std::move(kvv));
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
        std::vector<std::uint8_t> kvh;
        for (const vod::HierarchyRecord& node : nodes) kvh = packed(node.pack(), std::move(kvh));
        const vod::FileSetEntry pair[] = {
            {item_file, vod::StreamKind::item, std::move(kvv), std::nullopt},
            {hierarchy_file, vod::StreamKind::hierarchy, std::move(kvh), std::nullopt},
        };
        const vod::FileSetResult written =
            vod::change_files_together(folder_name, vod::application_change_record("DEMO"), pair);
        if (written.status != vod::FileSetStatus::changed) {
            std::fprintf(stderr, "make_demo: %s cannot be written\n", written.file.c_str());
            return 1;
        }
    }
    std::printf("demo application written to %s\n", folder.string().c_str());
    return 0;
}
