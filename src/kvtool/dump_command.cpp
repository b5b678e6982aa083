// kvtool dump [--output FILE] [DIR/]ID
#include <ostream>

#include "kvtool/application_files.hpp"
#include "kvtool/commands.hpp"
#include "kvtool/text_form.hpp"

namespace vod::kvtool {

ExitStatus dump_command(const Arguments& args, std::ostream& out, std::ostream& err) {
    std::string application;
    std::string output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--output" || a == "-o") && i + 1 < args.size()) {
            output = args[++i];
        } else if (a.starts_with("-") || !application.empty()) {
            err << "kvtool dump: unexpected argument " << a << "\n" << kvtool_help("dump");
            return ExitStatus::usage;
        } else {
            application = a;
        }
    }
    const auto name = parse_application_name(application);
    if (!name) {
        err << "kvtool dump: name an application as [DIR/]ID"
            << (application.empty() ? "" : ": " + application_name_problem(application)) << "\n"
            << kvtool_help("dump");
        return ExitStatus::usage;
    }
    const ApplicationFiles files = read_application_files(*name);
    if (const std::string note = settle_note(files.name, files.settled); !note.empty())
        err << note << "\n";
    TextFormFiles form;
    form.id = name->id;
    form.items_name = files.items.path;
    form.hierarchy_name = files.hierarchy.path;
    for (const auto& [file, into] :
         {std::pair{&files.items, &form.items}, std::pair{&files.hierarchy, &form.hierarchy}}) {
        if (file->status == ReadStatus::read) {
            *into = file->bytes;
        } else if (file->status != ReadStatus::missing) {
            err << "kvtool: " << file->path << ": " << read_status_text(file->status) << "\n";
            return ExitStatus::found;
        }
    }
    if (!form.items && !form.hierarchy) {
        err << "kvtool: " << files.items.path << ": no such file, nor " << files.hierarchy.path
            << "\n";
        return ExitStatus::found;
    }
    const std::string text = write_text_form(form);
    if (output.empty()) {
        out << text;
        return out ? ExitStatus::ok : ExitStatus::found;
    }
    const WriteStatus status = write_whole_file(
        output, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (status != WriteStatus::written) {
        err << "kvtool: " << output << ": " << write_status_text(status) << "\n";
        return ExitStatus::found;
    }
    return ExitStatus::ok;
}

}  // namespace vod::kvtool
