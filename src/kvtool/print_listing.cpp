/*
 * Prints an application's item hierarchy in two steps that hand over through a table file in the
 * current folder. ordtable_main reads the application's files, builds the tree and writes it as a
 * table; dumplist_main parses that table, lays it out in pages, writes them as a text file,
 * removes the table and passes the text to lp if there is one. ordtable_main has to run first,
 * since the table is all that dumplist_main reads. Both return 0 when done, 1 on a failure and 2
 * on wrong usage.
 */
#include "kvtool/print_listing.hpp"

#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>

#include "kvtool/application_files.hpp"
#include "os/application_id.hpp"
#include "os/process.hpp"
#include "os/program_search.hpp"
#include "os/whole_file.hpp"

namespace vod::kvtool {
namespace {

// A view, not a copy: the string must outlive the span.
std::span<const std::uint8_t> as_bytes(const std::string& s) {
    return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// Taken by value because both copies are changed to capitals; only the letters a to z are folded.
bool same_ignoring_case(std::string a, std::string b) {
    for (std::string* s : {&a, &b})
        for (char& c : *s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return a == b;
}

// Pads the left part so that the line comes to 80 characters: 78 shared by text and padding, then
// two spaces. With "page 1" the left part fills 72. The test also keeps the unsigned subtraction
// from wrapping; a longer heading simply runs over.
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

std::string listing_text_name(const std::string& id) {
    return id + "-hierarchy.txt";
}

std::string write_listing_table(const HierarchyTree& tree, const std::string& id) {
    std::string out =
        "kvtool-listing 1\napplication " + id + "\noutside " + std::to_string(tree.outside) + "\n";
    for (const TreeLine& l : tree_lines(tree, id))
        out += "line " + std::to_string(l.level) + " " + l.text + "\n";
    return out;
}

// Accepts the header lines only in the order write_listing_table puts them, and gives nothing at
// the first line that does not fit.
std::optional<Listing> read_listing_table(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    Listing listing;
    if (!std::getline(in, line) || line != "kvtool-listing 1") return std::nullopt;
    if (!std::getline(in, line) || !line.starts_with("application ")) return std::nullopt;
    // 12 is the length of "application " with its space, as 8 below is that of "outside ".
    listing.id = line.substr(12);
    if (!std::getline(in, line) || !line.starts_with("outside ")) return std::nullopt;
    // Text without digits counts as 0 here and does not refuse the table.
    listing.outside = std::strtoull(line.c_str() + 8, nullptr, 10);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        std::size_t level = 0;
        // The limit also bounds the indent listing_pages makes from the level: 102 gives 408
        // spaces.
        if (!(fields >> word >> level) || word != "line" || level > 102) return std::nullopt;
        const std::size_t text_at = line.find(' ', 5);
        listing.lines.push_back(
            TreeLine{level, text_at == std::string::npos ? "" : line.substr(text_at + 1)});
    }
    // listing_pages takes one from the number of lines, which would wrap around on an empty
    // listing.
    if (listing.lines.empty()) return std::nullopt;
    return listing;
}

std::string listing_pages(const Listing& listing) {
    std::string out;
    std::size_t page = 0;
    std::vector<std::string> body;
    for (const TreeLine& l : listing.lines) body.push_back(std::string(l.level * 4, ' ') + l.text);
    body.push_back("");
    // The first line is not counted as a node: a listing of 3 lines reports 2 nodes.
    body.push_back(std::to_string(listing.lines.size() - 1) + " nodes");
    if (listing.outside > 0)
        body.push_back(std::to_string(listing.outside) +
                       " live records are not in the tree (kvtool check tells why)");
    for (std::size_t i = 0; i < body.size(); ++i) {
        // The form feed goes between pages, not before the first. The body holds at least the
        // blank line and the count, so there is always one page.
        if (i % lines_per_page == 0) {
            if (page > 0) out += "\f";
            out += heading(listing.id, ++page);
        }
        out += body[i] + "\n";
    }
    return out;
}

int ordtable_main(const std::vector<std::string>& args) {
    // The ID becomes part of file names below, so it is checked before any use.
    if (args.size() != 1 || !valid_application_id(args[0])) {
        std::cerr << "usage: ordtable ID\n"
                     "Puts the item hierarchy of the application ID (ID.kvv, ID.kvh in the\n"
                     "current folder) in order for dumplist, as "
                  << listing_table_name("ID") << ".\n";
        return 2;
    }
    const std::string& id = args[0];
    const ApplicationFiles files = read_application_files(ApplicationName{"", id});
    // A table left from an earlier run must not be printed for this one.
    std::error_code ec;
    std::filesystem::remove(listing_table_name(id), ec);
    for (const ApplicationFile* f : {&files.items, &files.hierarchy})
        if (f->status != ReadStatus::read) {
            std::cerr << "ordtable: " << f->path << ": " << read_status_text(f->status) << "\n";
            return 1;
        }
    const std::string table =
        write_listing_table(build_tree(files.items.bytes, files.hierarchy.bytes), id);
    const WriteStatus status = write_whole_file(listing_table_name(id), as_bytes(table));
    if (status != WriteStatus::written) {
        std::cerr << "ordtable: " << listing_table_name(id) << ": " << write_status_text(status)
                  << "\n";
        return 1;
    }
    return 0;
}

int dumplist_main(const std::vector<std::string>& args) {
    std::vector<std::string> rest = args;
    // The switch is accepted in any case of letters and changes nothing else; it counts only as
    // the first argument.
    if (!rest.empty() && same_ignoring_case(rest[0], "/SPAWNED")) rest.erase(rest.begin());
    if (rest.size() != 1 || !valid_application_id(rest[0])) {
        std::cerr << "usage: dumplist [/SPAWNED] ID\n"
                     "Prints the table ordtable made as "
                  << listing_text_name("ID")
                  << " in the current folder, and to\n"
                     "the default printer where lp is installed.\n";
        return 2;
    }
    const std::string& id = rest[0];
    const WholeFile file = read_whole_file(listing_table_name(id));
    if (file.status != ReadStatus::read) {
        std::cerr << "dumplist: " << listing_table_name(id) << ": " << read_status_text(file.status)
                  << " (run ordtable " << id << " first)\n";
        return 1;
    }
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
    std::error_code ec;
    // Removed only once the text is written, so a failed write leaves the table for another try.
    // After this, a second dumplist needs a new ordtable run.
    std::filesystem::remove(listing_table_name(id), ec);
    // Without lp the text file alone is a success. If lp cannot be started or fails, the result is
    // 1, but the text file stays. The "./" keeps lp from taking the name for an option.
    if (const auto lp = find_program("lp")) {
        int exit_status = 0;
        if (run_child(*lp, {*lp, "./" + listing_text_name(id)}, &exit_status) !=
                StartFailure::none ||
            exit_status != 0) {
            std::cerr << "dumplist: lp did not take " << listing_text_name(id) << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace vod::kvtool
