#include "os/positioned_read.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vod {

bool reads_at_offsets(std::FILE* file) {
    return file != nullptr && fileno(file) >= 0;
}

std::size_t read_at(std::FILE* file, std::uint8_t* to, std::size_t count, std::int64_t offset) {
    const int fd = fileno(file);
    if (fd < 0 || offset < 0) return 0;
    std::size_t done = 0;
    // A read may return less than asked (a signal, a pipe-like file); the
    // rest is asked for until the end of the file or an error.
    while (done < count) {
        const ssize_t n = pread(fd, to + done, count - done, static_cast<off_t>(offset) + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::int64_t file_length(std::FILE* file) {
    struct stat info {};
    const int fd = fileno(file);
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

}  // namespace vod
