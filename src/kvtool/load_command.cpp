// kvtool load FILE [DIR]
#include <filesystem>
#include <iostream>
#include <iterator>
#include <ostream>
#include <tuple>

#include "context/application_change.hpp"
#include "kvtool/application_files.hpp"
#include "kvtool/commands.hpp"
#include "kvtool/text_form.hpp"

namespace vod::kvtool {
namespace {

std::optional<std::string> read_input(const std::string& path, std::ostream& err) {
    if (path == "-") {
        std::string text((std::istreambuf_iterator<char>(std::cin)),
                         std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            err << "kvtool: the standard input cannot be read\n";
            return std::nullopt;
        }
        return text;
    }
    const WholeFile file = read_whole_file(path);
    if (file.status != ReadStatus::read) {
        err << "kvtool: " << path << ": " << read_status_text(file.status) << "\n";
        return std::nullopt;
    }
    return std::string(file.bytes.begin(), file.bytes.end());
}

}  // namespace

ExitStatus load_command(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args.size() > 2 || (args[0].starts_with("-") && args[0] != "-") ||
        (args.size() == 2 && args[1].starts_with("-"))) {
        err << "kvtool load: give the text form and, if not the current one, a folder\n"
            << kvtool_help("load");
        return ExitStatus::usage;
    }
    const auto text = read_input(args[0], err);
    if (!text) return ExitStatus::found;
    const TextFormResult form = read_text_form(*text);
    if (!form.files) {
        err << "kvtool: " << (args[0] == "-" ? "standard input" : args[0]) << ":" << form.error_line
            << ": " << form.error << "\n";
        return ExitStatus::found;
    }
    ApplicationName name;
    name.id = form.files->id;
    if (args.size() == 2) {
        name.folder = args[1].ends_with("/") ? args[1] : args[1] + "/";
        std::error_code ec;
        std::filesystem::create_directories(args[1], ec);
    }
    const SettleResult settled = settle_application(name.folder, name.id);
    if (const std::string note = settle_note(name, settled); !note.empty()) err << note << "\n";
    const std::string items_path = application_file_path(name, ".kvv");
    const std::string hierarchy_path = application_file_path(name, ".kvh");
    // Both files change together or not at all: a folder or a link in the
    // way of one, a full disk or a kill leaves the other unchanged as well.
    std::vector<FileSetEntry> entries;
    for (const auto& [path, bytes, kind] :
         {std::tuple{&items_path, &form.files->items, StreamKind::item},
          std::tuple{&hierarchy_path, &form.files->hierarchy, StreamKind::hierarchy}}) {
        if (!bytes->has_value()) {
            out << *path << ": missing in the text form, not written\n";
            continue;
        }
        entries.push_back(FileSetEntry{bare_name(name, *path), kind, **bytes});
    }
    if (!change_application_files(name, entries, err)) return ExitStatus::found;
    for (const auto& [path, bytes] : {std::pair{&items_path, &form.files->items},
                                      std::pair{&hierarchy_path, &form.files->hierarchy}})
        if (bytes->has_value()) out << *path << ": " << (*bytes)->size() << " bytes written\n";
    return ExitStatus::ok;
}

}  // namespace vod::kvtool
