#pragma once
// The subcommands of kvtool, each in a file of its own. A command gets its
// arguments (after the subcommand's name) and writes its report to `out`
// and its complaints to `err`.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "os/command_line.hpp"

namespace vod::kvtool {

// What a command's exit tells: 0 all is well; 1 the check found damage, or
// the work was refused or failed (the reason told on the error stream);
// 2 the command line was wrong.
enum class [[nodiscard]] ExitStatus{ok = 0, damage_found = 1, failed = 1, usage = 2};

using Arguments = std::vector<std::string>;

ExitStatus check_command(const Arguments& args, std::ostream& out, std::ostream& err);
ExitStatus dump_command(const Arguments& args, std::ostream& out, std::ostream& err);
ExitStatus load_command(const Arguments& args, std::ostream& out, std::ostream& err);
ExitStatus tree_command(const Arguments& args, std::ostream& out, std::ostream& err);
ExitStatus import_command(const Arguments& args, std::ostream& out, std::ostream& err);
ExitStatus publish_command(const Arguments& args, std::ostream& out, std::ostream& err);

// The whole program: `args` without the program's own name.
ExitStatus run_kvtool(const Arguments& args, std::ostream& out, std::ostream& err);

// The help of one subcommand, or of all when `command` is empty.
std::string kvtool_help(const std::string& command);

// A subcommand's own command line, read by the table of its options (-h
// and --help are added). `done` holds the exit status when nothing is left
// to do: the help was asked for (printed to `out`) or the line was wrong
// ("kvtool: ..." on `err`).
struct SubcommandLine {
    ParsedCommandLine line;
    std::optional<ExitStatus> done;
};
[[nodiscard]] SubcommandLine read_subcommand_line(const char* command, const Arguments& args,
                                                  std::span<const CommandOption> options,
                                                  std::ostream& out, std::ostream& err);
// A usage error of a subcommand: "kvtool: MESSAGE" and the hint.
[[nodiscard]] ExitStatus usage_error(const char* command, const std::string& message,
                                     std::ostream& err);

// "-" names the standard input or output wherever a file is taken.
inline bool is_standard_stream(const std::string& path) {
    return path == "-";
}
// Writes `bytes` to the file (whole, beside it and renamed over it) or, for
// "-", to `out`. A failure is told on `err`; the result says whether it
// was written.
[[nodiscard]] bool write_output(const std::string& path, std::span<const std::uint8_t> bytes,
                                std::ostream& out, std::ostream& err);
// The file's bytes or, for "-", the standard input's; none (told on `err`)
// when they cannot be read.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> read_input(const std::string& path,
                                                                  std::ostream& err);

}  // namespace vod::kvtool
