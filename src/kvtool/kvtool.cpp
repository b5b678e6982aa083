// The dispatch of kvtool's subcommands and their help.
#include <algorithm>
#include <iostream>
#include <iterator>
#include <ostream>

#include "kvtool/commands.hpp"
#include "os/whole_file.hpp"

namespace vod::kvtool {
namespace {

// `help` is printed as it stands, so it carries its own indentation and closing newline.
struct Subcommand {
    const char* name;
    ExitStatus (*run)(const Arguments&, std::ostream&, std::ostream&);
    const char* help;
};

// This table serves both the dispatch in run_kvtool and the help, so a row added here makes a
// command callable and documented at once. The full help lists the commands in this order.
constexpr Subcommand subcommands[] = {
    {"check", check_command,
     "  kvtool check [-r|--repair] [DIR/]ID\n"
     "      Checks ID.kvv and ID.kvh against each other and reports each damage on a\n"
     "      line of its own, naming the file, the record and the field (a picture,\n"
     "      report or icon that cannot be found among them), and notes each picture\n"
     "      item whose path ends in \".PCX\" in capitals (shown without its own\n"
     "      palette) and each icon whose picture has colours of its own (icons are\n"
     "      drawn in the standard palette). --repair copies both files to .bak first, then mends\n"
     "      what has one sound answer (reference counts, a trailing partial record,\n"
     "      gaps among called items, hotspots that cannot exist) and prints every\n"
     "      change.\n"},
    {"dump", dump_command,
     "  kvtool dump [-o|--output FILE] [DIR/]ID\n"
     "      Writes both files as one text document, a block a record, every field by\n"
     "      name, for version control, to the standard output or FILE.\n"},
    {"load", load_command,
     "  kvtool load FILE [DIR]\n"
     "      Writes ID.kvv and ID.kvh back from the text document (- for the standard\n"
     "      input), byte for byte.\n"},
    {"tree", tree_command,
     "  kvtool tree [--html FILE] [DIR/]ID\n"
     "      Prints the hierarchy as an indented tree from the Main Screen; --html\n"
     "      writes it as one page with the pictures and their hotspots (--html -:\n"
     "      to the standard output).\n"},
    {"import", import_command,
     "  kvtool import [--size WxH] [--rows 25|43|60] [--standard-palette] [--icon]\n"
     "                [--dither none|ordered|fs] [--scaled-copy FILE.ppm]\n"
     "                [--result-copy FILE.ppm] PICTURE OUT.PCX\n"
     "      Turns a PNG, JPEG, GIF or BMP picture into a 16-colour .PCX the viewer\n"
     "      shows: made smaller to fit the screen (or WxH), 16 of the 64 EGA colours\n"
     "      chosen for it (or the standard 16), dithered (fs: Floyd-Steinberg, the\n"
     "      default). The copies are the picture before and after its colours are\n"
     "      cut down, as PPM. PICTURE - reads the standard input, OUT.PCX - writes\n"
     "      the standard output (the report then goes to the standard error).\n"
     "      --icon makes a button's icon: icons are drawn in the standard 16\n"
     "      colours, so the picture is made in them.\n"},
    {"publish", publish_command,
     "  kvtool publish [-f|--force] [--rows 25|43|60] [--lang TAG] [DIR/]ID SITE\n"
     "      Writes the folder SITE, whose index.html plays the application in a web\n"
     "      browser, opened from the file system or from any web server. The page\n"
     "      holds the player and the application's files, each picture and report\n"
     "      loaded as it is first shown; its icon is the application's first. The\n"
     "      page has 25, 43 or 60 rows (60 unless --rows; an address's ?rows= wins)\n"
     "      and the language TAG (en unless --lang). An existing SITE is refused\n"
     "      unless --force is given, which replaces it as a whole.\n"},
};

}  // namespace

// An unknown name is not reported here: it matches no row and yields just the heading and the
// closing lines. run_kvtool therefore checks the word after "help" before calling.
std::string kvtool_help(const std::string& command) {
    std::string text;
    if (command.empty())
        text +=
            "Usage: kvtool [OPTION] COMMAND [ARGUMENT]...\n"
            "Works on the files of a Kalvio application from the command line.\n"
            "\n"
            "  -h, --help     show this help and exit (kvtool COMMAND --help: one command's)\n"
            "      --version  show the version and exit\n"
            "\n"
            "Commands:\n";
    else
        text += "Usage:\n";
    // An empty `command` takes every row, a name only its own.
    for (const Subcommand& s : subcommands)
        if (command.empty() || command == s.name) text += s.help;
    text +=
        "\nA file named - is the standard input or output.\n"
        "Exit status: 0 all is well, 1 something was found or refused, 2 a usage error.\n";
    return text;
}

// A null `command` stands for the program itself: the hint then names "kvtool" alone, otherwise
// for example "kvtool dump". It is tested first because adding a null pointer to a string is
// undefined. Returning the status lets callers report and leave in one statement.
ExitStatus usage_error(const char* command, const std::string& message, std::ostream& err) {
    err << "kvtool: " << message << "\n"
        << help_hint(command != nullptr ? std::string("kvtool ") + command : "kvtool");
    return ExitStatus::usage;
}

SubcommandLine read_subcommand_line(const char* command, const Arguments& args,
                                    std::span<const CommandOption> options, std::ostream& out,
                                    std::ostream& err) {
    // A span cannot grow, so the options are copied to add the help option, which saves each
    // command from listing it in its own table.
    std::vector<CommandOption> table(options.begin(), options.end());
    table.push_back(help_option);
    SubcommandLine result{parse_command_line(args, table), std::nullopt};
    // Errors come before help: a line with both a wrong option and --help gets the complaint and
    // the usage status. When neither applies `done` stays unset, which tells the command to go on
    // with `line`.
    if (!result.line.ok())
        result.done = usage_error(command, result.line.error, err);
    else if (result.line.has(help_option_id)) {
        out << kvtool_help(command);
        result.done = ExitStatus::ok;
    }
    return result;
}

// For a file the outcome comes from the status of write_whole_file; for "-" it comes from the
// state of the stream. In both cases the complaint is printed here, so callers only turn false
// into a failed exit.
bool write_output(const std::string& path, std::span<const std::uint8_t> bytes, std::ostream& out,
                  std::ostream& err) {
    if (is_standard_stream(path)) {
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Without the flush the bytes could still sit in the stream's buffer, and a full disk or
        // closed pipe would show only after success had been reported.
        out.flush();
        if (out) return true;
        err << "kvtool: the standard output cannot be written\n";
        return false;
    }
    const WriteStatus status = write_whole_file(path, bytes);
    if (status == WriteStatus::written) return true;
    err << "kvtool: " << path << ": " << write_status_text(status) << "\n";
    return false;
}

std::optional<std::vector<std::uint8_t>> read_input(const std::string& path, std::ostream& err) {
    if (is_standard_stream(path)) {
        // The extra parentheses around the first iterator are needed: without them the line would
        // declare a function called `bytes`. Reading through stream buffer iterators keeps blanks
        // and newlines, which matters for pictures. Empty input gives an empty vector, not none.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(std::cin)),
                                        std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            err << "kvtool: the standard input cannot be read\n";
            return std::nullopt;
        }
        return bytes;
    }
    WholeFile file = read_whole_file(path);
    if (file.status != ReadStatus::read) {
        err << "kvtool: " << path << ": " << read_status_text(file.status) << "\n";
        return std::nullopt;
    }
    // A member of a local object is not moved by itself on return; without std::move the whole
    // content would be copied.
    return std::move(file.bytes);
}

// Handles the program's own options first, then the word "help", then the table. The chosen
// command gets the remaining words untouched and its status becomes the program's.
ExitStatus run_kvtool(const Arguments& args, std::ostream& out, std::ostream& err) {
    static constexpr CommandOption options[] = {help_option, version_option};
    // Options are read only up to the first operand, so in "kvtool check --repair ID" the --repair
    // is left for the command. Read in any order, it would be refused here as unknown, and "kvtool
    // check --help" would print the general help.
    const ParsedCommandLine line = parse_command_line(args, options, OperandOrder::options_first);
    if (!line.ok()) return usage_error(nullptr, line.error, err);
    if (line.has(help_option_id)) {
        out << kvtool_help("");
        return ExitStatus::ok;
    }
    if (line.has(version_option_id)) {
        out << version_text("kvtool");
        return ExitStatus::ok;
    }
    // This must precede the next two lines, which take the first operand and the range after it.
    if (line.operands.empty()) return usage_error(nullptr, "no command given", err);
    const std::string& name = line.operands[0];
    const Arguments rest(line.operands.begin() + 1, line.operands.end());
    // "help" is not a row of the table, so it is handled before the search. "kvtool help" prints
    // everything, "kvtool help tree" one command's part; words after the second are ignored.
    if (name == "help") {
        if (!rest.empty() && std::none_of(std::begin(subcommands), std::end(subcommands),
                                          [&](const Subcommand& s) { return rest[0] == s.name; }))
            return usage_error(nullptr, "no command " + rest[0], err);
        out << kvtool_help(rest.empty() ? "" : rest[0]);
        return ExitStatus::ok;
    }
    // Names must match exactly, letter case included; shortened names are not accepted.
    for (const Subcommand& s : subcommands)
        if (name == s.name) return s.run(rest, out, err);
    return usage_error(nullptr, "no command " + name, err);
}

}  // namespace vod::kvtool
