#pragma once
// An application named on the command line as [DIR/]ID: its viewable item
// file ID.kvv and its hierarchy file ID.kvh in DIR (the current folder when
// no folder is given), found whatever the case of their names' letters, as
// the designer finds them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/whole_file.hpp"

namespace vod::kvtool {

struct ApplicationName {
    std::string folder;  // "" for the current folder, else ending in "/"
    std::string id;
};

// Splits [DIR/]ID; none when the ID is empty, ".", ".." or holds a NUL.
std::optional<ApplicationName> parse_application_name(const std::string& argument);
// Whether the text is an ID the files can be named after (no "/", no blank
// or control character, not "." or "..").
bool valid_application_id(const std::string& id);

struct ApplicationFile {
    std::string path;  // as found, or the name it would have
    ReadStatus status = ReadStatus::missing;
    std::vector<std::uint8_t> bytes;
};

struct ApplicationFiles {
    ApplicationName name;
    ApplicationFile items;      // ID.kvv
    ApplicationFile hierarchy;  // ID.kvh
};

// The path of FOLDER + ID + extension as it exists in any case, else as
// written.
std::string application_file_path(const ApplicationName& name, const std::string& extension);

ApplicationFiles read_application_files(const ApplicationName& name);

}  // namespace vod::kvtool
