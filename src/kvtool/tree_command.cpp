// kvtool tree [--html FILE] [DIR/]ID
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "formats/item_path.hpp"
#include "kvtool/application_files.hpp"
#include "kvtool/commands.hpp"
#include "kvtool/output_targets.hpp"
#include "kvtool/packed_place.hpp"
#include "kvtool/tree_html.hpp"
#include "kvtool/tree_text.hpp"
#include "os/environment.hpp"

namespace vod::kvtool {
namespace {

namespace fs = std::filesystem;

// Item paths are the designer's, relative to the application's folder. A
// file the published site would not carry (packed_place.hpp) is not read:
// the page would carry someone else's files.
FoundPicture picture_of(PackedPlaces& places, const std::string& item_path) {
    FoundPicture found;
    const FilePlace place = places.place_of(resolve_item_path(item_path));
    if (place.verdict == PlaceVerdict::missing) return found;
    if (place.verdict != PlaceVerdict::inside) {
        found.outside = true;
        return found;
    }
    const WholeFile file = read_whole_file(place.real);
    if (file.status != ReadStatus::read) return found;
    found.picture = decode_shown_picture(file.bytes, applies_pcx_palette(item_path));
    return found;
}

// Runs `work` in the application's folder and comes back.
template <class Work>
bool in_folder(const std::string& folder, Work&& work) {
    std::error_code ec;
    const fs::path back = fs::current_path(ec);
    if (!folder.empty()) fs::current_path(folder, ec);
    if (ec) return false;
    work();
    if (!folder.empty()) fs::current_path(back, ec);
    return true;
}

}  // namespace

ExitStatus tree_command(const Arguments& args, std::ostream& out, std::ostream& err) {
    static constexpr CommandOption options[] = {{"html", 0, true, 0}};
    const SubcommandLine read = read_subcommand_line("tree", args, options, out, err);
    if (read.done) return *read.done;
    std::optional<std::string> html;
    for (const GivenOption& o : read.line.options)
        if (o.id == 0) html = o.value;
    if (read.line.operands.size() != 1)
        return usage_error("tree", "name one application as [DIR/]ID", err);
    const auto name = parse_application_name(read.line.operands[0]);
    if (!name) return usage_error("tree", application_name_error(read.line.operands[0]), err);
    if (html && html->empty())
        return usage_error("tree", "--html takes a file name (- for the standard output)", err);
    if (html && !output_apart_from(*name, *html, err)) return ExitStatus::found;
    const ApplicationFiles files = read_application_files(*name);
    if (!readable_with_hierarchy(files, err)) return ExitStatus::found;
    const HierarchyTree tree = build_tree(files.items.bytes, files.hierarchy.bytes);
    if (!html) {
        out << tree_text(tree, name->id);
        return ExitStatus::ok;
    }
    std::error_code ec;
    // The page is written where it was named before the folder is entered.
    const std::string target = is_standard_stream(*html) ? *html : fs::absolute(*html, ec).string();
    std::string page;
    const bool entered = !ec && in_folder(name->folder, [&] {
        PackedPlaces places(".");
        page = tree_html(tree, name->id,
                         [&](const std::string& item_path) { return picture_of(places, item_path); });
    });
    if (!entered) {
        err << "kvtool: " << name->folder << ": the folder cannot be entered\n";
        return ExitStatus::found;
    }
    if (!write_output(target,
                      std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()),
                      out, err))
        return ExitStatus::found;
    if (!is_standard_stream(*html))
        out << *html << ": " << tree.nodes << (tree.nodes == 1 ? " node" : " nodes")
            << " written\n";
    return ExitStatus::ok;
}

}  // namespace vod::kvtool
