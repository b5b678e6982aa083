#pragma once
// An external program's "Execution Command:" as the player runs it: split
// into words at blanks (a word in double quotes may hold blanks), with no
// command interpreter; the first word is the program, found as item paths
// are found (backslashes, case, drive letters through VOD_DRIVE_<LETTER>),
// and a bare name that is no file of the current folder is looked for in the
// folders of PATH. The program runs as a child; the player waits for it.

#include <string>
#include <string_view>
#include <vector>

#include "os/process.hpp"

namespace vod {

// The words of a command. Blanks are spaces and tabs; a double quote starts
// or ends a quoted part of a word and is not kept; an unclosed quote runs to
// the end.
std::vector<std::string> command_words(std::string_view command);

// The file to start for the program word, or the word itself when nothing
// matches (so that starting it reports it missing).
std::string program_file(const std::string& word);

enum class ProgramRun {
    ran,
    empty_command,
    not_found,
    not_executable,
    no_memory,
    other,
};

struct [[nodiscard]] ProgramOutcome {
    ProgramRun run = ProgramRun::ran;
    std::string program;  // the first word, as written
    int exit_status = 0;  // when it ran
};

// Runs the command to its end.
ProgramOutcome run_program_command(std::string_view command);

// Why a program did not run, as the message box says it (one line).
std::string_view program_run_reason(ProgramRun run);

}  // namespace vod
