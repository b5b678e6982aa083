#pragma once
// Whether two paths name one file, however they are written: through
// symbolic links (followed as far as they lead, a dangling one included),
// through hard links, or in another case of letters, as the application's
// files are found (os/directory.hpp).

#include <string>

namespace vod {

// The absolute path of `path` with every link on it followed: the folders
// that exist, and the last name too, where a dangling link is followed to
// the name it gives.
[[nodiscard]] std::string resolved_path(const std::string& path);

// True when `a` and `b` are the same file (device and inode, their links
// followed) or, existing or not, the same name (letters of any case) in
// the same folder once the links on the way are followed.
[[nodiscard]] bool same_file_or_name(const std::string& a, const std::string& b);

}  // namespace vod
