#pragma once
// Printing the hierarchy, in the two steps the designer's "Print Hierarchy
// Info." runs: ordtable ID puts the tree in order and writes it as a table,
// ID-hierarchy.table in the current folder; dumplist /SPAWNED ID lays the
// table out in pages as ID-hierarchy.txt, hands that to the print spooler
// when one is installed (lp, to the default printer), and removes the
// table. Both write their files as every program does (os/whole_file.hpp):
// through a link to a file, never in place of a folder, a pipe or a
// dangling link, which are refused and left alone. A table reached through
// a link is emptied instead of removed, the link kept.
//
// The table, one line each: "kvtool-listing 1", "application ID",
// "outside N" (live records not in the tree), then "line LEVEL TEXT" for
// the Main Screen and every node in tree order.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>
#include "context/print_listing_name.hpp"

#include "toolkit/tree/tree_model.hpp"
#include "toolkit/tree/tree_text.hpp"

namespace vod::toolkit {

struct Listing {
    std::string id;
    std::size_t outside = 0;
    std::vector<TreeLine> lines;
};

std::string listing_table_name(const std::string& id);
using vod::listing_text_name;  // context/print_listing_name.hpp

std::string write_listing_table(const HierarchyTree& tree, const std::string& id);
// None when the text is no table.
std::optional<Listing> read_listing_table(const std::string& text);

inline constexpr std::size_t lines_per_page = 60;
// The pages: a heading with the page number, the lines, a form feed
// between pages.
std::string listing_pages(const Listing& listing);

// The two programs, as their mains run them; the result is the exit status.
int ordtable_main(const std::vector<std::string>& args);
int dumplist_main(const std::vector<std::string>& args);

}  // namespace vod::toolkit
