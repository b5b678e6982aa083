#pragma once
// A new file beside a target, under a name nobody can have planted: the
// target's name behind a dot, ".new-" and six random letters and digits,
// made with O_CREAT|O_EXCL|O_NOFOLLOW, so that an entry of that name
// already there (a file, a link, dangling or not) makes another name be
// tried and is never opened. The new file is locked (flock) for as long as
// its descriptor is open, which is how a clean-up tells the temporary of a
// live writer from one a killed run left behind.

#include <string>
#include <string_view>

#include "os/faults.hpp"
#include "os/file_descriptor.hpp"

namespace vod {

struct ExclusiveTemporary {
    FileDescriptor fd;  // open for reading and writing, locked; invalid when none could be made
    std::string name;   // the bare name, in the target's folder
};

// Makes the temporary for `target` (a bare name) in `folder` ("" for the
// current folder, else ending in "/"), with permission bits `mode`, as an
// open of `kind` (os/system_calls.hpp).
[[nodiscard]] ExclusiveTemporary create_exclusive_temporary(const std::string& folder,
                                                            const std::string& target,
                                                            unsigned mode,
                                                            StreamKind kind = StreamKind::other);

// Whether `entry` is a name create_exclusive_temporary gives `target`,
// letters of `target` matched without regard to case.
[[nodiscard]] bool is_temporary_name_of(std::string_view entry, std::string_view target);

}  // namespace vod
