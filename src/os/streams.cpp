#include "os/streams.hpp"

#include "os/directory.hpp"

namespace vod {

Stream::~Stream() {
    if (file_ != nullptr) std::fclose(file_);
}

bool Stream::open(const std::string& name, const char* mode) {
    close();
    // Writing to the existing file of another case keeps an application
    // copied from a DOS disk in one file instead of two.
    const std::string actual = existing_name_or(name);
    file_ = std::fopen(actual.c_str(), mode);
    return file_ != nullptr;
}

bool Stream::close() {
    if (file_ == nullptr) return false;
    const int result = std::fclose(file_);
    file_ = nullptr;
    return result == 0;
}

}  // namespace vod
