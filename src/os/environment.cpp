#include "os/environment.hpp"

#include <sys/stat.h>

#include <cstdlib>

namespace vod {

void set_environment(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

std::optional<std::string> get_environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void set_file_creation_mask(unsigned mask) {
    ::umask(static_cast<mode_t>(mask));
}

}  // namespace vod
