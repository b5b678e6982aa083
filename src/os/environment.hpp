#pragma once
// Settings in the process environment, which programs started from the
// designer inherit.

#include <optional>
#include <string>

namespace vod {

void set_environment(const std::string& name, const std::string& value);

// The value of a setting, or nothing when it is not set.
std::optional<std::string> get_environment(const std::string& name);

}  // namespace vod
