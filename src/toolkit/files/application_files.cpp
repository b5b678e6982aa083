/*
 * Takes an application from its [DIR/]ID argument to its files and back, and words what goes wrong
 * on the way. parse_application_name gives the folder and ID that the reading and writing
 * functions share. A reader calls read_application_files and lets readable_with_hierarchy judge
 * the statuses. A writer calls settle_before_writing first, then change_application_files; both
 * use the record name made from the ID, so a change that stopped part-way is found when the
 * application is next settled.
 */
#include "toolkit/files/application_files.hpp"

#include "context/application_change.hpp"
#include "os/application_id.hpp"
#include "os/directory.hpp"
#include "toolkit/check/palette_notes.hpp"

#include <ostream>

namespace vod::toolkit {

// Returns an empty string when there is no problem. Only the part after the last slash is judged,
// so "apps/.." is refused for its "..", while the folder is not looked at.
std::string application_name_problem(const std::string& argument) {
    const std::size_t slash = argument.rfind('/');
    const std::string id = slash == std::string::npos ? argument : argument.substr(slash + 1);
    if (id == "." || id == "..") return id + " names a folder, not an application";
    const IdRefusal refusal = application_id_refusal(id);
    if (refusal == IdRefusal::none) return "";
    return "the application ID " + id + " " + id_refusal_reason(refusal);
}

// Meant for an argument already refused: where the ID itself shows no problem, the expected form
// is given instead.
std::string application_name_error(const std::string& argument) {
    const std::string problem = application_name_problem(argument);
    return problem.empty() ? argument + ": not [DIR/]ID" : problem;
}

std::optional<ApplicationName> parse_application_name(const std::string& argument) {
    ApplicationName name;
    const std::size_t slash = argument.rfind('/');
    if (slash != std::string::npos) {
        // The folder keeps its slash, so paths are made by plain joining: "apps/demo" gives
        // "apps/" and "demo", and "demo" alone gives an empty folder.
        name.folder = argument.substr(0, slash + 1);
        name.id = argument.substr(slash + 1);
    } else {
        name.id = argument;
    }
    if (!application_name_problem(argument).empty()) return std::nullopt;
    return name;
}

std::string application_file_path(const ApplicationName& name, const std::string& extension) {
    return existing_name_or(name.folder + name.id + extension);
}

// Does not judge the outcome: each file carries its read status beside its bytes, and the caller
// must look at it before using them.
ApplicationFiles read_application_files(const ApplicationName& name) {
    ApplicationFiles files;
    files.name = name;
    ApplicationPair pair = read_application_pair(name.folder, name.id);
    files.change = pair.change;
    // The bytes are moved, so pair must not be used for them afterwards.
    files.items = {pair.items_path, pair.items.status, std::move(pair.items.bytes)};
    files.hierarchy = {pair.hierarchy_path, pair.hierarchy.status, std::move(pair.hierarchy.bytes)};
    return files;
}

std::string reading_note(const ApplicationName& name, LeftChange change) {
    const std::string record = name.folder + application_change_record(name.id);
    switch (change) {
        case LeftChange::none:
            return "";
        case LeftChange::pending:
            return "kvtool: " + record +
                   ": a change is left to complete: its new version was read, and it is "
                   "completed when the application is next opened for writing";
        case LeftChange::damaged:
            return "kvtool: " + record +
                   ": not a record of a change: the files were read as they are";
        case LeftChange::moving:
            return "kvtool: the files of " + name.id +
                   " kept changing while they were read: what was read may mix two versions";
    }
    // Reached only by a value outside the cases. Without a default label, a compiler can warn when
    // a new LeftChange has no text.
    return "";
}

// True means the caller may go on to write. A damaged record also gives true, because it has been
// removed and no longer stands in the way; a busy or failed one gives false, as writing then would
// cut across a change that is not finished.
bool settle_before_writing(const ApplicationName& name, std::ostream& err) {
    const std::string record = name.folder + application_change_record(name.id);
    switch (settle_application(name.folder, name.id).outcome) {
        case SettleOutcome::nothing:
            return true;
        case SettleOutcome::completed:
            err << "kvtool: " << record << ": a change an interrupted run left was completed\n";
            return true;
        case SettleOutcome::damaged:
            err << "kvtool: " << record << ": not a record of a change: removed, no step taken\n";
            return true;
        case SettleOutcome::busy:
            err << "kvtool: " << record
                << ": a change is being made by a program that holds no lock: nothing written\n";
            return false;
        case SettleOutcome::failed:
            err << "kvtool: " << record
                << ": a change an interrupted run left cannot be completed: nothing written\n";
            return false;
    }
    return false;
}

// True only when the whole set was changed. The reason for a failure goes to err here, so the
// caller need not word it again.
bool change_application_files(const ApplicationName& name, std::span<const FileSetEntry> entries,
                              std::ostream& err) {
    const FileSetResult result =
        change_files_together(name.folder, application_change_record(name.id), entries);
    // result.file is joined to the folder to give the path shown in the messages.
    const std::string path = name.folder + result.file;
    switch (result.status) {
        case FileSetStatus::changed:
            return true;
        case FileSetStatus::not_regular:
            err << "kvtool: " << path << ": not a regular file: left alone, nothing written\n";
            break;
        case FileSetStatus::cannot_create:
            err << "kvtool: " << path << ": no new file can be made beside it, nothing written\n";
            break;
        case FileSetStatus::cannot_write:
        case FileSetStatus::cannot_record:
            err << "kvtool: " << path << ": cannot be written, nothing written\n";
            break;
        // Unlike the other failures, this one does not say that nothing was written: the change
        // may still take effect later, so false must not be read as "the files are as they were".
        case FileSetStatus::left_to_settle:
            err << "kvtool: " << path
                << ": the change stopped part-way and is completed when the application is next "
                   "opened\n";
            break;
    }
    return false;
}

// Cuts by length without comparing, so path must begin with name.folder: "apps/demo.x" in "apps/"
// gives "demo.x". A path shorter than the folder makes substr throw.
std::string bare_name(const ApplicationName& name, const std::string& path) {
    return path.substr(name.folder.size());
}

// The note on a left change is a warning and does not affect the result. An item file that is
// missing is accepted; a missing hierarchy is not.
bool readable_with_hierarchy(const ApplicationFiles& files, std::ostream& err) {
    if (const std::string note = reading_note(files.name, files.change); !note.empty())
        err << note << "\n";
    // Missing files are passed over here, as the hierarchy gets its own message below. The first
    // file that failed in another way ends the check, the item file being tried first.
    for (const ApplicationFile* f : {&files.items, &files.hierarchy})
        if (f->status != ReadStatus::read && f->status != ReadStatus::missing) {
            err << "kvtool: " << f->path << ": " << read_status_text(f->status) << "\n";
            return false;
        }
    if (files.hierarchy.status == ReadStatus::missing) {
        err << "kvtool: " << files.hierarchy.path << ": no such file\n";
        return false;
    }
    return true;
}

// The report must come from these same files, as the paths in its lines are taken from them. The
// palette notes are worked out here from the item bytes and follow the findings; they are not part
// of the report.
void list_damage(const ApplicationFiles& files, const CheckReport& report, std::ostream& to) {
    for (const Finding& f : report.findings)
        to << finding_line(f, files.items.path, files.hierarchy.path) << "\n";
    for (const PaletteNote& note : palette_notes(files.items.bytes))
        to << palette_note_line(note, files.items.path) << "\n";
}

}  // namespace vod::toolkit
