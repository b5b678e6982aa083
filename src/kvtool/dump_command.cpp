// kvtool dump [--output FILE] [DIR/]ID
#include <ostream>

#include "kvtool/commands.hpp"
#include "kvtool/output_targets.hpp"
#include "toolkit/files/application_files.hpp"
#include "toolkit/text_form/text_form.hpp"

namespace vod::kvtool {

using namespace toolkit;

// The command line is settled first, then the output name, and only then are the files read, so a
// refused command writes no document.
ExitStatus dump_command(const Arguments& args, std::ostream& out, std::ostream& err) {
    static constexpr CommandOption options[] = {{"output", 'o', true, 0}};
    const SubcommandLine read = read_subcommand_line("dump", args, options, out, err);
    if (read.done) return *read.done;
    std::string output = "-";
    // A repeated option overrides the earlier one: "-o a -o b" writes b. Without the option the
    // text goes to the standard output.
    for (const GivenOption& o : read.line.options)
        if (o.id == 0) output = o.value;
    if (read.line.operands.size() != 1)
        return usage_error("dump", "name one application as [DIR/]ID", err);
    const auto name = parse_application_name(read.line.operands[0]);
    if (!name) return usage_error("dump", application_name_error(read.line.operands[0]), err);
    if (output.empty())
        return usage_error("dump", "--output takes a file name (- for the standard output)", err);
    if (!output_apart_from(*name, output, err)) return ExitStatus::failed;
    const ApplicationFiles files = read_application_files(*name);
    if (const std::string note = reading_note(files.name, files.change); !note.empty())
        err << note << "\n";
    TextFormFiles form;
    form.id = name->id;
    form.items_name = files.items.path;
    form.hierarchy_name = files.hierarchy.path;
    // A missing file leaves its part of the form unset, which differs from a file that was read
    // and holds no bytes. Any other status than read or missing ends the dump, so a document never
    // passes off an unreadable file as a missing one.
    for (const auto& [file, into] :
         {std::pair{&files.items, &form.items}, std::pair{&files.hierarchy, &form.hierarchy}}) {
        if (file->status == ReadStatus::read) {
            *into = file->bytes;
        } else if (file->status != ReadStatus::missing) {
            err << "kvtool: " << file->path << ": " << read_status_text(file->status) << "\n";
            return ExitStatus::failed;
        }
    }
    // One file of the pair is enough for a dump.
    if (!form.items && !form.hierarchy) {
        err << "kvtool: " << files.items.path << ": no such file, nor " << files.hierarchy.path
            << "\n";
        return ExitStatus::failed;
    }
    // The text is built whole in memory before the output is opened.
    const std::string text = write_text_form(form);
    return write_output(output,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        out, err)
               ? ExitStatus::ok
               : ExitStatus::failed;
}

}  // namespace vod::kvtool
