#include "os/process.hpp"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace vod {
namespace {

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
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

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
    std::vector<char*> argv = argument_vector(args);
    // Whatever is still buffered would be lost with the process image.
    std::fflush(nullptr);
    execv(program.c_str(), argv.data());
    return failure_for(errno);
}

StartFailure run_child(const std::string& program, const std::vector<std::string>& args,
                       int* exit_status) {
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
    if (waited == -1) return StartFailure::other;
    if (exit_status != nullptr) {
        if (WIFEXITED(status))
            *exit_status = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            *exit_status = 128 + WTERMSIG(status);
        else
            *exit_status = -1;
    }
    return StartFailure::none;
}

void kill_this_process() {
    std::raise(SIGKILL);
    std::abort();
}

}  // namespace vod
