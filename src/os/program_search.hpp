#pragma once
// Finding a program the way a shell would, without running one: the first
// executable regular file of that name in the folders of PATH.

#include <optional>
#include <string>

namespace vod {

// The path of `name` in PATH (`path_list`, colon-separated; an empty entry
// is the current folder). A name with a "/" is not searched for.
std::optional<std::string> find_in_path(const std::string& name, const std::string& path_list);

// The same with the PATH of the environment.
std::optional<std::string> find_program(const std::string& name);

}  // namespace vod
