/*
 * Starts other programs and reports how they ended. Arguments become a null-ended vector, stdio is
 * flushed, and the program either takes over this process or is spawned as a child. A child is
 * waited for in one go by run_child, or started by start_child and then followed with child_ended
 * or end_child. Error numbers and wait statuses pass through shared helpers, so the callers see
 * the same failure kinds and exit statuses. In an Emscripten build, replace_process and run_child
 * call a function from a table filled by offer_page_program instead.
 */
#include "os/process.hpp"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

// Handed to posix_spawn so that children inherit the environment; POSIX leaves its declaration to
// the program.
extern char** environ;

namespace vod {
namespace {

// Takes an error number from either source: errno after execv, or the result of posix_spawn, which
// returns its error rather than setting errno.
StartFailure failure_for(int error) {
    switch (error) {
        case 0:
            return StartFailure::none;
        case ENOENT:
        case ENOTDIR:
            return StartFailure::not_found;
        case EACCES:
        case ENOEXEC:
        case EISDIR:
        case ETXTBSY:
            return StartFailure::not_executable;
        case ENOMEM:
        case E2BIG:
            return StartFailure::no_memory;
        default:
            return StartFailure::other;
    }
}

// The argument vector execv and posix_spawn want. The strings stay owned by
// `args`, which outlives the call.
std::vector<char*> argument_vector(const std::vector<std::string>& args) {
    // The const_cast only meets the C signatures, which do not write to the strings. The closing
    // null marks the end of the list, hence the one extra place reserved.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The programs a page runs in itself, by file name.
std::vector<std::pair<std::string, PageProgram>>& page_programs() {
    // Built at the first call, so a program can be offered even while other static objects are
    // still being initialised.
    static std::vector<std::pair<std::string, PageProgram>> programs;
    return programs;
}

#ifdef __EMSCRIPTEN__
// Runs the page program `program` names; not_found when there is none.
StartFailure run_in_page(const std::string& program, const std::vector<std::string>& args,
                         int* exit_status) {
    // Only the last part of the path counts: "/usr/bin/tool" finds "tool". When a name was offered
    // twice, the earlier offer is found first.
    const std::string name = std::filesystem::path(program).filename().string();
    for (const auto& [offered, main] : page_programs())
        if (offered == name) {
            const int status = main(args);
            if (exit_status != nullptr) *exit_status = status;
            return StartFailure::none;
        }
    return StartFailure::not_found;
}
#endif

}  // namespace

void offer_page_program(const std::string& name, PageProgram program) {
    page_programs().emplace_back(name, std::move(program));
}

// "C:\DOS\tool.tar.gz" gives "C:", "\DOS\", "tool.tar" and ".gz". The dot is sought in the file
// name alone, so one in a folder's name does not count; ".profile" gives an empty name and the
// extension ".profile".
ProgramPath split_program_path(const std::string& path) {
    ProgramPath parts;
    std::size_t start = 0;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        parts.drive = path.substr(0, 2);
        start = 2;
    }
    const std::size_t separator = path.find_last_of("\\/");
    std::size_t file_start = start;
    if (separator != std::string::npos && separator >= start) {
        parts.directory = path.substr(start, separator + 1 - start);
        file_start = separator + 1;
    }
    const std::string file = path.substr(file_start);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        parts.name = file;
    } else {
        parts.name = file.substr(0, dot);
        parts.extension = file.substr(dot);
    }
    return parts;
}

std::string own_executable_path(const std::string& argv0) {
    // The kernel's link names the file that is running, whatever links or
    // relative paths it was started through.
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || real.empty() || !real.is_absolute()) return argv0;
    return real.string();
}

StartFailure replace_process(const std::string& program, const std::vector<std::string>& args) {
#ifdef __EMSCRIPTEN__
    // A page has one program: the one offered runs in it, and this returns
    // when it has (none).
    return run_in_page(program, args, nullptr);
#endif
    std::vector<char*> argv = argument_vector(args);
    // Whatever is still buffered would be lost with the process image.
    std::fflush(nullptr);
    execv(program.c_str(), argv.data());
    // execv returns only when it has failed, so errno needs no test first.
    return failure_for(errno);
}

namespace {

// A child that exits with 3 gives 3; one ended by SIGTERM (15) gives 128 + 15 = 143.
int exit_status_of(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

StartedChild start_child(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv = argument_vector(args);
    // Flushed so that what this process has already printed comes out before the child's own
    // output.
    std::fflush(nullptr);
    pid_t pid = 0;
    const int spawn_error =
        posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (spawn_error != 0) return StartedChild{failure_for(spawn_error), -1};
    return StartedChild{StartFailure::none, static_cast<int>(pid)};
}

bool child_ended(int pid, int* exit_status) {
    int status = 0;
    pid_t waited = 0;
    do {
        // WNOHANG makes waitpid answer 0 while the child still runs; `exit_status` is then left
        // untouched.
        waited = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    } while (waited == -1 && errno == EINTR);
    if (waited == 0) return false;
    // A failed wait, as for a child already collected, counts as ended with status -1, so a caller
    // that polls does not go on for ever.
    if (exit_status != nullptr) *exit_status = waited == -1 ? -1 : exit_status_of(status);
    return true;
}

int end_child(int pid, int grace_ms) {
    int status = -1;
    kill(static_cast<pid_t>(pid), SIGTERM);
    // The steady clock keeps the grace period right when the system time is changed. With
    // `grace_ms` 0 the loop is skipped and SIGKILL follows SIGTERM directly.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(grace_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        // Once child_ended has collected the child, its pid may be given to another process, so
        // this must return without sending a further signal.
        if (child_ended(pid, &status)) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child that ended since the last look has not been collected, so its pid is still its own.
    // SIGKILL cannot be caught, so the wait below needs no time limit.
    kill(static_cast<pid_t>(pid), SIGKILL);
    int raw = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(static_cast<pid_t>(pid), &raw, 0);
    } while (waited == -1 && errno == EINTR);
    return waited == -1 ? -1 : exit_status_of(raw);
}

StartFailure run_child(const std::string& program, const std::vector<std::string>& args,
                       int* exit_status) {
#ifdef __EMSCRIPTEN__
    return run_in_page(program, args, exit_status);
#endif
    std::vector<char*> argv = argument_vector(args);
    std::fflush(nullptr);
    pid_t pid = 0;
    // glibc reports a failed exec in the child as posix_spawn's own result.
    const int spawn_error =
        posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (spawn_error != 0) return failure_for(spawn_error);
    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited == -1 && errno == EINTR);
    // The child did start, but how it ended is unknown, so `exit_status` is not written.
    if (waited == -1) return StartFailure::other;
    if (exit_status != nullptr) *exit_status = exit_status_of(status);
    return StartFailure::none;
}

void kill_this_process() {
    std::raise(SIGKILL);
    // raise is declared as able to return, which a [[noreturn]] function may not do.
    std::abort();
}

}  // namespace vod
