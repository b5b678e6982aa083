/*
 * Chooses the working folder by trying candidates in order, and writes the record that the first
 * candidate is read from. Both public functions get the record's path from last_folder_record, so
 * the folder written at one start is the one looked up at the next. A candidate that is missing,
 * malformed or no longer a folder is passed over without an error. Nothing is cached: each call
 * reads the environment and the files again.
 */
#include "os/start_folder.hpp"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "os/environment.hpp"
#include "os/whole_file.hpp"

namespace vod {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> home_folder() {
    const std::optional<std::string> home = get_environment("HOME");
    if (!home || home->empty() || !fs::path(*home).is_absolute()) return std::nullopt;
    return fs::path(*home);
}

// An XDG base folder: the setting when it holds an absolute path, else
// `fallback` under the home folder.
std::optional<fs::path> base_folder(const char* setting, const char* fallback) {
    // An unset, empty or relative setting gives way to the fallback. An absolute one is enough
    // without HOME, so a remembered folder can be found even when home_folder has nothing.
    if (const std::optional<std::string> set = get_environment(setting);
        set && fs::path(*set).is_absolute())
        return fs::path(*set);
    if (const auto home = home_folder()) return *home / fallback;
    return std::nullopt;
}

std::optional<fs::path> last_folder_record() {
    const auto state = base_folder("XDG_STATE_HOME", ".local/state");
    if (!state) return std::nullopt;
    return *state / "vod" / "last-folder";
}

bool is_folder(const fs::path& path) {
    // With an error code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path, as
// xdg-user-dirs writes it; a value that is the home folder itself means
// the user has none.
std::optional<fs::path> documents_setting(const fs::path& home) {
    const auto config = base_folder("XDG_CONFIG_HOME", ".config");
    if (!config) return std::nullopt;
    const WholeFile dirs = read_whole_file((*config / "user-dirs.dirs").string());
    if (dirs.status != ReadStatus::read) return std::nullopt;
    std::istringstream lines(std::string(dirs.bytes.begin(), dirs.bytes.end()));
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(lines, line)) {
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        // The size test comes first so that a lone quote is not taken for both the opening and the
        // closing one. The first line with the key decides: a bad value ends the search.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
        value = value.substr(1, value.size() - 2);
        fs::path path;
        // With home /home/u, "$HOME/Papers" loses its first five characters and becomes
        // /home/u/Papers.
        if (value.starts_with("$HOME"))
            path = home.string() + value.substr(5);
        else if (fs::path(value).is_absolute())
            path = value;
        else
            return std::nullopt;
        // Normalizing keeps a trailing slash, so "$HOME/" gives /home/u/, which differs from
        // /home/u; adding an empty part to both makes them equal.
        if (path.lexically_normal() == home.lexically_normal() ||
            (path / "").lexically_normal() == (home / "").lexically_normal())
            return std::nullopt;
        return path;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> desktop_start_folder() {
    if (const auto record = last_folder_record()) {
        const WholeFile last = read_whole_file(record->string());
        if (last.status == ReadStatus::read) {
            std::string folder(last.bytes.begin(), last.bytes.end());
            while (!folder.empty() && folder.back() == '\n') folder.pop_back();
            // An empty record fails the absolute test and falls through to the documents folder.
            if (fs::path(folder).is_absolute() && is_folder(folder)) return folder;
        }
    }
    const auto home = home_folder();
    if (!home) return std::nullopt;
    if (const auto documents = documents_setting(*home); documents && is_folder(*documents))
        return documents->string();
    const fs::path documents = *home / "Documents";
    std::error_code ec;
    // The error is ignored because the check below decides, whether the folder was made now or
    // existed before.
    fs::create_directory(documents, ec);
    if (!is_folder(documents)) return std::nullopt;
    return documents.string();
}

bool remember_chosen_folder(const std::string& folder) {
    const auto record = last_folder_record();
    // A relative folder is refused here because desktop_start_folder would reject it on reading.
    if (!record || !fs::path(folder).is_absolute()) return false;
    std::error_code ec;
    fs::create_directories(record->parent_path(), ec);
    const std::string text = folder + "\n";
    return write_whole_file(record->string(),
                            std::span(reinterpret_cast<const std::uint8_t*>(text.data()),
                                      text.size())) == WriteStatus::written;
}

}  // namespace vod
