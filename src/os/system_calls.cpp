#include "os/system_calls.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/process.hpp"

namespace vod {
namespace {

// Where the next write on `fd` lands, for the record: the end of the file
// in an append mode.
std::int64_t write_offset(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_APPEND) != 0) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
    }
    return ::lseek64(fd, 0, SEEK_CUR);
}

// The bytes, as many calls as it takes; the count of those written.
std::size_t write_bytes(int fd, std::span<const std::uint8_t> bytes) {
    const std::int64_t at = file_record_active() ? write_offset(fd) : -1;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (done > 0 && at >= 0) {
        const int saved = errno;
        file_record_wrote(fd, at, bytes.data(), done);
        errno = saved;
    }
    return done;
}

template <typename Call>
int retried(Call call) {
    for (;;) {
        const int result = call();
        if (result == 0 || errno != EINTR) return result;
    }
}

bool planned_to_fail(StreamKind kind, FileOp op) {
    if (planned_fault(kind, op) == FileFault::none) return false;
    errno = EIO;
    return true;
}

}  // namespace

FileFault planned_fault(StreamKind kind, FileOp op) {
    FaultInjection* faults = active_faults();
    if (faults == nullptr) return FileFault::none;
    const FileFault what = faults->files.next(kind, op);
    if (what == FileFault::kill) kill_this_process();
    return what;
}

FileDescriptor create_exclusive(const std::string& path, unsigned mode, StreamKind kind) {
    if (planned_to_fail(kind, FileOp::open)) return FileDescriptor{};
    FileDescriptor fd{::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             static_cast<mode_t>(mode & 07777))};
    if (fd.valid()) file_record_opened(fd.get(), path, true);
    return fd;
}

WriteOutcome write_all(int fd, std::span<const std::uint8_t> bytes, StreamKind kind) {
    switch (planned_fault(kind, FileOp::write)) {
        case FileFault::none:
            break;
        case FileFault::short_write: {
            // The first half lands, as on a disk that fills up part-way.
            const std::size_t half = write_bytes(fd, bytes.first(bytes.size() / 2));
            errno = ENOSPC;
            return {false, half};
        }
        default:
            errno = ENOSPC;
            return {false, 0};
    }
    const std::size_t done = write_bytes(fd, bytes);
    return {done == bytes.size(), done};
}

bool sync_file(int fd, StreamKind kind) {
    if (planned_to_fail(kind, FileOp::flush)) return false;
    if (retried([&] { return ::fdatasync(fd); }) != 0) return false;
    file_record_synced(fd);
    return true;
}

bool sync_folder(const std::string& folder, StreamKind kind) {
    if (planned_to_fail(kind, FileOp::flush)) return false;
    const std::string name = folder.empty() ? "." : folder;
    const FileDescriptor fd{::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!fd.valid() || retried([&] { return ::fsync(fd.get()); }) != 0) return false;
    file_record_folder_synced(name);
    return true;
}

bool rename_file(const std::string& from, const std::string& to, StreamKind kind) {
    if (planned_to_fail(kind, FileOp::rename)) return false;
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    file_record_renamed(from, to);
    return true;
}

bool remove_file(const std::string& path, StreamKind kind) {
    if (planned_to_fail(kind, FileOp::remove)) return false;
    if (::unlink(path.c_str()) != 0) return false;
    file_record_removed(path);
    return true;
}

bool make_folder(const std::string& path, unsigned mode, StreamKind kind) {
    if (planned_to_fail(kind, FileOp::open)) return false;
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode & 07777)) == 0;
}

bool remove_folder(const std::string& path, StreamKind kind) {
    if (planned_to_fail(kind, FileOp::remove)) return false;
    if (::rmdir(path.c_str()) != 0) return false;
    file_record_removed(path);
    return true;
}

bool exchange_names(const std::string& a, const std::string& b, StreamKind kind) {
    if (planned_to_fail(kind, FileOp::rename)) return false;
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) return false;
#else
    errno = EINVAL;
    return false;
#endif
    file_record_renamed(a, b);
    file_record_renamed(b, a);
    return true;
}

bool truncate_file(int fd, std::int64_t length) {
    if (::ftruncate64(fd, length) != 0) return false;
    file_record_truncated(fd, length);
    return true;
}

bool close_file(FileDescriptor fd, StreamKind kind) {
    const bool failing = planned_fault(kind, FileOp::close) != FileFault::none;
    // Not retried on EINTR: on Linux the descriptor is gone either way.
    const bool closed = ::close(fd.release()) == 0;
    if (failing) errno = EIO;
    return closed && !failing;
}

}  // namespace vod
