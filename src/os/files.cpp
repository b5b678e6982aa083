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

namespace vod {

namespace fs = std::filesystem;

namespace {

bool write_all(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// The target open for writing, emptied; -1 when it cannot be, or when it
// is the file `source` (a copy over itself would empty it).
int open_target(const std::string& to, bool& created, const struct stat* source = nullptr) {
    const int fd = open_or_create(to, O_WRONLY | O_NONBLOCK | O_NOCTTY, created);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        (source != nullptr && st.st_dev == source->st_dev && st.st_ino == source->st_ino) ||
        ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool finish(int fd, bool ok, bool created, const std::string& to) {
    ok = ok && ::fdatasync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok && (!created || sync_folder(folder_of(to)));
}

}  // namespace

bool copy_file(const std::string& from, const std::string& to) {
    // Both names are matched whatever their case, so that a copy lands in the
    // existing file rather than beside it.
    const std::string source = existing_name_or(from);
    const std::string target = existing_name_or(to);
    const int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    bool created = false;
    const int out = open_target(target, created, &st);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!write_all(out, buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    return finish(out, ok, created, target);
}

bool create_empty_file(const std::string& name) {
    const std::string target = existing_name_or(name);
    bool created = false;
    const int fd = open_target(target, created);
    if (fd < 0) return false;
    return finish(fd, true, created, target);
}

long long file_size(const std::string& name) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(existing_name_or(name), ec);
    if (ec) return -1;
    return static_cast<long long>(size);
}

}  // namespace vod
