#include "os/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vod {

namespace {

std::string folder_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// The rename is an entry of the folder: only a sync of the folder makes it
// outlast a crash of the machine.
bool sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    ::close(fd);
    return result == 0;
}

}  // namespace

ReplaceStatus replace_file(const std::string& from, const std::string& to) {
    struct stat old_file {};
    if (::stat(to.c_str(), &old_file) == 0) ::chmod(from.c_str(), old_file.st_mode & 07777);
    if (std::rename(from.c_str(), to.c_str()) != 0) return ReplaceStatus::rename_failed;
    return sync_folder(folder_of(to)) ? ReplaceStatus::replaced : ReplaceStatus::not_synced;
}

bool remove_file(const std::string& name) {
    return ::unlink(name.c_str()) == 0;
}

}  // namespace vod
