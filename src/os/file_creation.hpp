#pragma once
// How every program of the project makes and replaces files, so that no
// symbolic link can send a write somewhere its author did not mean.
//
// The rule for links:
//   - A new file is always created exclusively (O_CREAT | O_EXCL |
//     O_NOFOLLOW): a dangling link where a file is to be created is refused
//     (EEXIST), never followed out of the folder.
//   - An existing regular file may be reached through a link the author
//     made, as an editor would: writes go to the link's target, and a
//     replacement (a new version renamed into place) replaces the target,
//     never the link.
//   - A replacement is written under a fresh name that nobody can plant
//     (random, created exclusively) in the folder of the file it replaces
//     (os/file_replacement.hpp).

#include <cstdint>
#include <string>
#include <vector>

namespace vod {

enum class LinkRule : std::uint8_t {
    through_links,  // an existing file may be reached through a link
    refuse_links,   // a link at the name is refused (ELOOP)
};

// Opens `name` with `flags` (the access mode and any of O_APPEND, O_TRUNC,
// O_NONBLOCK, O_NOCTTY), creating it with `mode` (less the umask) when it
// is missing. `created` says whether this call made it. -1 with errno on
// failure: EEXIST when a dangling link (or anything that is not there to
// open) holds the name. The descriptor is not inherited by exec.
int open_or_create(const std::string& name, int flags, bool& created,
                   LinkRule rule = LinkRule::through_links, unsigned mode = 0666);

// The name a replacement of `name` must be renamed over: the final target
// when `name` is a symbolic link to an existing file, else `name` itself.
std::string replacement_target(const std::string& name);

// The folder part of a path ("." for a bare name).
std::string folder_of(const std::string& path);

}  // namespace vod
