#include "os/file_creation.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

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

}  // namespace vod
