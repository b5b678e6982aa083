#pragma once
// Directory search in the current directory, and names matched as DOS would
// match them: without regard to the case of their letters.

#include <optional>
#include <string>
#include <vector>

namespace vod {

// Names of the regular files in the current directory whose extension is
// `extension` (for example ".kvv"), compared without regard to case, in the
// order the directory gives them.
std::vector<std::string> find_files_with_extension(const std::string& extension);

// The name of a regular file in the current directory that is `name` when
// letter case is ignored: `name` itself when it exists as written, else the
// first match of another case, else nothing.
std::optional<std::string> find_file_any_case(const std::string& name);

// The name to use for `name`: the existing file of any case, else `name`.
std::string existing_name_or(const std::string& name);

// The entry of `directory` (a file, a folder or anything else) that is
// `name` when letter case is ignored: `name` itself when it exists as
// written, else the first entry of another case, else nothing. For paths
// resolved one folder at a time.
std::optional<std::string> find_entry_any_case(const std::string& directory,
                                               const std::string& name);

// True when a regular file of that name (any case) exists.
bool file_exists_any_case(const std::string& name);

}  // namespace vod
