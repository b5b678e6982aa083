#pragma once
// An application named on the command line as [DIR/]ID: its viewable item
// file ID.kvv and its hierarchy file ID.kvh in DIR (the current folder when
// no folder is given), found whatever the case of their names' letters, as
// the designer finds them.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "os/file_set_change.hpp"
#include "os/file_set_reading.hpp"
#include "os/whole_file.hpp"
#include "toolkit/check/check.hpp"

namespace vod::toolkit {

struct ApplicationName {
    std::string folder;  // "" for the current folder, else ending in "/"
    std::string id;
};

// Splits [DIR/]ID; none when the ID breaks the rule of os/application_id.hpp
// or is "." or "..".
std::optional<ApplicationName> parse_application_name(const std::string& argument);
// What is wrong with the ID of [DIR/]ID, for a message; "" when nothing is.
std::string application_name_problem(const std::string& argument);
// The usage message for an argument that names no application: its
// problem, or that it is not [DIR/]ID.
std::string application_name_error(const std::string& argument);

struct ApplicationFile {
    std::string path;  // as found, or the name it would have
    ReadStatus status = ReadStatus::missing;
    std::vector<std::uint8_t> bytes;
};

struct ApplicationFiles {
    ApplicationName name;
    LeftChange change = LeftChange::none;  // what reading found of a leftover change
    ApplicationFile items;                 // ID.kvv
    ApplicationFile hierarchy;             // ID.kvh
};

// The path of FOLDER + ID + extension as it exists in any case, else as
// written.
std::string application_file_path(const ApplicationName& name, const std::string& extension);

// Reads both files as one version (context/application_change.hpp),
// writing nothing: a change a killed run left is read through, not
// settled.
ApplicationFiles read_application_files(const ApplicationName& name);

// A line for the error stream about what reading found of a leftover
// change, or "" when there is nothing to say.
std::string reading_note(const ApplicationName& name, LeftChange change);

// For a command that holds the writer lock: settles the application, saying
// on `err` what settling did. False, with the reason, when the command must
// stop without writing: another program is making a change without the
// lock, or a leftover change cannot be completed.
[[nodiscard]] bool settle_before_writing(const ApplicationName& name, std::ostream& err);

// For the commands that show an application: prints the reading note, then
// answers whether both files could be read and the hierarchy is there,
// having said on `err` what is not.
bool readable_with_hierarchy(const ApplicationFiles& files, std::ostream& err);

// The damage of a check and the palette notes, a line each, as `kvtool
// check` lists them.
void list_damage(const ApplicationFiles& files, const CheckReport& report, std::ostream& to);

// Changes the entries (bare names in the application's folder) together
// (os/file_set_change.hpp); false, with the reason on `err`, when they are
// not all changed.
bool change_application_files(const ApplicationName& name, std::span<const FileSetEntry> entries,
                              std::ostream& err);

// The bare name of one of the application's files (its path without the
// folder).
std::string bare_name(const ApplicationName& name, const std::string& path);

}  // namespace vod::toolkit
