#include "os/file_creation.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "os/exclusive_temporary.hpp"
#include "os/faults.hpp"

namespace vod {

int open_or_create(const std::string& name, int flags, bool& created, LinkRule rule,
                   unsigned mode) {
    created = false;
    const int base = flags | O_CLOEXEC | (rule == LinkRule::refuse_links ? O_NOFOLLOW : 0);
    // An existing file first (through a link when the rule allows it); a
    // missing one is made exclusively. Should another process make it in
    // between, it is opened once more as the existing file it now is.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(name.c_str(), base & ~O_CREAT);
        if (fd >= 0 || errno != ENOENT) return fd;
        const int made = ::open(name.c_str(), (base & ~O_TRUNC) | O_CREAT | O_EXCL | O_NOFOLLOW,
                                static_cast<mode_t>(mode));
        if (made >= 0) {
            created = true;
            return made;
        }
        if (errno != EEXIST) return -1;
        // EEXIST with the name still not openable: a dangling link.
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            errno = EEXIST;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

std::string replacement_target(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
    char resolved[PATH_MAX];
    if (::realpath(name.c_str(), resolved) == nullptr) return name;
    return resolved;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int create_replacement_file(const std::string& target, std::string& name) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto mode = static_cast<unsigned>(0666 & ~mask);
    const ExclusiveTemporary made = create_exclusive_temporary(folder, base, mode);
    if (made.fd < 0) {
        if (errno == 0) errno = EEXIST;
        return -1;
    }
    name = folder + made.name;
    // The permissions of a plainly created file, whatever the umask did.
    if (::fchmod(made.fd, static_cast<mode_t>(mode)) != 0) {
        const int saved = errno;
        ::close(made.fd);
        ::unlink(name.c_str());
        errno = saved;
        return -1;
    }
    file_record_opened(made.fd, name, true);
    return made.fd;
}

void ReplacementHold::keep(int fd) {
    release();
    fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

void ReplacementHold::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    ::close(fd);
    if (result == 0) file_record_folder_synced(folder);
    return result == 0;
}

}  // namespace vod
