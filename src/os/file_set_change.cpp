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
#include "os/file_set_record.hpp"
#include "os/process.hpp"

namespace vod {
namespace {

// What the active fault plan does to the next step; a planned kill happens
// here.
bool step_fails(StreamKind kind, FileOp op) {
    FaultInjection* faults = active_faults();
    if (faults == nullptr) return false;
    const FileFault what = faults->files.next(kind, op);
    if (what == FileFault::kill) kill_this_process();
    return what != FileFault::none;
}

bool sync_fd(int fd) {
    int result = 0;
    do {
        result = ::fdatasync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool sync_folder(const std::string& folder, StreamKind kind) {
    if (step_fails(kind, FileOp::flush)) return false;
    const int fd = ::open(folder_path(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    ::close(fd);
    return result == 0;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes, StreamKind kind) {
    if (step_fails(kind, FileOp::write)) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

unsigned creation_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<unsigned>(0666 & ~mask);
}

// A temporary with its bytes written and pushed to the disk.
struct Written {
    ExclusiveTemporary file;
    std::string folder;  // the temporary's
    StreamKind kind = StreamKind::other;
};

// Writes a new version of `target`; status changed when it is on the disk.
FileSetStatus write_temporary(const std::string& folder, const std::string& target, StreamKind kind,
                              unsigned mode, std::span<const std::uint8_t> bytes,
                              Written& written) {
    written.kind = kind;
    written.folder = folder;
    if (step_fails(kind, FileOp::open)) return FileSetStatus::cannot_create;
    written.file = create_exclusive_temporary(folder, target, mode);
    if (written.file.fd < 0) return FileSetStatus::cannot_create;
    if (::fchmod(written.file.fd, static_cast<mode_t>(mode)) != 0 ||
        !write_all(written.file.fd, bytes, kind) || step_fails(kind, FileOp::flush) ||
        !sync_fd(written.file.fd))
        return FileSetStatus::cannot_write;
    return FileSetStatus::changed;
}

void discard(std::vector<Written>& written) {
    for (Written& w : written) {
        if (w.file.fd < 0) continue;
        ::unlink((w.folder + w.file.name).c_str());
        ::close(w.file.fd);
        w.file.fd = -1;
    }
}

// Closing gives the locks back: only once every step is taken.
void close_all(std::vector<Written>& written) {
    for (Written& w : written) {
        if (w.file.fd < 0) continue;
        (void)step_fails(w.kind, FileOp::close);
        ::close(w.file.fd);
        w.file.fd = -1;
    }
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
            if (step_fails(kind, FileOp::rename) ||
                std::rename(from.c_str(), (place.folder + place.name).c_str()) != 0)
                return false;
            if (place.folder != folder &&
                std::find(folders.begin(), folders.end(), place.folder) == folders.end())
                folders.push_back(place.folder);
        } else {
            if (step_fails(kind, FileOp::remove)) return false;
            if (::unlink(target.c_str()) != 0 && errno != ENOENT) return false;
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
            ::unlink(path.c_str()) == 0)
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
        modes.push_back(mode);
        places.push_back(file_set_place(folder, e.name));
    }
    std::vector<Written> written(entries.size() + 1);
    std::vector<FileSetStep> steps;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FileSetEntry& e = entries[i];
        if (!e.bytes) {
            steps.push_back(FileSetStep{false, "", e.name});
            continue;
        }
        const FileSetStatus status = write_temporary(places[i].folder, places[i].name, e.kind,
                                                     modes[i], *e.bytes, written[i]);
        if (status != FileSetStatus::changed) {
            discard(written);
            return {status, e.name};
        }
        steps.push_back(FileSetStep{true, written[i].file.name, e.name});
    }
    // The record goes in place in one rename once it is on the disk, with
    // the temporaries it names; it stays locked through its own rename.
    const std::string text = file_set_record_text(steps);
    Written& intent = written.back();
    const std::span<const std::uint8_t> text_bytes(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (write_temporary(folder, record, StreamKind::other, creation_mode(), text_bytes, intent) !=
            FileSetStatus::changed ||
        step_fails(StreamKind::other, FileOp::rename) ||
        std::rename((folder + intent.file.name).c_str(), (folder + record).c_str()) != 0) {
        discard(written);
        return {FileSetStatus::cannot_record, record};
    }
    intent.file.name = record;
    if (!sync_folder(folder, StreamKind::other) || !take_steps(folder, steps, entries) ||
        !sync_folder(folder, StreamKind::other) || step_fails(StreamKind::other, FileOp::remove) ||
        ::unlink((folder + record).c_str()) != 0) {
        close_all(written);
        return {FileSetStatus::left_to_settle, record};
    }
    close_all(written);
    return {};
}

// Removes `path` only while it is still the file `fd` has open, so that a
// record put in its place since it was read is never the one removed.
bool remove_if_same(const std::string& path, int fd, StreamKind kind) {
    struct stat open_st {};
    struct stat named_st {};
    if (::fstat(fd, &open_st) != 0 || ::lstat(path.c_str(), &named_st) != 0 ||
        open_st.st_dev != named_st.st_dev || open_st.st_ino != named_st.st_ino)
        return false;
    return !step_fails(kind, FileOp::remove) && ::unlink(path.c_str()) == 0;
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
            (void)remove_if_same(path, fd, StreamKind::other);  // taken for none the next time
        } else if (!take_steps(folder, *steps, {}) || !sync_folder(folder, StreamKind::other) ||
                   !remove_if_same(path, fd, StreamKind::other)) {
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
