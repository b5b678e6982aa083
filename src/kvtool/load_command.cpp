// kvtool load FILE [DIR]
#include <filesystem>
#include <ostream>
#include <tuple>

#include "context/application_change.hpp"
#include "kvtool/commands.hpp"
#include "kvtool/output_targets.hpp"
#include "kvtool/writer_lock.hpp"
#include "toolkit/files/application_files.hpp"
#include "toolkit/text_form/text_form.hpp"

namespace vod::kvtool {

using namespace toolkit;
// The command line is settled first, then the input is read and parsed, and only after that are
// the folder, the lock and the files touched. A text form that does not parse therefore leaves no
// new folder and no lock behind.
ExitStatus load_command(const Arguments& args, std::ostream& out, std::ostream& err) {
    const SubcommandLine read = read_subcommand_line("load", args, {}, out, err);
    if (read.done) return *read.done;
    const Arguments& names = read.line.operands;
    if (names.empty() || names.size() > 2)
        return usage_error("load", "give the text form and, if not the current one, a folder", err);
    if (names.size() == 2)
        if (const std::string problem = folder_operand_problem(names[1]); !problem.empty())
            return usage_error("load", problem, err);
    const auto input = read_input(names[0], err);
    if (!input) return ExitStatus::failed;
    const std::string text(input->begin(), input->end());
    const TextFormResult form = read_text_form(text);
    if (!form.files) {
        err << "kvtool: " << (is_standard_stream(names[0]) ? "standard input" : names[0]) << ":"
            << form.error_line << ": " << form.error << "\n";
        return ExitStatus::failed;
    }
    ApplicationName name;
    name.id = form.files->id;
    if (names.size() == 2) {
        // "out" and "out/" both give the folder "out/".
        name.folder = names[1].ends_with("/") ? names[1] : names[1] + "/";
        std::error_code ec;
        // With an error code the call does not throw, and a folder that already exists is no
        // error.
        std::filesystem::create_directories(names[1], ec);
    }
    // Declared at function level so that it lives past the change of the files below.
    ApplicationLock lock;
    // The order matters: || runs settle_before_writing only once the lock is held.
    if (!lock_for_writing(name, lock, err) || !settle_before_writing(name, err))
        return ExitStatus::failed;
    const std::string items_path = application_file_path(name, ".kvv");
    const std::string hierarchy_path = application_file_path(name, ".kvh");
    // Both files change together or not at all: a folder or a link in the
    // way of one, a full disk or a kill leaves the other unchanged as well.
    std::vector<FileSetEntry> entries;
    for (const auto& [path, bytes, kind] :
         {std::tuple{&items_path, &form.files->items, StreamKind::item},
          std::tuple{&hierarchy_path, &form.files->hierarchy, StreamKind::hierarchy}}) {
        // A part absent from the text form is not the same as an empty one: the absent part's file
        // is left as it is, while an empty part is still written, with 0 bytes.
        if (!bytes->has_value()) {
            out << *path << ": missing in the text form, not written\n";
            continue;
        }
        entries.push_back(FileSetEntry{bare_name(name, *path), kind, **bytes, std::nullopt});
    }
    if (!change_application_files(name, entries, err)) return ExitStatus::failed;
    // Sizes are told only after the whole change has succeeded, so no line claims a write that did
    // not happen.
    for (const auto& [path, bytes] : {std::pair{&items_path, &form.files->items},
                                      std::pair{&hierarchy_path, &form.files->hierarchy}})
        if (bytes->has_value()) out << *path << ": " << (*bytes)->size() << " bytes written\n";
    return ExitStatus::ok;
}

}  // namespace vod::kvtool
