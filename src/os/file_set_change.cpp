// The intent record is text, one step a line, between a first line that
// names the format and a last line "end", so that only a whole record is
// acted on:
//
//     vod-file-set 1
//     rename .DEMO.kvv.new-x1Y2z3 DEMO.kvv
//     remove DEMO.kvh.bak
//     end
//
// A file of the set may be a symbolic link to an existing regular file, made
// by the author: its target is replaced, never the link. The temporary of
// such a file is made beside the target, in the target's folder, and named
// after it; the record names the file by its own name and the temporary by
// its bare name, and whoever takes the step follows the link again to find
// both.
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
#include "os/system_calls.hpp"

namespace vod {
namespace {

constexpr const char* record_header = "vod-file-set 1";

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string folder_path(const std::string& folder) {
    return folder.empty() ? "." : folder;
}

// Where the new version of `name` in `folder` goes: the file itself, or,
// for a link to an existing regular file, the link's target. `folder` ends
// in "/" (or is "" for the current folder), `name` is bare.
struct Place {
    std::string folder;
    std::string name;
};

Place place_of(const std::string& folder, const std::string& name) {
    const std::string resolved = replacement_target(folder + name);
    if (resolved == folder + name) return {folder, name};
    const std::size_t slash = resolved.rfind('/');
    return {resolved.substr(0, slash + 1), resolved.substr(slash + 1)};
}

// A new version of `target` in `folder` (see Place), written and pushed to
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

struct Step {
    bool rename = false;    // else a removal
    std::string temporary;  // renames only
    std::string target;
};

std::string record_text(std::span<const Step> steps) {
    std::string text = std::string(record_header) + "\n";
    for (const Step& s : steps)
        text += s.rename ? "rename " + s.temporary + " " + s.target + "\n"
                         : "remove " + s.target + "\n";
    return text + "end\n";
}

bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool allowed_target(const std::string& name, std::span<const std::string> targets) {
    if (!plain_name(name)) return false;
    for (const std::string& t : targets)
        if (same_name(name, t)) return true;
    return false;
}

// The steps of a whole record that names only `targets`; none otherwise.
std::optional<std::vector<Step>> parse_record(const std::string& text,
                                              std::span<const std::string> targets) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != record_header) return std::nullopt;
    std::vector<Step> steps;
    while (std::getline(in, line)) {
        if (line == "end") return in.peek() == EOF ? std::optional(steps) : std::nullopt;
        std::istringstream words(line);
        std::string verb;
        Step step;
        words >> verb;
        if (verb == "rename") {
            step.rename = true;
            // Which file the temporary must be one of is known once the
            // target is followed (a link): see take_steps.
            words >> step.temporary >> step.target;
            if (!plain_name(step.temporary) || step.temporary[0] != '.') return std::nullopt;
        } else if (verb == "remove") {
            words >> step.target;
        } else {
            return std::nullopt;
        }
        std::string extra;
        if (!allowed_target(step.target, targets) || (words >> extra)) return std::nullopt;
        steps.push_back(step);
    }
    return std::nullopt;
}

StreamKind kind_of(const std::string& target, std::span<const FileSetEntry> entries) {
    for (const FileSetEntry& e : entries)
        if (e.name == target) return e.kind;
    return StreamKind::other;
}

// Takes each step, then pushes the folders renamed into to the disk; false
// when one fails. A rename goes over the file the target names, through a
// link to an existing file; the temporary must be one of that file's.
bool take_steps(const std::string& folder, std::span<const Step> steps,
                std::span<const FileSetEntry> entries) {
    std::vector<std::string> folders;
    for (const Step& s : steps) {
        const StreamKind kind = kind_of(s.target, entries);
        const std::string target = folder + s.target;
        if (s.rename) {
            const Place place = place_of(folder, s.target);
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

std::optional<std::string> find_entry(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder_path(folder).c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry == name) {
            found = entry;
            break;
        }
        if (!found && same_name(entry, name)) found = entry;
    }
    ::closedir(dir);
    return found;
}

// Removes the temporaries of `names` that no live writer holds locked.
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

}  // namespace

FileSetResult change_files_together(const std::string& folder, const std::string& record,
                                    std::span<const FileSetEntry> entries) {
    // Every name is looked at before anything is written, so that a
    // folder, a device or a dangling link in the way of one leaves them all
    // unchanged. A link to an existing regular file is written through.
    std::vector<unsigned> modes;
    std::vector<Place> places;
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
        places.push_back(place_of(folder, e.name));
    }
    // Each replacement is removed again when it goes, unless it is handed
    // over to the record's steps: a failure before the record leaves
    // nothing behind. Their locks are held until every step is taken.
    std::vector<FileReplacement> written;
    written.reserve(entries.size());
    std::vector<Step> steps;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FileSetEntry& e = entries[i];
        if (!e.bytes) {
            steps.push_back(Step{false, "", e.name});
            continue;
        }
        FileSetStatus status = FileSetStatus::changed;
        std::optional<FileReplacement> next =
            write_temporary(places[i].folder, places[i].name, e.kind, modes[i], *e.bytes, status);
        if (!next) return {status, e.name};
        steps.push_back(Step{true, next->name(), e.name});
        written.push_back(std::move(*next));
    }
    // The record goes in place in one rename once it is on the disk, with
    // the temporaries it names; it stays locked to the end.
    const std::string text = record_text(steps);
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

SettleResult settle_file_set(const std::string& folder, const std::string& record,
                             std::span<const std::string> targets) {
    SettleResult result;
    const std::optional<std::string> found = find_entry(folder, record);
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
        auto steps = text ? parse_record(*text, targets) : std::nullopt;
        // A rename's temporary must be one of the file it goes over.
        if (steps && std::any_of(steps->begin(), steps->end(), [&](const Step& step) {
                return step.rename &&
                       !is_temporary_name_of(step.temporary, place_of(folder, step.target).name);
            }))
            steps.reset();
        if (!steps) {
            result.outcome = SettleOutcome::damaged;
            (void)remove_file(path, StreamKind::other);  // damaged either way
        } else if (!take_steps(folder, *steps, {}) || !sync_folder(folder, StreamKind::other) ||
                   !remove_file(path, StreamKind::other)) {
            result.outcome = SettleOutcome::failed;
        } else {
            result.outcome = SettleOutcome::completed;
        }
        ::close(fd);
        if (result.outcome == SettleOutcome::failed) return result;
    }
    std::vector<std::string> names(targets.begin(), targets.end());
    names.push_back(record);
    result.temporaries_removed = remove_stale_temporaries(folder, names);
    // Those of the files links point to, beside them.
    for (const std::string& t : targets) {
        const Place place = place_of(folder, t);
        if (place.folder != folder)
            result.temporaries_removed +=
                remove_stale_temporaries(place.folder, std::vector<std::string>{place.name});
    }
    return result;
}

}  // namespace vod
