/*
 * Translates a table of options into the short string and long array that getopt_long wants, runs
 * it over a copy of the arguments and collects what it finds in the order given. `option_code`
 * numbers the entries when the tables are built and again when a returned code is looked up, so
 * both must use the same index. The first error ends the reading, with its message in `error`
 * beside whatever was read before it.
 */
#include "os/command_line.hpp"

#include <getopt.h>

#include <algorithm>
#include <mutex>

namespace vod {
namespace {

// getopt_long keeps its state in globals.
std::mutex getopt_lock;

// The code getopt_long returns for an option: its letter, or a number past
// every letter for a long option alone.
int option_code(const CommandOption& o, std::size_t index) {
    // The cast keeps a char above 127 from turning negative, and 256 lies past the largest
    // unsigned char: a long-only option at index 3 gets 259, which no letter can equal.
    return o.short_name != 0 ? static_cast<unsigned char>(o.short_name)
                             : 256 + static_cast<int>(index);
}

std::string option_name(const CommandOption& o) {
    return o.long_name != nullptr ? std::string("--") + o.long_name
                                  : std::string("-") + o.short_name;
}

}  // namespace

bool ParsedCommandLine::has(int id) const {
    return std::any_of(options.begin(), options.end(),
                       [id](const GivenOption& o) { return o.id == id; });
}

ParsedCommandLine parse_command_line(std::span<const std::string> args,
                                     std::span<const CommandOption> options, OperandOrder order) {
    ParsedCommandLine parsed;
    // "-": operands come back in place (code 1), so their order is kept;
    // "+": the first operand stops the reading. ":": a missing value is
    // told apart from an unknown option.
    std::string short_options = order == OperandOrder::anywhere ? "-:" : "+:";
    std::vector<option> long_options;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const CommandOption& o = options[i];
        if (o.short_name != 0) {
            short_options += o.short_name;
            if (o.takes_value) short_options += ':';
        }
        if (o.long_name != nullptr)
            long_options.push_back({o.long_name, o.takes_value ? required_argument : no_argument,
                                    nullptr, option_code(o, i)});
    }
    long_options.push_back({nullptr, 0, nullptr, 0});

    std::vector<std::string> words{"program"};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers are taken only once `words` is complete, since a later insertion could move the
    // strings.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    // Held until the function returns, because the last loop still reads `optind`.
    const std::lock_guard<std::mutex> hold(getopt_lock);
    optind = 0;  // 0, not 1: getopt_long starts afresh
    // Stops getopt_long from printing its own messages; the wording goes into `parsed.error`.
    opterr = 0;
    for (;;) {
        const int code =
            getopt_long(argc, argv.data(), short_options.c_str(), long_options.data(), nullptr);
        if (code == -1) break;
        if (code == 1) {
            parsed.operands.emplace_back(optarg);
            continue;
        }
        // After a long option `optind` is already past its words: `--rows=25` gives the whole word
        // here, `--rows 25` gives `25`.
        const std::string given = optind >= 1 && optind <= argc ? argv[optind - 1] : "";
        if (code == '?' || code == ':') {
            const auto known =
                std::find_if(options.begin(), options.end(), [&](const CommandOption& o) {
                    // `optopt` is 0 for a long name that getopt_long cannot match, so no table
                    // entry is found for it.
                    return optopt != 0 &&
                           option_code(o, static_cast<std::size_t>(&o - options.data())) == optopt;
                });
            if (code == ':')
                parsed.error = "option " + (known != options.end() ? option_name(*known) : given) +
                               " needs a value";
            else if (known != options.end() && known->long_name != nullptr && !known->takes_value &&
                     given.starts_with("--"))
                parsed.error = "option " + option_name(*known) + " takes no value";
            else if (optopt != 0 && !given.starts_with("--"))
                parsed.error = std::string("unknown option -") + static_cast<char>(optopt);
            else
                parsed.error = "unknown option " + given.substr(0, given.find('='));
            return parsed;
        }
        for (std::size_t i = 0; i < options.size(); ++i)
            if (option_code(options[i], i) == code) {
                const bool attached = options[i].takes_value && given.starts_with("--") &&
                                      given.find('=') != std::string::npos;
                parsed.options.push_back({options[i].id,
                                          options[i].takes_value && optarg != nullptr ? optarg : "",
                                          attached});
                break;
            }
    }
    // Words after `--`, or from the first operand on under `options_first`, did not pass through
    // the loop as code 1.
    for (int i = optind; i < argc; ++i) parsed.operands.emplace_back(argv[i]);
    return parsed;
}

std::string version_text(const std::string& program) {
    return program + " " + VOD_VERSION + "\n";
}

std::string help_hint(const std::string& program) {
    return "Try '" + program + " --help' for more information.\n";
}

}  // namespace vod
