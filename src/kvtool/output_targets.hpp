#pragma once
// The names a command is given to write to, checked before anything is read
// or written: a folder operand that names no folder, and an output file
// that is an application's own.

#include <ostream>
#include <string>

#include "toolkit/files/application_files.hpp"

namespace vod::kvtool {

// What is wrong with a folder operand (load's DIR, publish's SITE), for a
// usage message; "" when nothing is. An empty name would become the root
// folder once a "/" is put after it, and "-", which is the standard input
// or output wherever a file is taken, names no folder (./- does).
[[nodiscard]] std::string folder_operand_problem(const std::string& operand);

// Whether `output` may be written ("-" always may): it is no
// application's own file. An application's files are its item, hierarchy
// and application files, its lock, the generator's .kvg and .kvo, its
// change record, and their .bak copies. `output` is one when its name, its
// links followed, is an application ID with one of their extensions, in
// any case of letters and in any folder; and, for the application `name`,
// also when it is one of that application's files by identity (a hard link
// or a link to one) or by name in its folder. When it is, the refusal is
// told on `err` ("kvtool: ..."), naming the file it is.
[[nodiscard]] bool output_apart_from_applications(const std::string& output, std::ostream& err);
[[nodiscard]] bool output_apart_from(const toolkit::ApplicationName& name,
                                     const std::string& output, std::ostream& err);

}  // namespace vod::kvtool
