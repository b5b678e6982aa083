#pragma once
// Several files of one folder changed together: after any failure, and
// after a kill at any point once the folder has been settled, every file
// holds its old version or every file its new one.
//
// The new versions are written beside their files under names nobody can
// plant (os/exclusive_temporary.hpp) and pushed to the disk. Then an intent
// record, a small text file beside them, names each step that is left (this
// temporary takes that name, that file goes), and is pushed to the disk
// before the first step. The steps are taken, the folder is pushed, and the
// record is removed. A run killed after the record is in place leaves it
// for settle_file_set, which takes the steps that are left; a run killed
// before leaves only temporaries, which settle_file_set removes.
//
// A file that is a symbolic link to an existing regular file is written
// through: its target is replaced, the link stays a link.
//
// The writer keeps its temporaries and its record locked (flock) until it
// is done, so that settling never takes a live writer's steps or removes
// its files: it leaves a locked record alone and says so.
//
// Every step passes the file plan of the active fault injection
// (os/faults.hpp) under the kind its entry names: open (a temporary made),
// write, flush (a file or the folder pushed to the disk), close, rename and
// remove.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "os/faults.hpp"
#include "os/file_set_record.hpp"

namespace vod {

struct FileSetEntry {
    std::string name;  // a bare name in the folder
    StreamKind kind = StreamKind::other;
    // The new contents; none when the file is to go (a missing file stays
    // missing).
    std::optional<std::vector<std::uint8_t>> bytes;
    // The new file's permission bits; none: those of the file there, or
    // those a plain creation gives (a copy takes those of its original).
    std::optional<unsigned> mode;
};

enum class FileSetStatus {
    changed,  // every entry holds its new version
    // `file` is there and is not a regular file nor a link to one (a
    // folder, a device, a dangling link): nothing changed
    not_regular,
    cannot_create,  // no temporary could be made beside `file`: nothing changed
    cannot_write,   // writing or pushing `file`'s new version failed: nothing changed
    cannot_record,  // the intent record could not be written: nothing changed
    // A step after the record failed: the record stays, and the change is
    // completed when the folder is next settled.
    left_to_settle,
};

struct FileSetResult {
    FileSetStatus status = FileSetStatus::changed;
    std::string file;  // the entry (or the record) the failure concerns
};

// Removes from `folder` ("" or ending in "/") the temporaries that
// FileReplacement made for `names` (bare names) and that no live writer
// holds locked: what a killed run left. How many were removed.
int remove_stale_temporaries(const std::string& folder, std::span<const std::string> names);

// Changes the entries of `folder` ("" for the current folder, else ending
// in "/") together, with `record` the name of the intent record.
[[nodiscard]] FileSetResult change_files_together(const std::string& folder,
                                                  const std::string& record,
                                                  std::span<const FileSetEntry> entries);

enum class SettleOutcome {
    nothing,    // no record was there
    completed,  // a record's steps were taken
    busy,       // a live writer holds the record: left alone
    damaged,    // a record that is not one this code writes: removed, no step taken
    failed,     // a step failed: the record stays for the next time
};

struct SettleResult {
    SettleOutcome outcome = SettleOutcome::nothing;
    int temporaries_removed = 0;  // left by killed runs
};

// Completes a change a killed writer left in `folder` under the record
// `record` (matched without regard to case), then removes the temporaries
// of `targets.renamed` and of the record that no live writer holds. Only
// the steps `targets` allows are taken, so that a record planted in the
// folder can name nothing else; one that names anything else is damaged,
// and removed. The caller holds the application's writer lock
// (os/application_lock.hpp): a reader never settles, it reads through a
// leftover change (os/file_set_reading.hpp). The record is removed only
// while it is still the file that was read.
[[nodiscard]] SettleResult settle_file_set(const std::string& folder, const std::string& record,
                                           const FileSetTargets& targets);

}  // namespace vod
