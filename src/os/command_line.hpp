#pragma once
// The command lines of every program, read the way Debian's programs read
// theirs (getopt_long): short options (-h), long ones (--rows 25 or
// --rows=25, a unique beginning of the name is enough), options among the
// operands, and "--" ending the options. Every program takes -h/--help and
// --version; their texts are built here so that they look alike.

#include <span>
#include <string>
#include <vector>

namespace vod {

struct CommandOption {
    const char* long_name;  // without the "--"
    char short_name;        // 0: none
    bool takes_value;
    int id;  // how the option comes back; below 0 is kept for help and version
};

inline constexpr int help_option_id = -1;
inline constexpr int version_option_id = -2;
inline constexpr CommandOption help_option{"help", 'h', false, help_option_id};
inline constexpr CommandOption version_option{"version", 0, false, version_option_id};

struct GivenOption {
    int id;
    std::string value;  // empty for an option that takes none
    // The value came in the option's own word, after "=" (--open=FILE), not
    // as the next word: "--open=" is an empty value given so, as a desktop
    // entry's "--open=%f" gives it without a file.
    bool attached = false;
};

enum class OperandOrder {
    anywhere,      // options may follow operands (the usual rule)
    options_first  // the first operand ends the options (a subcommand follows)
};

struct ParsedCommandLine {
    std::vector<GivenOption> options;   // in the order given
    std::vector<std::string> operands;  // in the order given
    std::string error;                  // what was wrong; empty when the line reads
    [[nodiscard]] bool ok() const { return error.empty(); }
    [[nodiscard]] bool has(int id) const;
};

// `args` is the command line without the program's own name.
[[nodiscard]] ParsedCommandLine parse_command_line(std::span<const std::string> args,
                                                   std::span<const CommandOption> options,
                                                   OperandOrder order = OperandOrder::anywhere);

// "PROGRAM VERSION", the same line for every program.
[[nodiscard]] std::string version_text(const std::string& program);

// The line a usage error ends with.
[[nodiscard]] std::string help_hint(const std::string& program);

}  // namespace vod
