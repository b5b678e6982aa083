/*
 * Checks how an item file and a hierarchy file become a tree, and how that tree is shown as text,
 * as an HTML page and as a listing. items and hierarchy build one small example that three of the
 * tests pass to build_tree, so their expected lines and counts hang together and change with it.
 * The listing tests send the tree through its table form and lay out pages from a listing made by
 * hand; one more test covers base64 and the escapes.
 */
#include <gtest/gtest.h>

#include "kvtool_files.hpp"
#include "toolkit/tree/html_text.hpp"
#include "toolkit/tree/print_listing.hpp"
#include "toolkit/tree/tree_html.hpp"
#include "toolkit/tree/tree_text.hpp"

namespace vod::toolkit {
namespace {

using namespace vod::testing_support;
using Bytes = std::vector<std::uint8_t>;

// These values take the place of an item number in a hierarchy record whose node calls a menu or a
// program.
constexpr std::int32_t menu = HierarchyRecord::menu_ref;
constexpr std::int32_t program = HierarchyRecord::external_program_ref;

// The values are item number, reference count, deleted flag, path and name. Item 3 is deleted
// while node 1B still refers to it, so the tree must show its number and "(deleted)" where the
// path would be.
Bytes items() {
    return item_file({{1, 1, false, "PICS\\city.pcx", "City"},
                      {2, 1, false, "REPORT.TXT", "Sales"},
                      {3, 0, true, "OLD.PCX", "Old"}});
}

// Written out of order, with a capital digit, a duplicate, a deleted and a
// damaged record, and a node outside the tree.
Bytes hierarchy() {
    // Of the nine records 5 become nodes and 3 count as outside; 012 is in neither number. The
    // digit B is position 11, so 1B is printed after 11, whose position is 1, although it is
    // written first.
    Bytes h = hierarchy_file({{"2", menu},
                              {"1", 1},
                              {"1B", 3},
                              {"11", 2, true},
                              {"21", program},
                              {"2", menu},
                              {"012", 1},
                              {"2#", menu},
                              {"41", menu}});
    return h;
}

TEST(KvtoolTree, PrintsTheTreeFromTheMainScreenInPositionOrder) {
    const HierarchyTree tree = build_tree(items(), hierarchy());
    EXPECT_EQ(tree.nodes, 5u);
    EXPECT_EQ(tree.outside, 3u);  // the duplicate, the damaged key, the node below no node
    EXPECT_EQ(
        tree_text(tree, "DEMO"),
        "DEMO: Main Screen\n"
        "    1   item     \"City\"  PICS\\city.pcx\n"
        "        1   item     \"Sales\"  REPORT.TXT  hotspot (10, -2)-(300, 199)\n"
        "        11  item     \"Old\"  item 3 (deleted)\n"
        "    2   menu     \"node 2\"  icon ICON.PCX  actuation 'k'\n"
        "        1   program  \"node 21\"  command \"RUN.EXE\"  icon ICON.PCX  actuation 'k'\n"
        "3 live records are not in the tree (kvtool check tells why)\n");
}

TEST(KvtoolTree, DrawsTheHotspotsOfCalledItemsOnTheCallingPicture) {
    const HierarchyTree tree = build_tree(items(), hierarchy());
    std::vector<std::string> asked;
    // The page asks for its pictures through this callback, which notes each path and answers with
    // a picture of 2 by 1 pixels in colours 0 and 15.
    const std::string page = tree_html(tree, "DEMO", [&](const std::string& path) {
        asked.push_back(path);
        ShownPicture p;
        p.width = 2;
        p.height = 1;
        p.indices = {0, 15};
        p.colours[15] = Rgb{255, 255, 255};
        return FoundPicture{p, false, {}};
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"PICS\\city.pcx"}));  // reports are no pictures
    EXPECT_NE(page.find("<image x=\"0\" y=\"0\" width=\"2\" height=\"1\" "
                        "href=\"data:image/png;base64,iVBORw0KGgo"),
              std::string::npos);
    // Both corners belong to the hotspot: 10 to 300 is 291 wide and -2 to 199 is 202 high. The
    // rectangle is not cut to the small picture.
    EXPECT_NE(page.find("<rect class=\"hotspot\" x=\"10\" y=\"-2\" width=\"291\" height=\"202\">"
                        "<title>1 Sales</title></rect>"),
              std::string::npos);
    EXPECT_NE(page.find("&quot;node 21&quot;  command &quot;RUN.EXE&quot;"), std::string::npos);
    EXPECT_NE(page.find("3 live records are not in the tree"), std::string::npos);
}

TEST(KvtoolTree, Base64AndHtmlEscapes) {
    // Three bytes make four characters. One byte left over ends in two = signs, two bytes left
    // over in one.
    EXPECT_EQ(base64(Bytes{}), "");
    EXPECT_EQ(base64(Bytes{'M'}), "TQ==");
    EXPECT_EQ(base64(Bytes{'M', 'a'}), "TWE=");
    EXPECT_EQ(base64(Bytes{'M', 'a', 'n', 0xFF}), "TWFu/w==");
    EXPECT_EQ(html_escaped("<a href=\"x\">&</a>'"),
              "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;&#39;");
    EXPECT_EQ(printable("a\x01\xff"), "a\\x01\\xff");
}

TEST(KvtoolListing, TheTableGoesThroughIntact) {
    const HierarchyTree tree = build_tree(items(), hierarchy());
    const auto listing = read_listing_table(write_listing_table(tree, "DEMO"));
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->id, "DEMO");
    EXPECT_EQ(listing->outside, 3u);
    const auto lines = tree_lines(tree, "DEMO");
    ASSERT_EQ(listing->lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(listing->lines[i].level, lines[i].level);
        EXPECT_EQ(listing->lines[i].text, lines[i].text);
    }
    // A table that stops after its application line is refused, and so is one with a different
    // first line.
    EXPECT_FALSE(read_listing_table("kvtool-listing 1\napplication X\n"));
    EXPECT_FALSE(read_listing_table("something else\n"));
}

TEST(KvtoolListing, LaysTheListingOutInPagesWithHeadings) {
    Listing listing;
    listing.id = "BIG";
    for (int i = 0; i < 125; ++i)
        listing.lines.push_back(TreeLine{i == 0 ? 0u : 1u, "line " + std::to_string(i)});
    const std::string pages = listing_pages(listing);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), '\f'), 2);  // 127 lines: three pages
    EXPECT_TRUE(pages.starts_with("Kalvio application BIG: item hierarchy"));
    EXPECT_NE(pages.find("page 3\n\n    line 120\n"), std::string::npos);
    EXPECT_NE(pages.find("\n124 nodes\n"), std::string::npos);
}

}  // namespace
}  // namespace vod::toolkit
