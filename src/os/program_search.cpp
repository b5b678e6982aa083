/*
 * Looks a bare program name up in a colon-separated folder list and returns the first match, so
 * the order of the folders decides. find_program supplies the list from the environment.
 */
#include "os/program_search.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace vod {

std::optional<std::string> find_in_path(const std::string& name, const std::string& path_list) {
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = path_list.find(':', start);
        const std::string_view folder = std::string_view(path_list).substr(
            start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty entry means the current folder: "/bin::/opt" tries /bin, then ".", then /opt.
        std::string candidate(folder.empty() ? std::string_view(".") : folder);
        candidate.push_back('/');
        candidate.append(name);
        struct stat st {};
        // Folders usually carry execute permission too, hence the test for a regular file; stat
        // follows links, so a link to a program counts.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string::npos) return std::nullopt;
        start = colon + 1;
    }
}

std::optional<std::string> find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    return find_in_path(name, path != nullptr ? path : "/usr/bin:/bin");
}

}  // namespace vod
