#pragma once
// Settings in the process environment, which programs started from the
// designer inherit.

#include <string>

namespace vod {

void set_environment(const std::string& name, const std::string& value);

}  // namespace vod
