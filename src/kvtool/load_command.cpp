// kvtool load FILE [DIR]
#include <filesystem>
#include <iostream>
#include <iterator>
#include <ostream>

#include "kvtool/application_files.hpp"
#include "kvtool/commands.hpp"
#include "kvtool/text_form.hpp"
#include "kvtool/writer_lock.hpp"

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
    ApplicationLock lock;
    if (!lock_for_writing(name, lock, err)) return ExitStatus::found;
    const std::string items_path = application_file_path(name, ".kvv");
    const std::string hierarchy_path = application_file_path(name, ".kvh");
    // Both targets are looked at before either is written, so that a
    // folder in the way of one leaves the other unchanged as well.
    for (const auto& [path, bytes] : {std::pair{&items_path, &form.files->items},
                                      std::pair{&hierarchy_path, &form.files->hierarchy}}) {
        if (bytes->has_value() && !replaceable_path(*path)) {
            err << "kvtool: " << *path << ": not a regular file: left alone, nothing written\n";
            return ExitStatus::found;
        }
    }
    for (const auto& [path, bytes] : {std::pair{&items_path, &form.files->items},
                                      std::pair{&hierarchy_path, &form.files->hierarchy}}) {
        if (!bytes->has_value()) {
            out << *path << ": missing in the text form, not written\n";
            continue;
        }
        const WriteStatus status = write_whole_file(*path, **bytes);
        if (status != WriteStatus::written) {
            err << "kvtool: " << *path << ": " << write_status_text(status) << "\n";
            return ExitStatus::found;
        }
        out << *path << ": " << (*bytes)->size() << " bytes written\n";
    }
    return ExitStatus::ok;
}

}  // namespace vod::kvtool
