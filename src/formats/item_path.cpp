/*
 * Judges DOS-style paths by their text and finds the name they have on this machine. The extension
 * tests look only at the path as written; resolve_item_path alone consults the environment and the
 * directories. It settles where the path starts, splits the rest into names and looks each one up
 * in the folder resolved so far, so the names must be taken in order.
 */
#include "formats/item_path.hpp"

#include <optional>
#include <vector>

#include "os/directory.hpp"
#include "os/environment.hpp"

namespace vod {
namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool has_drive(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return false;
    const char c = path[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A leading separator leaves no trace in the list, so resolve_item_path has to keep the root in
// its base.
std::vector<std::string> split_names(std::string_view path) {
    std::vector<std::string> names;
    std::string name;
    for (char c : path) {
        if (is_separator(c)) {
            // Doubled separators name nothing, as under DOS.
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name.push_back(c);
        }
    }
    if (!name.empty()) names.push_back(name);
    return names;
}

// An empty folder leaves the name relative, and the root "/" gives "/A", not "//A".
std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

std::string item_extension(std::string_view path) {
    // Only the last name counts: "A.B\C" has no extension, although a folder in it has a dot.
    std::size_t name_start = 0;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (is_separator(path[i]) || path[i] == ':') name_start = i + 1;
    const std::string_view name = path.substr(name_start);
    // A dot at the very end still counts: "CITY." gives ".", so picture_file_name adds nothing to
    // it.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    return std::string(name.substr(dot));
}

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string picture_file_name(std::string_view path) {
    std::string name(path);
    if (item_extension(path).empty()) name += ".pcx";
    return name;
}

bool is_picture_path(std::string_view path) {
    return lower_ascii(item_extension(path)) == ".pcx";
}

bool applies_pcx_palette(std::string_view path) {
    return item_extension(path) == ".pcx";
}

std::string resolve_item_path(std::string_view path) {
    return resolve_item_path(path, std::string());
}

std::string resolve_item_path(std::string_view path, const std::string& folder) {
    std::string base;
    if (has_drive(path)) {
        const std::string setting = std::string("VOD_DRIVE_") + upper_ascii(path[0]);
        if (const std::optional<std::string> root = get_environment(setting)) {
            // "C:NAME" and "C:\NAME" both start at the drive's folder: the
            // current folder of another drive has no meaning here.
            base = root->empty() ? std::string(".") : *root;
        }
        path.remove_prefix(2);
    }
    // Reached with an empty base only when no drive setting applied: "C:\SHOW" then starts at "/",
    // while "C:SHOW" stays relative.
    if (base.empty() && !path.empty() && is_separator(path.front())) base.push_back('/');

    // A relative path lies in `folder` (the current folder when none is given).
    const auto placed = [&](const std::string& relative) {
        // A drive's folder that itself starts with "/" is not moved under `folder`.
        if (folder.empty() || (!relative.empty() && relative.front() == '/')) return relative;
        return joined(folder, relative);
    };
    std::string resolved = base;
    for (const std::string& name : split_names(path)) {
        // With folder "APP", "PICS\CITY.PCX" looks for PICS in "APP/"; if that is found as "pics",
        // CITY.PCX is looked for in "APP/pics".
        const std::string here = placed(resolved);
        const std::optional<std::string> found =
            find_entry_any_case(here.empty() ? std::string(".") : here, name);
        // A name that is not found stays as written and the walk goes on, so the result may name a
        // file that does not exist.
        resolved = joined(resolved, found ? *found : name);
    }
    return placed(resolved);
}

}  // namespace vod
