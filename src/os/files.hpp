#pragma once
// Copying and creating files, without any command interpreter, under the
// link rule of os/file_creation.hpp; what is written is on the disk when
// they answer.

#include <string>

namespace vod {

// Copies `from` over `to` (replacing it). False on any failure.
bool copy_file(const std::string& from, const std::string& to);

// Creates `name` empty (or empties it). False on failure.
bool create_empty_file(const std::string& name);

// Size of a file, or -1 when it cannot be looked at.
long long file_size(const std::string& name);

}  // namespace vod
