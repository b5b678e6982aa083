#pragma once
// "Generate Application": hands the application to the generator by
// replacing the designer's process with it. Also the pieces that hierarchy
// printing shares.

#include <string>
#include <vector>

#include "context/designer.hpp"

namespace vod {

void generate_application(Designer& designer);

// "Define hierarchy first." box.
void hierarchy_first_message(Designer& designer);

// The copy-it-from-the-distribution-disk box: kind 0 the generator, 1 the
// first print program, 2 the second.
void missing_program_message(Designer& designer, int kind);
// A line that names a folder, cut into lines of at most `width` characters,
// each after a folder separator where one falls in it.
std::vector<std::string> wrap_folder_line(const std::string& text, std::size_t width);

// Opens the three application files again in "a+b", trying every one.
void reopen_application_files(Designer& designer);

// The path of a sibling program: the designer's drive and directory, `name`,
// and `extension`.
std::string sibling_program_path(const Designer& designer, const std::string& name,
                                 const std::string& extension);

}  // namespace vod
