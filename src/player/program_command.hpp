#pragma once
// An external program's "Execution Command:" as the player runs it: split
// into words at blanks (a word in double quotes may hold blanks), with no
// command interpreter; the first word is the program, found as item paths
// are found (backslashes, case, drive letters through VOD_DRIVE_<LETTER>),
// and a bare name that is no file of the current folder is looked for in the
// folders of PATH. The program runs as a child; the player waits for it.

#include <functional>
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
    ended_by_user,  // it did not end by itself and the user ended it
    empty_command,
    no_program,  // the first word is empty ("" ARG...)
    not_found,
    not_executable,
    no_memory,
    other,
};

struct ProgramOutcome {
    ProgramRun run = ProgramRun::ran;
    std::string program;  // the first word, as written
    int exit_status = 0;  // when it ran
};

// How long a program asked to end (SIGTERM) has before it is killed.
inline constexpr int end_grace_ms = 2000;

// Runs the command to its end: its own, or the one the user asks for.
// `interrupt_requested(timeout_ms)` is asked while it runs; when it answers
// true the program is asked to end, and killed after end_grace_ms. Without
// it the program runs to its own end.
using InterruptQuery = std::function<bool(int timeout_ms)>;
ProgramOutcome run_program_command(std::string_view command,
                                   const InterruptQuery& interrupt_requested = {});

// Why a program did not run, as the message box says it (one line).
std::string_view program_run_reason(ProgramRun run);

}  // namespace vod
