/*
 * Takes an application's lock by opening its lock file and asking the kernel for an exclusive
 * flock without waiting. The descriptor is kept in the object as the sign that the lock is held,
 * and closing it, in release() or the destructor, gives the lock up.
 */
#include "os/application_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/file_creation.hpp"

namespace vod {

std::string lock_file_name(const std::string& folder, std::string_view id) {
    std::string name = folder;
    for (const char c : id) name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return name + ".kvl";
}

ApplicationLock::~ApplicationLock() {
    release();
}

void ApplicationLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

LockStatus ApplicationLock::take(const std::string& folder, std::string_view id) {
    release();
    bool created = false;
    // O_NONBLOCK keeps the open from hanging on a FIFO of this name, which the regular file test
    // below then turns away.
    const int fd = open_or_create(lock_file_name(folder, id), O_RDONLY | O_NONBLOCK, created,
                                  LinkRule::refuse_links);
    if (fd < 0) return LockStatus::cannot_lock;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return LockStatus::cannot_lock;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // errno is read before close, which may overwrite it.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? LockStatus::in_use : LockStatus::cannot_lock;
    }
    fd_ = fd;
    return LockStatus::held;
}

}  // namespace vod
