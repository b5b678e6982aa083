#include "os/files.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "os/directory.hpp"

namespace vod {

namespace fs = std::filesystem;

bool copy_file(const std::string& from, const std::string& to) {
    std::error_code ec;
    // Both names are matched whatever their case, so that a copy lands in the
    // existing file rather than beside it.
    return fs::copy_file(existing_name_or(from), existing_name_or(to),
                         fs::copy_options::overwrite_existing, ec) &&
           !ec;
}

bool create_empty_file(const std::string& name) {
    std::FILE* file = std::fopen(existing_name_or(name).c_str(), "wb");
    if (file == nullptr) return false;
    return std::fclose(file) == 0;
}

long long file_size(const std::string& name) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(existing_name_or(name), ec);
    if (ec) return -1;
    return static_cast<long long>(size);
}

}  // namespace vod
