#pragma once
// The designer's own executable, and running other programs: replacing the
// designer's process (execv) and running a child to its end (posix_spawn,
// waitpid). No shell is involved anywhere.

#include <functional>
#include <string>
#include <vector>

namespace vod {

// The four parts of a program path, as DOS splits it. On this system the
// drive is empty; the directory ends with its separator.
struct ProgramPath {
    std::string drive;
    std::string directory;
    std::string name;
    std::string extension;  // with its dot, or empty
};

// Splits a path into drive ("X:" when it starts so), directory (up to and
// including the last "\" or "/"), name and extension (from the last "." of
// the file name).
ProgramPath split_program_path(const std::string& path);

// The real location of the running executable (symbolic links resolved),
// falling back to `argv0` when it cannot be found.
std::string own_executable_path(const std::string& argv0);

enum class StartFailure {
    none,            // started (for run_child: ran and was waited for)
    not_found,       // no such program file
    not_executable,  // the file cannot be executed
    no_memory,       // not enough memory to start it
    other,
};

// Ends the designer at once with SIGKILL: nothing is flushed or closed,
// as when it is killed from outside.
[[noreturn]] void kill_this_process();

// Replaces the running process by `program` with `args` (args[0] included),
// keeping the environment. Returns only when that failed; in a page, where
// the program is one the page offers (as for run_child), when it has run
// (none).
StartFailure replace_process(const std::string& program, const std::vector<std::string>& args);

// Runs `program` with `args` (args[0] included) as a child process and waits
// for it to end. Its exit status is stored in `exit_status` when given. In
// a page, where no process can be started, the program is one of those
// the page's own entry point offers (offer_page_program), found by its
// file name and run in the page; any other is not found.
StartFailure run_child(const std::string& program, const std::vector<std::string>& args,
                       int* exit_status = nullptr);

// A program a page runs in itself when run_child names it: its main, given
// the arguments (args[0] included), answering its exit status.
using PageProgram = std::function<int(const std::vector<std::string>&)>;
void offer_page_program(const std::string& name, PageProgram program);

// A child that runs while the caller goes on: started, looked at, and
// ended when the user asks for it. Exit statuses as run_child gives them
// (128 + the signal for a child a signal ended).
struct StartedChild {
    StartFailure failure = StartFailure::other;
    int pid = -1;  // when started
};
[[nodiscard]] StartedChild start_child(const std::string& program,
                                       const std::vector<std::string>& args);
// Whether the child has ended; its exit status is stored then (and the
// child is gone: ask no more).
[[nodiscard]] bool child_ended(int pid, int* exit_status);
// Asks the child to end (SIGTERM); one that has not ended within `grace_ms`
// is killed (SIGKILL). Returns when it is gone, with its exit status.
int end_child(int pid, int grace_ms);

}  // namespace vod
