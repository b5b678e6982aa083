// The intent record's format is os/file_set_record.hpp's.
//
// It is itself written to a temporary, pushed and renamed into place, so
// that it is either whole or not there. Taking a step again is harmless: a
// rename whose temporary is gone has been taken, a removal of a missing file
// has been made.
#include "os/file_set_change.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include "os/exclusive_temporary.hpp"
#include "os/file_creation.hpp"
#include "os/file_replacement.hpp"
#include "os/file_set_record.hpp"
#include "os/system_calls.hpp"

namespace vod {
namespace {

// A new version of `target` in `folder` (see FileSetPlace), written and pushed to
// the disk; none when that failed, and then nothing is left of it.
std::optional<FileReplacement> write_temporary(const std::string& folder, const std::string& target,
                                               StreamKind kind, unsigned mode,
                                               std::span<const std::uint8_t> bytes,
                                               FileSetStatus& status) {
    FileReplacement next(folder + target, kind, mode);
    status = FileSetStatus::cannot_create;
    if (!next.made()) return std::nullopt;
    status = FileSetStatus::cannot_write;
    if (!next.write(bytes) || !next.sync()) return std::nullopt;
    status = FileSetStatus::changed;
    return next;
}

StreamKind kind_of(const std::string& target, std::span<const FileSetEntry> entries) {
    for (const FileSetEntry& e : entries)
        if (e.name == target) return e.kind;
    return StreamKind::other;
}

// Takes each step, then pushes the folders renamed into to the disk; false
// when one fails. A rename goes over the file the target names, through a
// link to an existing file; the temporary must be one of that file's.
bool take_steps(const std::string& folder, std::span<const FileSetStep> steps,
                std::span<const FileSetEntry> entries) {
    std::vector<std::string> folders;
    for (const FileSetStep& s : steps) {
        const StreamKind kind = kind_of(s.target, entries);
        const std::string target = folder + s.target;
        if (s.rename) {
            const FileSetPlace place = file_set_place(folder, s.target);
            if (!is_temporary_name_of(s.temporary, place.name)) return false;
            struct stat st {};
            const std::string from = place.folder + s.temporary;
            if (::lstat(from.c_str(), &st) != 0) {
                if (errno == ENOENT) continue;  // taken before
                return false;
            }
            if (!rename_file(from, place.folder + place.name, kind)) return false;
            if (place.folder != folder &&
                std::find(folders.begin(), folders.end(), place.folder) == folders.end())
                folders.push_back(place.folder);
        } else {
            if (!remove_file(target, kind) && errno != ENOENT) return false;
        }
    }
    for (const std::string& other : folders)
        if (!sync_folder(other, StreamKind::other)) return false;
    return true;
}

std::optional<std::string> read_record(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > 65536) return std::nullopt;
    }
}

}  // namespace

int remove_stale_temporaries(const std::string& folder, std::span<const std::string> names) {
    DIR* dir = ::opendir(folder_path(folder).c_str());
    if (dir == nullptr) return 0;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        for (const std::string& n : names)
            if (is_temporary_name_of(entry, n)) {
                stale.push_back(entry);
                break;
            }
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& entry : stale) {
        const std::string path = folder + entry;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;  // a link planted under the name is no temporary of ours
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            remove_file(path, StreamKind::other))
            ++removed;
        ::close(fd);
    }
    return removed;
}

FileSetResult change_files_together(const std::string& folder, const std::string& record,
                                    std::span<const FileSetEntry> entries) {
    // Every name is looked at before anything is written, so that a
    // folder, a device or a dangling link in the way of one leaves them all
    // unchanged. A link to an existing regular file is written through.
    std::vector<unsigned> modes;
    std::vector<FileSetPlace> places;
    for (const FileSetEntry& e : entries) {
        struct stat st {};
        unsigned mode = creation_mode();
        if (::lstat((folder + e.name).c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode) && ::stat((folder + e.name).c_str(), &st) != 0)
                return {FileSetStatus::not_regular, e.name};
            if (!S_ISREG(st.st_mode)) return {FileSetStatus::not_regular, e.name};
            mode = st.st_mode & 07777;
        } else if (errno != ENOENT) {
            return {FileSetStatus::not_regular, e.name};
        }
        modes.push_back(e.mode.value_or(mode));
        places.push_back(file_set_place(folder, e.name));
    }
    // Each replacement is removed again when it goes, unless it is handed
    // over to the record's steps: a failure before the record leaves
    // nothing behind. Their locks are held until every step is taken.
    std::vector<FileReplacement> written;
    written.reserve(entries.size());
    std::vector<FileSetStep> steps;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FileSetEntry& e = entries[i];
        if (!e.bytes) {
            steps.push_back(FileSetStep{false, "", e.name});
            continue;
        }
        FileSetStatus status = FileSetStatus::changed;
        std::optional<FileReplacement> next =
            write_temporary(places[i].folder, places[i].name, e.kind, modes[i], *e.bytes, status);
        if (!next) return {status, e.name};
        steps.push_back(FileSetStep{true, next->name(), e.name});
        written.push_back(std::move(*next));
    }
    // The record goes in place in one rename once it is on the disk, with
    // the temporaries it names; it stays locked to the end.
    const std::string text = file_set_record_text(steps);
    const std::span<const std::uint8_t> text_bytes(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    FileReplacement intent(folder + record, StreamKind::other, creation_mode());
    if (!intent.made() || !intent.write(text_bytes)) return {FileSetStatus::cannot_record, record};
    const ReplacementStatus placed = intent.commit();
    if (placed != ReplacementStatus::replaced && placed != ReplacementStatus::not_synced)
        return {FileSetStatus::cannot_record, record};
    // From here on the record names every temporary: they are the steps'.
    for (FileReplacement& w : written) w.hand_over();
    if (placed == ReplacementStatus::not_synced || !take_steps(folder, steps, entries) ||
        !sync_folder(folder, StreamKind::other) || !remove_file(folder + record, StreamKind::other))
        return {FileSetStatus::left_to_settle, record};
    return {};
}

// Removes `path` only while it is still the file `fd` has open, so that a
// record put in its place since it was read is never the one removed.
bool remove_if_same(const std::string& path, int fd) {
    struct stat open_st {};
    struct stat named_st {};
    if (::fstat(fd, &open_st) != 0 || ::lstat(path.c_str(), &named_st) != 0 ||
        open_st.st_dev != named_st.st_dev || open_st.st_ino != named_st.st_ino)
        return false;
    return remove_file(path, StreamKind::other);
}

SettleResult settle_file_set(const std::string& folder, const std::string& record,
                             const FileSetTargets& targets) {
    SettleResult result;
    const std::optional<std::string> found = find_folder_entry(folder, record);
    if (found) {
        const std::string path = folder + *found;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd >= 0) ::close(fd);
            result.outcome = SettleOutcome::damaged;
            return result;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            result.outcome = SettleOutcome::busy;
            return result;
        }
        const std::optional<std::string> text = read_record(fd);
        const auto steps = text ? parse_file_set_record(folder, *text, targets) : std::nullopt;
        if (!steps) {
            result.outcome = SettleOutcome::damaged;
            (void)remove_if_same(path, fd);  // damaged either way: taken for none the next time
        } else if (!take_steps(folder, *steps, {}) || !sync_folder(folder, StreamKind::other) ||
                   !remove_if_same(path, fd)) {
            result.outcome = SettleOutcome::failed;
        } else {
            result.outcome = SettleOutcome::completed;
        }
        ::close(fd);
        if (result.outcome == SettleOutcome::failed) return result;
    }
    std::vector<std::string> names = targets.renamed;
    names.push_back(record);
    result.temporaries_removed = remove_stale_temporaries(folder, names);
    // Those of the files links point to, beside them.
    for (const std::string& t : targets.renamed) {
        const FileSetPlace place = file_set_place(folder, t);
        if (place.folder != folder)
            result.temporaries_removed +=
                remove_stale_temporaries(place.folder, std::vector<std::string>{place.name});
    }
    return result;
}

}  // namespace vod
