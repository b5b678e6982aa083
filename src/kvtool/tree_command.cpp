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
    std::string application;
    std::optional<std::string> html;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--html" && i + 1 < args.size()) {
            html = args[++i];
        } else if (a.starts_with("-") || !application.empty()) {
            err << "kvtool tree: unexpected argument " << a << "\n" << kvtool_help("tree");
            return ExitStatus::usage;
        } else {
            application = a;
        }
    }
    const auto name = parse_application_name(application);
    if (!name) {
        err << "kvtool tree: name an application as [DIR/]ID\n" << kvtool_help("tree");
        return ExitStatus::usage;
    }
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
    const std::string target = fs::absolute(*html, ec).string();
    std::string page;
    if (ec || !in_folder(name->folder, [&] { page = tree_html(tree, name->id, picture_of); })) {
        err << "kvtool: " << name->folder << ": the folder cannot be entered\n";
        return ExitStatus::found;
    }
    const WriteStatus status = write_whole_file(
        target, std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
    if (status != WriteStatus::written) {
        err << "kvtool: " << *html << ": " << write_status_text(status) << "\n";
        return ExitStatus::found;
    }
    out << *html << ": " << tree.nodes << (tree.nodes == 1 ? " node" : " nodes") << " written\n";
    return ExitStatus::ok;
}

}  // namespace vod::kvtool
