#include "os/exclusive_temporary.hpp"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "os/system_calls.hpp"

namespace vod {
namespace {

constexpr std::string_view suffix_letters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t random_length = 6;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

ExclusiveTemporary create_exclusive_temporary(const std::string& folder, const std::string& target,
                                              unsigned mode, StreamKind kind) {
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, suffix_letters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "." + target + ".new-";
        for (std::size_t i = 0; i < random_length; ++i) name += suffix_letters[pick(generator)];
        const std::string path = folder + name;
        FileDescriptor fd = create_exclusive(path, mode & 0777, kind);
        if (!fd.valid()) {
            if (errno == EEXIST) continue;
            return {};
        }
        // A clean-up that met the file before the lock was taken has removed
        // it: the name is not ours any more.
        struct stat st {};
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(fd.get(), &st) != 0 ||
            st.st_nlink == 0)
            return {};
        return ExclusiveTemporary{std::move(fd), name};
    }
    return {};
}

bool is_temporary_name_of(std::string_view entry, std::string_view target) {
    // One dot and the five characters of ".new-" surround the target: for "demo.kvv" that is 14,
    // so an entry must have 20 characters. The length test comes first, which keeps the indexing
    // below in range.
    const std::size_t fixed = 1 + target.size() + 5;
    if (entry.size() != fixed + random_length || entry[0] != '.') return false;
    for (std::size_t i = 0; i < target.size(); ++i)
        if (lower(entry[1 + i]) != lower(target[i])) return false;
    if (entry.substr(1 + target.size(), 5) != ".new-") return false;
    for (const char c : entry.substr(fixed))
        if (suffix_letters.find(c) == std::string_view::npos) return false;
    return true;
}

}  // namespace vod
