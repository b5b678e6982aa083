// A preloaded library (LD_PRELOAD) that records what a program asks of the
// system when it changes files, for the power-cut test: it wraps the calls
// that create, write, cut, sync, rename, remove and close files, and
// appends one line for each that succeeded to the file VOD_CALL_RECORD
// names, in the order the system took them. The program's own word is not
// taken for anything: a sync the program skipped is a sync missing here,
// whatever its own record says.
//
// Lines (fields separated by tabs, a file named by its inode number, which
// it keeps through renames), each behind "call":
//   open INO created|existing PATH   a regular file opened for writing
//   truncate INO LENGTH              write INO OFFSET HEXBYTES
//   sync INO                         syncdir PATH
//   rename FROM TO                   unlink PATH
// Only descriptors opened for writing through these calls are followed,
// so that what the shell opened for the program (its output) stays out.
// The record file itself is never recorded.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int table_size = 65536;

enum class Tracked : unsigned char { none, file, folder };

struct Entry {
    Tracked what = Tracked::none;
    unsigned long long inode = 0;
    std::string path;  // folders only
};

Entry table[table_size];
pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
int record_fd = -2;  // -2: not opened yet, -1: not recording
dev_t record_dev = 0;
ino_t record_ino = 0;

// Resolved once, on first use, past this library.
template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int record() {
    if (record_fd != -2) return record_fd;
    const char* path = std::getenv("VOD_CALL_RECORD");
    record_fd = -1;
    if (path == nullptr || *path == '\0') return record_fd;
    const long fd =
        syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return record_fd;
    struct stat st {};
    if (fstat(static_cast<int>(fd), &st) == 0) {
        record_dev = st.st_dev;
        record_ino = st.st_ino;
    }
    record_fd = static_cast<int>(fd);
    return record_fd;
}

void line(const std::string& text) {
    const int fd = record();
    if (fd < 0) return;
    const std::string whole = "call\t" + text + "\n";
    std::size_t done = 0;
    // One write a line: with O_APPEND it lands whole at the end.
    while (done < whole.size()) {
        const long n = syscall(SYS_write, fd, whole.data() + done, whole.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

bool in_table(int fd) {
    return fd >= 0 && fd < table_size;
}

std::string folder_path(int dirfd, const char* path) {
    if (path[0] == '/' || dirfd == AT_FDCWD || !in_table(dirfd)) return path;
    return table[dirfd].path + "/" + path;
}

bool exists(int dirfd, const char* path) {
    struct stat st {};
    return fstatat(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// After a successful open of `path`: follows the descriptor when it is a
// regular file opened for writing, or a folder.
void opened(int fd, int dirfd, const char* path, int flags, bool existed) {
    if (!in_table(fd) || record() < 0) return;
    struct stat st {};
    if (fstat(fd, &st) != 0) return;
    const int saved = errno;
    pthread_mutex_lock(&lock);
    Entry& e = table[fd];
    e = Entry{};
    if (S_ISDIR(st.st_mode)) {
        e.what = Tracked::folder;
        e.path = folder_path(dirfd, path);
    } else if (S_ISREG(st.st_mode) && (flags & O_ACCMODE) != O_RDONLY &&
               !(st.st_dev == record_dev && st.st_ino == record_ino)) {
        e.what = Tracked::file;
        e.inode = st.st_ino;
        const bool created = !existed;
        line("open\t" + std::to_string(e.inode) + "\t" + (created ? "created" : "existing") + "\t" +
             folder_path(dirfd, path));
        if (!created && (flags & O_TRUNC) != 0)
            line("truncate\t" + std::to_string(e.inode) + "\t0");
    }
    pthread_mutex_unlock(&lock);
    errno = saved;
}

int open_at(int dirfd, const char* path, int flags, mode_t mode, const char* name) {
    using Open = int (*)(int, const char*, int, ...);
    static const Open real = next<Open>(name);
    const bool existed = (flags & O_CREAT) == 0 || exists(dirfd, path);
    const int fd = real(dirfd, path, flags, mode);
    if (fd >= 0) opened(fd, dirfd, path, flags, existed);
    return fd;
}

int open_plain(const char* path, int flags, mode_t mode, const char* name) {
    using Open = int (*)(const char*, int, ...);
    static Open real_open = nullptr;
    static Open real_open64 = nullptr;
    Open& real = std::strcmp(name, "open") == 0 ? real_open : real_open64;
    if (real == nullptr) real = next<Open>(name);
    const bool existed = (flags & O_CREAT) == 0 || exists(AT_FDCWD, path);
    const int fd = real(path, flags, mode);
    if (fd >= 0) opened(fd, AT_FDCWD, path, flags, existed);
    return fd;
}

mode_t mode_of(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

std::string hex(const void* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
    }
    return out;
}

bool followed_file(int fd) {
    return in_table(fd) && table[fd].what == Tracked::file;
}

// Where a write on `fd` lands: the end of the file in an append mode.
long long write_offset(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_APPEND) != 0) {
        struct stat st {};
        return fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    }
    return lseek(fd, 0, SEEK_CUR);
}

void wrote(int fd, long long offset, const void* bytes, ssize_t n) {
    if (n <= 0 || offset < 0) return;
    const int saved = errno;
    pthread_mutex_lock(&lock);
    line("write\t" + std::to_string(table[fd].inode) + "\t" + std::to_string(offset) + "\t" +
         hex(bytes, static_cast<std::size_t>(n)));
    pthread_mutex_unlock(&lock);
    errno = saved;
}

void synced(int fd) {
    if (!in_table(fd) || record() < 0) return;
    const int saved = errno;
    pthread_mutex_lock(&lock);
    const Entry& e = table[fd];
    if (e.what == Tracked::folder) {
        line("syncdir\t" + e.path);
    } else {
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            line("sync\t" + std::to_string(st.st_ino));
        else if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
            line("syncdir\t?");
    }
    pthread_mutex_unlock(&lock);
    errno = saved;
}

void named(const std::string& text) {
    if (record() < 0) return;
    const int saved = errno;
    pthread_mutex_lock(&lock);
    line(text);
    pthread_mutex_unlock(&lock);
    errno = saved;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_plain(path, flags, mode, "open");
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_plain(path, flags, mode, "open64");
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_at(dirfd, path, flags, mode, "openat");
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_at(dirfd, path, flags, mode, "openat64");
}

int creat(const char* path, mode_t mode) {
    return open_plain(path, O_CREAT | O_WRONLY | O_TRUNC, mode, "open");
}

int creat64(const char* path, mode_t mode) {
    return open_plain(path, O_CREAT | O_WRONLY | O_TRUNC, mode, "open64");
}

ssize_t write(int fd, const void* bytes, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = next<Write>("write");
    if (!followed_file(fd)) return real(fd, bytes, count);
    const long long at = write_offset(fd);
    const ssize_t n = real(fd, bytes, count);
    wrote(fd, at, bytes, n);
    return n;
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    using Write = ssize_t (*)(int, const void*, size_t, off_t);
    static const Write real = next<Write>("pwrite");
    const ssize_t n = real(fd, bytes, count, offset);
    if (followed_file(fd)) wrote(fd, offset, bytes, n);
    return n;
}

ssize_t pwrite64(int fd, const void* bytes, size_t count, off64_t offset) {
    using Write = ssize_t (*)(int, const void*, size_t, off64_t);
    static const Write real = next<Write>("pwrite64");
    const ssize_t n = real(fd, bytes, count, offset);
    if (followed_file(fd)) wrote(fd, offset, bytes, n);
    return n;
}

int ftruncate(int fd, off_t length) {
    using Truncate = int (*)(int, off_t);
    static const Truncate real = next<Truncate>("ftruncate");
    const int result = real(fd, length);
    if (result == 0 && followed_file(fd))
        named("truncate\t" + std::to_string(table[fd].inode) + "\t" + std::to_string(length));
    return result;
}

int ftruncate64(int fd, off64_t length) {
    using Truncate = int (*)(int, off64_t);
    static const Truncate real = next<Truncate>("ftruncate64");
    const int result = real(fd, length);
    if (result == 0 && followed_file(fd))
        named("truncate\t" + std::to_string(table[fd].inode) + "\t" + std::to_string(length));
    return result;
}

int fsync(int fd) {
    using Sync = int (*)(int);
    static const Sync real = next<Sync>("fsync");
    const int result = real(fd);
    if (result == 0) synced(fd);
    return result;
}

int fdatasync(int fd) {
    using Sync = int (*)(int);
    static const Sync real = next<Sync>("fdatasync");
    const int result = real(fd);
    if (result == 0) synced(fd);
    return result;
}

int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const Rename real = next<Rename>("rename");
    const int result = real(from, to);
    if (result == 0) named(std::string("rename\t") + from + "\t" + to);
    return result;
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    using Rename = int (*)(int, const char*, int, const char*);
    static const Rename real = next<Rename>("renameat");
    const int result = real(from_dir, from, to_dir, to);
    if (result == 0)
        named("rename\t" + folder_path(from_dir, from) + "\t" + folder_path(to_dir, to));
    return result;
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
    using Rename = int (*)(int, const char*, int, const char*, unsigned);
    static const Rename real = next<Rename>("renameat2");
    const int result = real(from_dir, from, to_dir, to, flags);
    if (result == 0)
        named("rename\t" + folder_path(from_dir, from) + "\t" + folder_path(to_dir, to));
    return result;
}

int unlink(const char* path) {
    using Unlink = int (*)(const char*);
    static const Unlink real = next<Unlink>("unlink");
    const int result = real(path);
    if (result == 0) named(std::string("unlink\t") + path);
    return result;
}

int unlinkat(int dirfd, const char* path, int flags) {
    using Unlink = int (*)(int, const char*, int);
    static const Unlink real = next<Unlink>("unlinkat");
    const int result = real(dirfd, path, flags);
    if (result == 0 && (flags & AT_REMOVEDIR) == 0) named("unlink\t" + folder_path(dirfd, path));
    return result;
}

int close(int fd) {
    using Close = int (*)(int);
    static const Close real = next<Close>("close");
    if (in_table(fd)) {
        pthread_mutex_lock(&lock);
        table[fd] = Entry{};
        pthread_mutex_unlock(&lock);
    }
    return real(fd);
}

}  // extern "C"
