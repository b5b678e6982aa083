// Copies and creations keep the rule of os/file_creation.hpp: a missing
// target is created exclusively, a dangling link in its place is refused,
// an existing one is written where it is; what they write is pushed to the
// disk before they answer.
#include "os/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "os/directory.hpp"
#include "os/file_creation.hpp"
#include "os/file_descriptor.hpp"
#include "os/system_calls.hpp"

namespace vod {

namespace fs = std::filesystem;

namespace {

// The target open for writing, emptied; invalid when it cannot be, or when
// it is the file `source` (a copy over itself would empty it).
FileDescriptor open_target(const std::string& to, bool& created,
                           const struct stat* source = nullptr) {
    FileDescriptor fd{open_or_create(to, O_WRONLY | O_NONBLOCK | O_NOCTTY, created)};
    if (!fd.valid()) return fd;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (source != nullptr && st.st_dev == source->st_dev && st.st_ino == source->st_ino) ||
        !truncate_file(fd.get(), 0))
        return FileDescriptor{};
    return fd;
}

bool finish(FileDescriptor fd, bool ok, bool created, const std::string& to) {
    ok = ok && sync_file(fd.get(), StreamKind::other);
    ok = close_file(std::move(fd), StreamKind::other) && ok;
    return ok && (!created || sync_folder(folder_of(to), StreamKind::other));
}

}  // namespace

bool copy_file(const std::string& from, const std::string& to) {
    // Both names are matched whatever their case, so that a copy lands in the
    // existing file rather than beside it.
    const std::string source = existing_name_or(from);
    const std::string target = existing_name_or(to);
    const FileDescriptor in{::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (!in.valid()) return false;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    bool created = false;
    FileDescriptor out = open_target(target, created, &st);
    if (!out.valid()) return false;
    bool ok = true;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!write_all(out.get(), std::span(buffer, static_cast<std::size_t>(n)), StreamKind::other)
                 .complete) {
            ok = false;
            break;
        }
    }
    return finish(std::move(out), ok, created, target);
}

bool create_empty_file(const std::string& name) {
    const std::string target = existing_name_or(name);
    bool created = false;
    FileDescriptor fd = open_target(target, created);
    if (!fd.valid()) return false;
    return finish(std::move(fd), true, created, target);
}

long long file_size(const std::string& name) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(existing_name_or(name), ec);
    if (ec) return -1;
    return static_cast<long long>(size);
}

}  // namespace vod
