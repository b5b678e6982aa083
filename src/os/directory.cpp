#include "os/directory.hpp"

#include <filesystem>
#include <system_error>

namespace vod {
namespace {

namespace fs = std::filesystem;

// DOS folds only the ASCII letters; bytes of other names compare as they are.
char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

bool is_regular(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Calls `visit` with the name of every regular file in `directory`, in the
// order the directory gives them, until it returns true. Entries that cannot
// be looked at are passed over; an unreadable directory gives nothing.
template <typename Visit>
void for_each_regular_file(const fs::path& directory, Visit visit) {
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        std::error_code status_ec;
        if (!it->is_regular_file(status_ec) || status_ec) continue;
        if (visit(it->path().filename().string())) return;
    }
}

}  // namespace

std::vector<std::string> find_files_with_extension(const std::string& extension) {
    std::vector<std::string> names;
    for_each_regular_file(".", [&](const std::string& name) {
        // Like "*.kvv": the extension starts at the last dot, and a name that
        // is nothing but its dot has no extension.
        const fs::path ext = fs::path(name).extension();
        if (same_ignoring_case(ext.string(), extension)) names.push_back(name);
        return false;
    });
    return names;
}

std::optional<std::string> find_file_any_case(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (is_regular(name)) return name;
    const fs::path path(name);
    const std::string wanted = path.filename().string();
    const fs::path parent = path.parent_path();
    std::optional<std::string> found;
    for_each_regular_file(parent.empty() ? fs::path(".") : parent, [&](const std::string& entry) {
        if (!same_ignoring_case(entry, wanted)) return false;
        found = parent.empty() ? entry : (parent / entry).string();
        return true;
    });
    return found;
}

std::string existing_name_or(const std::string& name) {
    if (auto file = find_file_any_case(name)) return *file;
    // Something that is not a file (a directory, say) may hold the name in
    // another case: use its name, so that opening fails instead of making a
    // second entry that differs only in case.
    const fs::path path(name);
    const fs::path parent = path.parent_path();
    std::error_code ec;
    fs::directory_iterator it(parent.empty() ? fs::path(".") : parent, ec);
    if (ec) return name;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string entry = it->path().filename().string();
        if (same_ignoring_case(entry, path.filename().string()))
            return parent.empty() ? entry : (parent / entry).string();
    }
    return name;
}

std::optional<std::string> find_entry_any_case(const std::string& directory,
                                               const std::string& name) {
    if (name.empty()) return std::nullopt;
    const fs::path folder = directory.empty() ? fs::path(".") : fs::path(directory);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(folder / name, ec))) return name;
    fs::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string entry = it->path().filename().string();
        if (same_ignoring_case(entry, name)) return entry;
    }
    return std::nullopt;
}

bool file_exists_any_case(const std::string& name) {
    return find_file_any_case(name).has_value();
}

}  // namespace vod
