#pragma once
// Settings in the process environment, which programs started from the
// designer inherit.

#include <optional>
#include <string>

namespace vod {

void set_environment(const std::string& name, const std::string& value);

// The value of a setting, or nothing when it is not set.
std::optional<std::string> get_environment(const std::string& name);

// Sets the permission bits new files do not get (umask). A shell gives a
// program its own; a program in a page has none but the runtime's, which
// takes them all.
void set_file_creation_mask(unsigned mask);

}  // namespace vod
