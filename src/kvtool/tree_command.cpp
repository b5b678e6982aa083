// kvtool tree [--html FILE] [DIR/]ID
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "formats/item_path.hpp"
#include "kvtool/commands.hpp"
#include "kvtool/output_targets.hpp"
#include "os/environment.hpp"
#include "toolkit/files/application_files.hpp"
#include "toolkit/tree/tree_html.hpp"
#include "toolkit/tree/tree_text.hpp"

namespace vod::kvtool {

using namespace toolkit;
namespace {

namespace fs = std::filesystem;

// The folders a page may show pictures from: the application's own and
// those the designer maps drive letters to (VOD_DRIVE_A to VOD_DRIVE_Z; a
// relative one lies in the application's folder), with their links followed.
std::vector<fs::path> shown_folders(const fs::path& application_folder) {
    std::vector<fs::path> folders;
    std::error_code ec;
    if (const fs::path here = fs::canonical(application_folder, ec); !ec) folders.push_back(here);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const auto root = get_environment(std::string("VOD_DRIVE_") + letter);
        if (!root) continue;
        const fs::path folder =
            fs::canonical(application_folder / (root->empty() ? "." : *root), ec);
        if (!ec) folders.push_back(folder);
    }
    return folders;
}

bool inside(const fs::path& file, const fs::path& folder) {
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end();
}

// Item paths are the designer's, relative to the application's folder. A
// path that leads elsewhere ("..\..\", an absolute path, a link out of the
// folder) is not read: the page would carry someone else's files.
FoundPicture picture_of(const fs::path& application_folder, const std::string& item_path) {
    FoundPicture found;
    const std::string resolved = resolve_item_path(item_path, application_folder.string());
    std::error_code ec;
    const fs::path real = fs::canonical(resolved, ec);
    if (ec) return found;
    const std::vector<fs::path> folders = shown_folders(application_folder);
    if (std::none_of(folders.begin(), folders.end(),
                     [&](const fs::path& f) { return inside(real, f); })) {
        found.outside = true;
        return found;
    }
    const WholeFile file = read_whole_file(real.string());
    if (file.status != ReadStatus::read) return found;
    found.picture = decode_shown_picture(file.bytes, applies_pcx_palette(item_path));
    return found;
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
    if (html && !output_apart_from(*name, *html, err)) return ExitStatus::failed;
    const ApplicationFiles files = read_application_files(*name);
    if (!readable_with_hierarchy(files, err)) return ExitStatus::failed;
    const HierarchyTree tree = build_tree(files.items.bytes, files.hierarchy.bytes);
    if (!html) {
        out << tree_text(tree, name->id);
        return ExitStatus::ok;
    }
    const fs::path folder = name->folder.empty() ? fs::path(".") : fs::path(name->folder);
    const std::string page = tree_html(tree, name->id, [&](const std::string& item_path) {
        return picture_of(folder, item_path);
    });
    if (!write_output(*html,
                      std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()),
                      out, err))
        return ExitStatus::failed;
    if (!is_standard_stream(*html))
        out << *html << ": " << tree.nodes << (tree.nodes == 1 ? " node" : " nodes")
            << " written\n";
    return ExitStatus::ok;
}

}  // namespace vod::kvtool
