#pragma once
// The names a command is given to write to, checked before anything is read
// or written: a folder operand that names no folder, and an output file
// that is one of the application's own.

#include <optional>
#include <ostream>
#include <string>

#include "kvtool/application_files.hpp"

namespace vod::kvtool {

// What is wrong with a folder operand (load's DIR, publish's SITE), for a
// usage message; "" when nothing is. An empty name would become the root
// folder once a "/" is put after it, and "-", which is the standard input
// or output wherever a file is taken, names no folder (./- does).
[[nodiscard]] std::string folder_operand_problem(const std::string& operand);

// The application's own file that `output` would write over, or none: its
// item, hierarchy and application files, its lock, the generator's .kvg
// and .kvo, its change record, and their .bak copies, compared by file identity where the file
// exists and by name in the folder otherwise, links followed and letters in any case.
[[nodiscard]] std::optional<std::string> own_file_written(const ApplicationName& name,
                                                          const std::string& output);

// Whether `output` may be written for the application: it is the standard
// output, or no file of the application's own ("kvtool: ..." on `err`
// otherwise, naming the file).
[[nodiscard]] bool output_apart_from(const ApplicationName& name, const std::string& output,
                                     std::ostream& err);

}  // namespace vod::kvtool
