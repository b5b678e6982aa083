// The dispatch of kvtool's subcommands and their help.
#include <ostream>

#include "kvtool/commands.hpp"

namespace vod::kvtool {
namespace {

struct Subcommand {
    const char* name;
    ExitStatus (*run)(const Arguments&, std::ostream&, std::ostream&);
    const char* help;
};

constexpr Subcommand subcommands[] = {
    {"check", check_command,
     "  kvtool check [--repair] [DIR/]ID\n"
     "      Checks ID.kvv and ID.kvh against each other and reports each damage on a\n"
     "      line of its own, naming the file, the record and the field. --repair\n"
     "      copies both files to .bak first, then mends what has one sound answer\n"
     "      (reference counts, a trailing partial record, gaps among called items,\n"
     "      hotspots that cannot exist) and prints every change.\n"},
    {"dump", dump_command,
     "  kvtool dump [--output FILE] [DIR/]ID\n"
     "      Writes both files as one text document, a block a record, every field by\n"
     "      name, for version control.\n"},
    {"load", load_command,
     "  kvtool load FILE [DIR]\n"
     "      Writes ID.kvv and ID.kvh back from the text document (- for the standard\n"
     "      input), byte for byte.\n"},
    {"tree", tree_command,
     "  kvtool tree [--html FILE] [DIR/]ID\n"
     "      Prints the hierarchy as an indented tree from the Main Screen; --html\n"
     "      writes it as one page with the pictures and their hotspots.\n"},
    {"import", import_command,
     "  kvtool import [--size WxH] [--rows 25|43|60] [--standard-palette]\n"
     "                [--dither none|ordered|fs] [--scaled-copy FILE.ppm]\n"
     "                [--result-copy FILE.ppm] PICTURE OUT.PCX\n"
     "      Turns a PNG, JPEG, GIF or BMP picture into a 16-colour .PCX the viewer\n"
     "      shows: made smaller to fit the screen (or WxH), 16 of the 64 EGA colours\n"
     "      chosen for it (or the standard 16), dithered (fs: Floyd-Steinberg, the\n"
     "      default). The copies are the picture before and after its colours are\n"
     "      cut down, as PPM.\n"},
    {"publish", publish_command,
     "  kvtool publish [--force] [DIR/]ID SITE\n"
     "      Writes the folder SITE, whose index.html plays the application in a web\n"
     "      browser, opened from the file system or from any web server. The page\n"
     "      holds the application's files and the player; an existing SITE is\n"
     "      refused unless --force is given.\n"},
};

}  // namespace

std::string kvtool_help(const std::string& command) {
    std::string text;
    if (command.empty())
        text +=
            "usage: kvtool COMMAND ARGUMENTS\n"
            "Works on the files of a Kalvio application from the command line.\n"
            "Exit status: 0 all is well, 1 something was found or refused, 2 a usage "
            "error.\n\n";
    for (const Subcommand& s : subcommands)
        if (command.empty() || command == s.name) text += s.help;
    return text;
}

ExitStatus run_kvtool(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kvtool_help("");
        return ExitStatus::usage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << kvtool_help(args.size() > 1 ? args[1] : "");
        return ExitStatus::ok;
    }
    for (const Subcommand& s : subcommands) {
        if (args[0] != s.name) continue;
        const Arguments rest(args.begin() + 1, args.end());
        for (const std::string& a : rest)
            if (a == "--help" || a == "-h") {
                out << kvtool_help(s.name);
                return ExitStatus::ok;
            }
        return s.run(rest, out, err);
    }
    err << "kvtool: no command " << args[0] << "\n" << kvtool_help("");
    return ExitStatus::usage;
}

}  // namespace vod::kvtool
