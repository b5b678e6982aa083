#include "os/file_descriptor.hpp"

#include <unistd.h>

namespace vod {

void FileDescriptor::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace vod
