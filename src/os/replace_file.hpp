#pragma once
// Putting a new version of a file in the place of the old one in one step.
// The new version is written beside the old one under another name and
// pushed to the disk (Stream::sync); replace_file then renames it over the
// old name and pushes the folder's entry too. A rename is atomic: whoever
// opens the name afterwards, after a kill or a crash of the machine
// included, finds either the whole old file or the whole new one.

#include <string>

namespace vod {

enum class ReplaceStatus {
    replaced,
    rename_failed,  // the old file is unchanged; `from` is still there
    not_synced,     // renamed, but the folder could not be pushed to the disk
};

// Renames `from` over `to` (both in the same folder), keeping the
// permissions of the file `to` named before. `to` is the file itself, never
// a link to it: see replacement_target in os/file_creation.hpp.
ReplaceStatus replace_file(const std::string& from, const std::string& to);

// Removes the file `name`; false when it could not (or was not there).
bool remove_file(const std::string& name);

}  // namespace vod
