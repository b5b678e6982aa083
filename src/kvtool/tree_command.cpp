// kvtool tree [--html FILE] [DIR/]ID
#include <filesystem>
#include <ostream>
#include <system_error>

#include "formats/item_path.hpp"
#include "kvtool/application_files.hpp"
#include "kvtool/commands.hpp"
#include "kvtool/tree_html.hpp"
#include "kvtool/tree_text.hpp"

namespace vod::kvtool {
namespace {

namespace fs = std::filesystem;

// Item paths are the designer's, relative to the application's folder.
std::optional<ShownPicture> picture_of(const std::string& item_path) {
    const WholeFile file = read_whole_file(resolve_item_path(item_path));
    if (file.status != ReadStatus::read) return std::nullopt;
    return decode_shown_picture(file.bytes, applies_pcx_palette(item_path));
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
    if (!name) return usage_error("tree", read.line.operands[0] + ": not [DIR/]ID", err);
    const ApplicationFiles files = read_application_files(*name);
    for (const ApplicationFile* f : {&files.items, &files.hierarchy})
        if (f->status != ReadStatus::read && f->status != ReadStatus::missing) {
            err << "kvtool: " << f->path << ": " << read_status_text(f->status) << "\n";
            return ExitStatus::found;
        }
    if (files.hierarchy.status == ReadStatus::missing) {
        err << "kvtool: " << files.hierarchy.path << ": no such file\n";
        return ExitStatus::found;
    }
    const HierarchyTree tree = build_tree(files.items.bytes, files.hierarchy.bytes);
    if (!html) {
        out << tree_text(tree, name->id);
        return ExitStatus::ok;
    }
    std::error_code ec;
    // The page is written where it was named before the folder is entered.
    const std::string target = is_standard_stream(*html) ? *html : fs::absolute(*html, ec).string();
    std::string page;
    if (ec || !in_folder(name->folder, [&] { page = tree_html(tree, name->id, picture_of); })) {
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
