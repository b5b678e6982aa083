#pragma once
// The subcommands of kvtool, each in a file of its own. A command gets its
// arguments (after the subcommand's name) and writes its report to `out`
// and its complaints to `err`.

#include <ostream>
#include <string>
#include <vector>

namespace vod::kvtool {

// 0 all is well; 1 something was found or refused; 2 the command line was wrong.
enum class ExitStatus { ok = 0, found = 1, usage = 2 };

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

}  // namespace vod::kvtool
