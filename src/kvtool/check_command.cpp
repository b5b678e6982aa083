// kvtool check [--repair] [DIR/]ID
#include <ostream>

#include "kvtool/commands.hpp"
#include "kvtool/writer_lock.hpp"
#include "os/file_replacement.hpp"
#include "toolkit/check/check.hpp"
#include "toolkit/check/named_files.hpp"
#include "toolkit/check/palette_notes.hpp"
#include "toolkit/check/repair.hpp"
#include "toolkit/files/application_files.hpp"

namespace vod::kvtool {

using namespace toolkit;
namespace {

bool usable(const ApplicationFile& file, std::ostream& err) {
    if (file.status == ReadStatus::read || file.status == ReadStatus::missing) return true;
    err << "kvtool: " << file.path << ": " << read_status_text(file.status) << "\n";
    return false;
}

// The new files and the copies of the old ones change as one set: a kill or
// a failure at any point leaves the old pair and its old copies, or the new
// pair with copies of the pair it was made from. A file that was missing
// has no copy (an older copy is removed), so the copies are always a pair.
// A copy keeps its file's permission bits: a file only its owner may read
// gets a copy only its owner may read.
std::vector<FileSetEntry> repair_entries(const ApplicationFiles& files,
                                         const RepairResult& repaired) {
    std::vector<FileSetEntry> entries;
    for (const ApplicationFile* f : {&files.items, &files.hierarchy}) {
        FileSetEntry copy{bare_name(files.name, f->path) + ".bak", StreamKind::other, std::nullopt,
                          std::nullopt};
        if (f->status == ReadStatus::read) {
            copy.bytes = f->bytes;
            copy.mode = replacement_mode(f->path);
        }
        entries.push_back(std::move(copy));
    }
    if (repaired.hierarchy != files.hierarchy.bytes)
        entries.push_back(FileSetEntry{bare_name(files.name, files.hierarchy.path),
                                       StreamKind::hierarchy, repaired.hierarchy, std::nullopt});
    if (repaired.items != files.items.bytes)
        entries.push_back(FileSetEntry{bare_name(files.name, files.items.path), StreamKind::item,
                                       repaired.items, std::nullopt});
    return entries;
}

ExitStatus repair(const ApplicationFiles& files, std::ostream& out, std::ostream& err) {
    const RepairResult repaired = repair_application(files.items.bytes, files.hierarchy.bytes);
    // A repair that changes no byte writes nothing, copies included.
    const bool changed =
        repaired.items != files.items.bytes || repaired.hierarchy != files.hierarchy.bytes;
    if (changed && !change_application_files(files.name, repair_entries(files, repaired), err))
        return ExitStatus::failed;
    if (!repaired.changes.empty()) {
        for (const Change& c : repaired.changes)
            out << "repaired: " << change_line(c, files.items.path, files.hierarchy.path) << "\n";
    }
    const CheckReport after =
        check_with_named_files(files.name.folder, repaired.items, repaired.hierarchy);
    out << files.name.id << ": " << repaired.changes.size()
        << (repaired.changes.size() == 1 ? " change" : " changes");
    if (changed)
        out << " (the files as they were are in " << files.items.path << ".bak and "
            << files.hierarchy.path << ".bak)";
    if (after.findings.empty()) {
        out << "; no damage left\n";
        return ExitStatus::ok;
    }
    out << "; " << after.findings.size()
        << (after.findings.size() == 1 ? " finding has" : " findings have")
        << " no sound answer and " << (after.findings.size() == 1 ? "is" : "are") << " left:\n";
    for (const Finding& f : after.findings)
        out << "left: " << finding_line(f, files.items.path, files.hierarchy.path) << "\n";
    return ExitStatus::damage_found;
}

}  // namespace

ExitStatus check_command(const Arguments& args, std::ostream& out, std::ostream& err) {
    static constexpr CommandOption options[] = {{"repair", 'r', false, 0}};
    const SubcommandLine read = read_subcommand_line("check", args, options, out, err);
    if (read.done) return *read.done;
    const bool mend = read.line.has(0);
    if (read.line.operands.size() != 1)
        return usage_error("check", "name one application as [DIR/]ID", err);
    const auto name = parse_application_name(read.line.operands[0]);
    if (!name) return usage_error("check", application_name_error(read.line.operands[0]), err);
    // A repair holds the writer lock from before its reading (and the
    // settling) to its end.
    ApplicationLock lock;
    if (mend && !(lock_for_writing(*name, lock, err) && settle_before_writing(*name, err)))
        return ExitStatus::failed;
    const ApplicationFiles files = read_application_files(*name);
    if (const std::string note = reading_note(files.name, files.change); !note.empty())
        err << note << "\n";
    if (!usable(files.items, err) || !usable(files.hierarchy, err)) return ExitStatus::failed;
    if (files.items.status == ReadStatus::missing &&
        files.hierarchy.status == ReadStatus::missing) {
        err << "kvtool: " << files.items.path << ": no such file, nor " << files.hierarchy.path
            << "\n";
        return ExitStatus::failed;
    }
    const CheckReport report =
        check_with_named_files(files.name.folder, files.items.bytes, files.hierarchy.bytes);
    list_damage(files, report, out);
    for (const OwnPaletteIcon& icon :
         check_named_files(files.name.folder, files.items.bytes, files.hierarchy.bytes)
             .own_palette_icons)
        out << own_palette_icon_line(icon, files.items.path, files.hierarchy.path) << "\n";
    if (mend) return repair(files, out, err);
    if (report.findings.empty()) {
        out << name->id << ": no damage found\n";
        return ExitStatus::ok;
    }
    out << name->id << ": " << report.findings.size()
        << (report.findings.size() == 1 ? " finding" : " findings") << ", " << report.repairable()
        << " of them mended by kvtool check --repair\n";
    return ExitStatus::damage_found;
}

}  // namespace vod::kvtool
