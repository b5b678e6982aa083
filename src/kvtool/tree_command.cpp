// kvtool tree [--html FILE] [DIR/]ID
#include <filesystem>
#include <ostream>

#include "formats/item_path.hpp"
#include "kvtool/commands.hpp"
#include "kvtool/output_targets.hpp"
#include "toolkit/files/application_files.hpp"
#include "toolkit/publish/packed_place.hpp"
#include "toolkit/tree/tree_html.hpp"
#include "toolkit/tree/tree_text.hpp"

namespace vod::kvtool {

using namespace toolkit;
namespace {

namespace fs = std::filesystem;

// Item paths are the designer's, relative to the application's folder. A
// file the published site would not carry (packed_place.hpp) is not read:
// the page would carry someone else's files.
FoundPicture picture_of(PackedPlaces& places, const fs::path& application_folder,
                        const std::string& item_path) {
    // Handed back as constructed when the file is missing or cannot be read; only a file refused
    // for its place is marked outside.
    FoundPicture found;
    const FilePlace place =
        places.place_of(resolve_item_path(item_path, application_folder.string()));
    if (place.verdict == PlaceVerdict::missing) return found;
    if (place.verdict == PlaceVerdict::symbolic_link) {
        found.outside = true;
        found.why = "is a symbolic link";
        return found;
    }
    if (place.verdict == PlaceVerdict::other_names) {
        found.outside = true;
        found.why = "has other names (hard links) outside the application's folder";
        return found;
    }
    // Any verdict not handled above is refused too, without a reason, so a newly added one would
    // not let a file through.
    if (place.verdict != PlaceVerdict::inside) {
        found.outside = true;
        return found;
    }
    // Reads the path that place_of judged, not the item path resolved a second time.
    const WholeFile file = read_whole_file(place.real);
    if (file.status != ReadStatus::read) return found;
    found.picture = decode_shown_picture(file.bytes, applies_pcx_palette(item_path));
    return found;
}

}  // namespace

// Without --html the tree goes to out as text and no picture is read; with it, the page is built
// in full and then written.
ExitStatus tree_command(const Arguments& args, std::ostream& out, std::ostream& err) {
    static constexpr CommandOption options[] = {{"html", 0, true, 0}};
    const SubcommandLine read = read_subcommand_line("tree", args, options, out, err);
    if (read.done) return *read.done;
    std::optional<std::string> html;
    // If --html is given more than once, the last entry in the list counts.
    for (const GivenOption& o : read.line.options)
        if (o.id == 0) html = o.value;
    if (read.line.operands.size() != 1)
        return usage_error("tree", "name one application as [DIR/]ID", err);
    const auto name = parse_application_name(read.line.operands[0]);
    if (!name) return usage_error("tree", application_name_error(read.line.operands[0]), err);
    if (html && html->empty())
        return usage_error("tree", "--html takes a file name (- for the standard output)", err);
    // Comes before the application is read, so a target such as the application's own .kvv file is
    // refused before any work is done.
    if (html && !output_apart_from(*name, *html, err)) return ExitStatus::failed;
    const ApplicationFiles files = read_application_files(*name);
    // build_tree uses the bytes of both files, so they have to be readable first.
    if (!readable_with_hierarchy(files, err)) return ExitStatus::failed;
    const HierarchyTree tree = build_tree(files.items.bytes, files.hierarchy.bytes);
    if (!html) {
        out << tree_text(tree, name->id);
        return ExitStatus::ok;
    }
    // An application named without a folder lies in the current one, and an empty path is no
    // usable base for the item paths.
    const fs::path folder = name->folder.empty() ? fs::path(".") : fs::path(name->folder);
    // One object serves all pictures of the page. The lambda below holds it and the folder by
    // reference, which is enough because tree_html returns a finished string.
    PackedPlaces places(folder);
    const std::string page = tree_html(tree, name->id, [&](const std::string& item_path) {
        return picture_of(places, folder, item_path);
    });
    // The span views page, which stays alive until the write is over.
    if (!write_output(*html,
                      std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()),
                      out, err))
        return ExitStatus::failed;
    // With "-" the page itself goes to the standard output, and this line would end up inside it.
    if (!is_standard_stream(*html))
        out << *html << ": " << tree.nodes << (tree.nodes == 1 ? " node" : " nodes")
            << " written\n";
    return ExitStatus::ok;
}

}  // namespace vod::kvtool
