#include "os/file_creation.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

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

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// ".NAME.new-XXXXXX" for one of `names`.
bool stale_replacement(std::string_view entry, const std::vector<std::string>& names) {
    constexpr std::string_view middle = ".new-";
    constexpr std::size_t random_part = 6;
    if (entry.size() < 1 + middle.size() + random_part || entry[0] != '.') return false;
    const std::string_view stem = entry.substr(1, entry.size() - 1 - middle.size() - random_part);
    if (entry.substr(1 + stem.size(), middle.size()) != middle) return false;
    for (const std::string& name : names)
        if (same_ignoring_case(stem, name)) return true;
    return false;
}

}  // namespace

int remove_stale_replacements(const std::string& folder, const std::vector<std::string>& names) {
    std::error_code ec;
    const std::filesystem::path where = folder.empty() ? "." : folder;
    int removed = 0;
    for (std::filesystem::directory_iterator it(where, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!stale_replacement(entry, names)) continue;
        std::error_code kind_ec;
        if (!it->is_regular_file(kind_ec) && !it->is_symlink(kind_ec)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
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
    name = folder + "." + base + ".new-XXXXXX";
    // mkostemp creates with O_EXCL under a random name, mode 0600; the
    // permissions of a plainly created file are given back.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, static_cast<mode_t>(0666 & ~mask)) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(name.c_str());
        errno = saved;
        return -1;
    }
    file_record_opened(fd, name, true);
    return fd;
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
