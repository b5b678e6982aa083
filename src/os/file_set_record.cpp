/*
 * Writes the steps of a change as the text of an intent record and reads such text back, checking
 * each step against the names the caller allows. Parsing is all or nothing: one bad line refuses
 * the whole record, so no caller is handed part of a change. The name helpers here also serve the
 * writing, settling and reading code, which must agree on which file a name means and through
 * which link it is reached.
 */
#include "os/file_set_record.hpp"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "os/exclusive_temporary.hpp"
#include "os/file_creation.hpp"

namespace vod {
namespace {

constexpr const char* record_header = "vod-file-set 1";

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A slash would lead out of the folder, and a NUL would cut the name short once it is passed on as
// a C string.
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool one_of(const std::string& name, std::span<const std::string> names) {
    return plain_name(name) && std::any_of(names.begin(), names.end(), [&](const std::string& n) {
               return same_file_name(name, n);
           });
}

}  // namespace

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
bool same_file_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string folder_path(const std::string& folder) {
    return folder.empty() ? "." : folder;
}

// Names are written bare, so they must hold no white space: "remove a b" reads back as target a
// with an extra word, which the parser refuses.
std::string file_set_record_text(std::span<const FileSetStep> steps) {
    std::string text = std::string(record_header) + "\n";
    for (const FileSetStep& s : steps)
        text += s.rename ? "rename " + s.temporary + " " + s.target + "\n"
                         : "remove " + s.target + "\n";
    return text + "end\n";
}

std::optional<std::vector<FileSetStep>> parse_file_set_record(const std::string& folder,
                                                              const std::string& text,
                                                              const FileSetTargets& targets) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != record_header) return std::nullopt;
    std::vector<FileSetStep> steps;
    while (std::getline(in, line)) {
        if (line == "end") {
            // Anything after the end line is no part of a record this code
            // writes: the whole record is refused.
            if (in.peek() != EOF) return std::nullopt;
            return steps;
        }
        std::istringstream words(line);
        std::string verb;
        FileSetStep step;
        words >> verb;
        if (verb == "rename") {
            step.rename = true;
            // A missing word leaves its string empty, which plain_name refuses before temporary[0]
            // is looked at.
            words >> step.temporary >> step.target;
            if (!plain_name(step.temporary) || step.temporary[0] != '.' ||
                !one_of(step.target, targets.renamed))
                return std::nullopt;
            // The temporary must be one of the file the rename goes over,
            // through a link where the target is one.
            if (!is_temporary_name_of(step.temporary, file_set_place(folder, step.target).name))
                return std::nullopt;
        } else if (verb == "remove") {
            words >> step.target;
            if (!one_of(step.target, targets.removed)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        std::string extra;
        if (words >> extra) return std::nullopt;
        steps.push_back(step);
    }
    // The text ran out before an end line: a cut record is refused even if its steps were all
    // good.
    return std::nullopt;
}

FileSetPlace file_set_place(const std::string& folder, const std::string& name) {
    const std::string resolved = replacement_target(folder + name);
    if (resolved == folder + name) return {folder, name};
    // The folder part keeps its slash, so that folder + name is a path again: "/data/a.cfg" gives
    // "/data/" and "a.cfg". Without a slash, npos + 1 is 0, giving "" and the whole name.
    const std::size_t slash = resolved.rfind('/');
    return {resolved.substr(0, slash + 1), resolved.substr(slash + 1)};
}

std::optional<std::string> find_folder_entry(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder_path(folder).c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry == name) {
            found = entry;
            break;
        }
        // The first match that differs in case is kept while the search goes on, since an exact
        // one may follow and wins.
        if (!found && same_file_name(entry, name)) found = entry;
    }
    ::closedir(dir);
    return found;
}

}  // namespace vod
