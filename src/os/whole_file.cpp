// Whole-file writes are a FileReplacement (os/file_replacement.hpp): the
// new file gets the target's permission bits when the target exists, else
// those a plain creation would give.
#include "os/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/file_arrival.hpp"
#include "os/file_creation.hpp"
#include "os/file_descriptor.hpp"
#include "os/file_replacement.hpp"

namespace vod {

WholeFile read_whole_file(const std::string& path) {
    struct stat opened {};
    return read_whole_file(path, opened);
}

WholeFile read_whole_file(const std::string& path, struct stat& opened) {
    WholeFile file;
    wait_for_arrival(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        file.status =
            errno == ENOENT || errno == ENOTDIR ? ReadStatus::missing : ReadStatus::cannot_read;
        return file;
    }
    if (!S_ISREG(st.st_mode)) {
        file.status = ReadStatus::not_regular;
        return file;
    }
    const FileDescriptor fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (!fd.valid()) {
        // Gone since it was looked at: as missing as if it never was.
        file.status =
            errno == ENOENT || errno == ENOTDIR ? ReadStatus::missing : ReadStatus::cannot_read;
        return file;
    }
    // The file may have been swapped between the two looks.
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        file.status = ReadStatus::not_regular;
        return file;
    }
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file.bytes.clear();
            file.status = ReadStatus::cannot_read;
            return file;
        }
        if (n == 0) break;
        file.bytes.insert(file.bytes.end(), buffer, buffer + n);
    }
    file.status = ReadStatus::read;
    return file;
}

WriteStatus write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes,
                             WrittenAs as) {
    // Through a link the author made, the link's target is replaced; a
    // dangling link is refused, never followed (os/file_creation.hpp).
    if (!replaceable_path(path)) return WriteStatus::not_regular;
    const std::string target = replacement_target(path);
    unsigned mode = replacement_mode(target);
    if (as == WrittenAs::executable) mode |= (mode & 0444u) >> 2;
    FileReplacement next(target, StreamKind::other, mode);
    if (!next.made()) return WriteStatus::cannot_create;
    if (!next.write(bytes)) return WriteStatus::cannot_write;
    // Looked at again just before the rename, so that a folder or a device
    // that took the name meanwhile is not replaced either.
    if (!replaceable_path(target)) return WriteStatus::not_regular;
    switch (next.commit()) {
        case ReplacementStatus::replaced:
            return WriteStatus::written;
        case ReplacementStatus::cannot_create:
            return WriteStatus::cannot_create;
        case ReplacementStatus::cannot_write:
            return WriteStatus::cannot_write;
        case ReplacementStatus::cannot_replace:
        case ReplacementStatus::not_synced:
            return WriteStatus::cannot_replace;
    }
    return WriteStatus::cannot_replace;
}

bool replaceable_path(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISREG(st.st_mode)) return true;
    // A link to an existing regular file is written through.
    return S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const char* read_status_text(ReadStatus status) {
    switch (status) {
        case ReadStatus::read:
            return "read";
        case ReadStatus::missing:
            return "no such file";
        case ReadStatus::not_regular:
            return "not a regular file";
        case ReadStatus::cannot_read:
            return "cannot be read";
    }
    return "cannot be read";
}

const char* write_status_text(WriteStatus status) {
    switch (status) {
        case WriteStatus::written:
            return "written";
        case WriteStatus::not_regular:
            return "not a regular file: left alone";
        case WriteStatus::cannot_create:
            return "no new file can be made beside it";
        case WriteStatus::cannot_write:
            return "cannot be written";
        case WriteStatus::cannot_replace:
            return "the new file cannot take its name";
    }
    return "cannot be written";
}

}  // namespace vod
