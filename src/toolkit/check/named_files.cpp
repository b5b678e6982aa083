/*
 * Tests the paths held in live item and node records against the files on disk and turns each one
 * that leads to no regular file into a finding. check_named_files unpacks the item records, then
 * the node records, and feeds their paths to one Look, which gathers the report and hands it over
 * at the end. An icon that is found is also read, and is listed apart when its colour map is not
 * the standard one. check_with_named_files merges the missing files into the findings on the
 * records themselves, so that one ordered list covers both.
 */
#include "toolkit/check/named_files.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "context/hierarchy_record.hpp"
#include "context/item_record.hpp"
#include "formats/ega_levels.hpp"
#include "formats/item_path.hpp"
#include "formats/pcx_loader.hpp"
#include "os/whole_file.hpp"
#include "toolkit/files/text_escape.hpp"

namespace vod::toolkit {
namespace {

namespace fs = std::filesystem;

std::string quoted(const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return quote_text(std::span(bytes, text.size()));
}

// The error_code form of status does not throw: a path that is absent, names a directory or cannot
// be examined gives false.
bool found(const std::string& resolved) {
    std::error_code ec;
    return fs::is_regular_file(fs::status(resolved, ec));
}

// Paths are resolved as the player resolves them in the application's
// folder, which kvtool may have been given apart from its own.
class Look {
public:
    explicit Look(std::string folder) : folder_(std::move(folder)) {}

    // Moves the report out, so call it once, after the last record has been looked at.
    NamedFilesReport take() { return std::move(report_); }

    // An empty path names no file and gives no finding. place counts from 0 here and in icon; the
    // report numbers records from 1.
    void item_file(FileRole file, std::size_t place, const char* field, const std::string& path) {
        if (path.empty()) return;
        if (!found(resolve_item_path(path, folder_))) missing(file, place, field, path);
    }

    void icon(FileRole file, std::size_t place, const std::string& path) {
        if (path.empty()) return;
        // The path is completed only for the search; a finding or note quotes it as the record
        // holds it.
        const std::string resolved = resolve_item_path(picture_file_name(path), folder_);
        if (!found(resolved)) {
            missing(file, place, "icon_path", path);
            return;
        }
        const WholeFile picture = read_whole_file(resolved);
        // An icon that is found but cannot be read gets neither note nor finding.
        if (picture.status == ReadStatus::read && carries_own_palette(picture.bytes))
            report_.own_palette_icons.push_back(OwnPaletteIcon{file, place + 1, path});
    }

private:
    void missing(FileRole file, std::size_t place, const char* field, const std::string& path) {
        report_.missing.push_back(Finding{FindingKind::missing_file,
                                          file,
                                          place + 1,
                                          field,
                                          quoted(path) + " cannot be found",
                                          Mend::none,
                                          {}});
    }

    std::string folder_;
    NamedFilesReport report_;
};

}  // namespace

// Entry i of the colour map is the three bytes from i * 3, so entry 2 is bytes 6 to 8. Entries are
// compared by their EGA value, not byte by byte, so different bytes that give the same value count
// as equal. Data shorter than a header gives false.
bool carries_own_palette(std::span<const std::uint8_t> pcx) {
    if (pcx.size() < pcx_header_size) return false;
    const PcxHeader header = parse_pcx_header(pcx.first<pcx_header_size>());
    const EgaPalette standard = standard_ega_palette();
    for (std::size_t i = 0; i < standard.size(); ++i) {
        const std::uint8_t* rgb = header.colour_map.data() + i * 3;
        if (ega_value(rgb[0], rgb[1], rgb[2]) != standard[i]) return true;
    }
    return false;
}

NamedFilesReport check_named_files(const std::string& folder, std::span<const std::uint8_t> items,
                                   std::span<const std::uint8_t> hierarchy) {
    Look look(folder);
    // The division leaves out a trailing partial record and keeps subspan within the data: 500
    // bytes at 228 a record give places 0 and 1, and the last 44 bytes are not looked at.
    for (std::size_t place = 0; place < items.size() / ItemRecord::size; ++place) {
        std::array<std::uint8_t, ItemRecord::size> bytes{};
        const auto record = items.subspan(place * ItemRecord::size, ItemRecord::size);
        std::copy(record.begin(), record.end(), bytes.begin());
        const ItemRecord item = ItemRecord::unpack(bytes);
        if (!item.live()) continue;
        look.item_file(FileRole::items, place, "item_path", item.item_path);
        look.icon(FileRole::items, place, item.icon_path);
    }
    for (std::size_t place = 0; place < hierarchy.size() / HierarchyRecord::size; ++place) {
        const auto record =
            hierarchy.subspan(place * HierarchyRecord::size).first<HierarchyRecord::size>();
        const HierarchyRecord node = HierarchyRecord::unpack(record);
        if (!node.live()) continue;
        look.icon(FileRole::hierarchy, place, node.icon_path);
    }
    return look.take();
}

CheckReport check_with_named_files(const std::string& folder, std::span<const std::uint8_t> items,
                                   std::span<const std::uint8_t> hierarchy) {
    CheckReport report = check_application(items, hierarchy);
    // The loop keeps the returned report alive while it runs, so its findings can be moved from.
    for (Finding& f : check_named_files(folder, items, hierarchy).missing)
        report.findings.push_back(std::move(f));
    // The sort must be stable: for one record, the findings of check_application stay ahead of the
    // missing files added after them.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) {
                         return std::pair(a.file, a.record) < std::pair(b.file, b.record);
                     });
    return report;
}

std::string own_palette_icon_line(const OwnPaletteIcon& icon, const std::string& items_path,
                                  const std::string& hierarchy_path) {
    return "note: " + (icon.file == FileRole::items ? items_path : hierarchy_path) + ": record " +
           std::to_string(icon.record) + ", icon_path " + quoted(icon.icon_path) +
           ": drawn in the standard palette, not its own: import the picture with kvtool "
           "import --icon";
}

}  // namespace vod::toolkit
