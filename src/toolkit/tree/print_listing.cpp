/*
 * Prints a hierarchy through two programs that pass data to each other only by a table file in the
 * current folder. ordtable_main reads the item and hierarchy files, builds the tree and writes it
 * as flat lines with a level each. dumplist_main parses those lines back into a Listing, lays them
 * out in pages, writes the pages and passes them to lp if that is found. The table is used once:
 * dumplist discards it after writing the pages, and ordtable discards an older one when it cannot
 * read its input or write its result.
 */
#include "toolkit/tree/print_listing.hpp"

#include "os/command_line.hpp"

#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>

#include "os/application_id.hpp"
#include "os/process.hpp"
#include "os/program_search.hpp"
#include "os/system_calls.hpp"
#include "os/whole_file.hpp"
#include "toolkit/files/application_files.hpp"

namespace vod::toolkit {
namespace {

// Only a view of the string's memory: the string must outlive it and stay unchanged, which is why
// the callers keep the text in a named variable during the write.
std::span<const std::uint8_t> as_bytes(const std::string& s) {
    return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// The arguments are copies, so both can be raised to capitals in place. Only the letters a to z
// are folded.
bool same_ignoring_case(std::string a, std::string b) {
    for (std::string* s : {&a, &b})
        for (char& c : *s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return a == b;
}

// Sets the page number against the right edge of an 80-column line: with 50 characters on the left
// and 6 on the right, 22 spaces are added, and the two fixed spaces make 80. When the ID is too
// long for that, the line simply grows, and the test keeps the unsigned subtraction from wrapping.
std::string heading(const std::string& id, std::size_t page) {
    std::string left = "Kalvio application " + printable(id) + ": item hierarchy";
    const std::string right = "page " + std::to_string(page);
    if (left.size() + right.size() < 78) left.append(78 - left.size() - right.size(), ' ');
    return left + "  " + right + "\n\n";
}

}  // namespace

std::string listing_table_name(const std::string& id) {
    return id + "-hierarchy.table";
}

// The level is stored as a number instead of as indentation, so that listing_pages alone decides
// how deep a line is set.
std::string write_listing_table(const HierarchyTree& tree, const std::string& id) {
    std::string out =
        "kvtool-listing 1\napplication " + id + "\noutside " + std::to_string(tree.outside) + "\n";
    for (const TreeLine& l : tree_lines(tree, id))
        out += "line " + std::to_string(l.level) + " " + l.text + "\n";
    return out;
}

// Accepts the three head lines only in the order write_listing_table puts them, and then nothing
// but tree lines. One line that does not fit refuses the whole table, so no part of a damaged
// table is printed.
std::optional<Listing> read_listing_table(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    Listing listing;
    if (!std::getline(in, line) || line != "kvtool-listing 1") return std::nullopt;
    if (!std::getline(in, line) || !line.starts_with("application ")) return std::nullopt;
    listing.id = line.substr(12);
    if (!std::getline(in, line) || !line.starts_with("outside ")) return std::nullopt;
    listing.outside = std::strtoull(line.c_str() + 8, nullptr, 10);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        std::size_t level = 0;
        // The level becomes four spaces each in listing_pages, so this limit also keeps a line's
        // indentation to at most 408 spaces.
        if (!(fields >> word >> level) || word != "line" || level > 102) return std::nullopt;
        // Position 5 is the first digit of the level, so the next space is the one behind the
        // level. Everything after it is the text, with its own spaces kept, which reading it as a
        // word from the stream would lose.
        const std::size_t text_at = line.find(' ', 5);
        listing.lines.push_back(
            TreeLine{level, text_at == std::string::npos ? "" : line.substr(text_at + 1)});
    }
    // A table has at least the Main Screen line. listing_pages relies on it, as it subtracts one
    // from the number of lines.
    if (listing.lines.empty()) return std::nullopt;
    return listing;
}

// Gathers the tree lines and the closing counts in one body first, so that the counts take part in
// the page breaks. With 60 tree lines the body has at least 62 entries, and the second page holds
// the empty line and 59 nodes.
std::string listing_pages(const Listing& listing) {
    std::string out;
    std::size_t page = 0;
    std::vector<std::string> body;
    for (const TreeLine& l : listing.lines) body.push_back(std::string(l.level * 4, ' ') + l.text);
    body.push_back("");
    // The first line is the Main Screen, which is not counted as a node.
    body.push_back(std::to_string(listing.lines.size() - 1) + " nodes");
    if (listing.outside > 0)
        body.push_back(std::to_string(listing.outside) +
                       " live records are not in the tree (kvtool check tells why)");
    for (std::size_t i = 0; i < body.size(); ++i) {
        // Only body lines are counted; the heading and its empty line come on top of the 60. The
        // form feed goes before every heading but the first, so the text neither starts nor ends
        // with one.
        if (i % lines_per_page == 0) {
            if (page > 0) out += "\f";
            out += heading(listing.id, ++page);
        }
        out += body[i] + "\n";
    }
    return out;
}

namespace {

const std::string ordtable_usage =
    "Usage: ordtable [OPTION]... ID\n"
    "Puts the item hierarchy of the application ID (ID.kvv, ID.kvh in the current\n"
    "folder) in order for dumplist, as " +
    listing_table_name("ID") +
    ".\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 the table was written, 1 it was not, 2 a usage error.\n";

const std::string dumplist_usage =
    "Usage: dumplist [OPTION]... [/SPAWNED] ID\n"
    "Lays the table ordtable made out in pages as " +
    listing_text_name("ID") +
    " in the current\n"
    "folder, and hands that to the default printer where lp is installed.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 the pages were written (and printed), 1 they were not, 2 a usage\n"
    "error.\n";

constexpr CommandOption print_options[] = {help_option, version_option};

// The standard options of both programs. Returns the exit status when the
// line leaves nothing to do, and the operands in `operands` otherwise.
std::optional<int> read_print_line(const std::string& program, const std::string& usage,
                                   const std::vector<std::string>& args,
                                   std::vector<std::string>& operands) {
    const ParsedCommandLine line = parse_command_line(args, print_options);
    if (!line.ok()) {
        std::cerr << program << ": " << line.error << "\n" << help_hint(program);
        return 2;
    }
    // Asked before the version, so with both options only the usage is printed. Either one ends
    // the program before the operands are looked at.
    if (line.has(help_option_id)) {
        std::cout << usage;
        return 0;
    }
    if (line.has(version_option_id)) {
        std::cout << version_text(program);
        return 0;
    }
    operands = line.operands;
    return std::nullopt;
}

int usage_error(const std::string& program, const std::string& message) {
    std::cerr << program << ": " << message << "\n" << help_hint(program);
    return 2;
}

// Puts the table out of dumplist's reach once it is done with, or when an
// earlier run's table must not be printed for this one. A file of its own
// is removed; a link to one is an author's, kept as every write keeps it,
// and its target is emptied, which dumplist takes for no table. Anything
// else at the name (a folder, a pipe, a dangling link) is left alone.
void discard_table(const std::string& id) {
    const std::string table = listing_table_name(id);
    std::error_code ec;
    // Looks at the name itself and does not follow a link, so a link is never mistaken for the
    // regular file it leads to.
    const std::filesystem::file_status at = std::filesystem::symlink_status(table, ec);
    if (ec) return;
    if (std::filesystem::is_regular_file(at)) {
        // One that cannot be removed is told by the next ordtable's write.
        (void)remove_file(table, StreamKind::other);
    } else if (std::filesystem::is_symlink(at) && replaceable_path(table)) {
        // As above: a failure here is told by the next write of the table.
        (void)write_whole_file(table, {});
    }
}

}  // namespace

int ordtable_main(const std::vector<std::string>& args) {
    std::vector<std::string> operands;
    if (const auto done = read_print_line("ordtable", ordtable_usage, args, operands)) return *done;
    if (operands.size() != 1) return usage_error("ordtable", "name one application ID");
    if (!valid_application_id(operands[0]))
        return usage_error("ordtable", operands[0] + ": not an application ID");
    const std::string& id = operands[0];
    // The table is written as every file is: exclusively beside its name,
    // through a link to a file, and never in place of anything else.
    if (!replaceable_path(listing_table_name(id))) {
        std::cerr << "ordtable: " << listing_table_name(id) << ": "
                  << write_status_text(WriteStatus::not_regular) << "\n";
        return 1;
    }
    const ApplicationFiles files = read_application_files(ApplicationName{"", id});
    // Both files are needed for the tree; the first one that was not read is reported and ends the
    // run.
    for (const ApplicationFile* f : {&files.items, &files.hierarchy})
        if (f->status != ReadStatus::read) {
            std::cerr << "ordtable: " << f->path << ": " << read_status_text(f->status) << "\n";
            discard_table(id);
            return 1;
        }
    const std::string table =
        write_listing_table(build_tree(files.items.bytes, files.hierarchy.bytes), id);
    const WriteStatus status = write_whole_file(listing_table_name(id), as_bytes(table));
    if (status != WriteStatus::written) {
        std::cerr << "ordtable: " << listing_table_name(id) << ": " << write_status_text(status)
                  << "\n";
        discard_table(id);
        return 1;
    }
    return 0;
}

int dumplist_main(const std::vector<std::string>& args) {
    std::vector<std::string> rest;
    if (const auto done = read_print_line("dumplist", dumplist_usage, args, rest)) return *done;
    // The switch counts only as the first operand, in capitals or small letters. Given alone it
    // leaves no ID, and given after the ID it leaves two operands; both are usage errors.
    if (!rest.empty() && same_ignoring_case(rest[0], "/SPAWNED")) rest.erase(rest.begin());
    if (rest.size() != 1) return usage_error("dumplist", "name one application ID");
    if (!valid_application_id(rest[0]))
        return usage_error("dumplist", rest[0] + ": not an application ID");
    const std::string& id = rest[0];
    const WholeFile file = read_whole_file(listing_table_name(id));
    if (file.status != ReadStatus::read) {
        std::cerr << "dumplist: " << listing_table_name(id) << ": " << read_status_text(file.status)
                  << " (run ordtable " << id << " first)\n";
        return 1;
    }
    // A table that discard_table emptied through a link ends up here as well: it can be read, but
    // has no first line, so it is refused.
    const auto listing = read_listing_table(std::string(file.bytes.begin(), file.bytes.end()));
    if (!listing) {
        std::cerr << "dumplist: " << listing_table_name(id) << ": not a table of ordtable's\n";
        return 1;
    }
    const std::string text = listing_pages(*listing);
    const WriteStatus status = write_whole_file(listing_text_name(id), as_bytes(text));
    if (status != WriteStatus::written) {
        std::cerr << "dumplist: " << listing_text_name(id) << ": " << write_status_text(status)
                  << "\n";
        return 1;
    }
    // Done once the pages are on disk and before lp is tried. If lp then fails, the pages remain,
    // but another dumplist run needs a new table from ordtable.
    discard_table(id);
    // A system without lp is no failure: the pages are written and the exit status is 0.
    if (const auto lp = find_program("lp")) {
        int exit_status = 0;
        // The leading ./ keeps a file name that begins with a dash from being taken for an option.
        // The exit status is compared only after lp has started, and a failed start and a failing
        // lp are reported alike.
        if (run_child(*lp, {*lp, "./" + listing_text_name(id)}, &exit_status) !=
                StartFailure::none ||
            exit_status != 0) {
            std::cerr << "dumplist: lp did not take " << listing_text_name(id) << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace vod::toolkit
