#include "os/replace_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "os/faults.hpp"
#include "os/file_creation.hpp"

namespace vod {

ReplaceStatus replace_file(const std::string& from, const std::string& to) {
    struct stat old_file {};
    if (::stat(to.c_str(), &old_file) == 0) ::chmod(from.c_str(), old_file.st_mode & 07777);
    if (std::rename(from.c_str(), to.c_str()) != 0) return ReplaceStatus::rename_failed;
    file_record_renamed(from, to);
    // The rename is an entry of the folder: only a sync of the folder makes
    // it outlast a crash of the machine.
    return sync_folder(folder_of(to)) ? ReplaceStatus::replaced : ReplaceStatus::not_synced;
}

bool remove_file(const std::string& name) {
    if (::unlink(name.c_str()) != 0) return false;
    file_record_removed(name);
    return true;
}

}  // namespace vod
