#pragma once
// The hierarchy tree as indented text, one node a line, four blanks a level:
//
//     DEMO: Main Screen
//         1  item     "Sunset"  PICS\sunset.pcx  actuation 'S'
//             1  menu     "Places"  actuation 'P'  hotspot (10, 20)-(200, 120)

#include <string>
#include <vector>

#include "toolkit/tree/tree_model.hpp"

namespace vod::toolkit {

// The node's line without its indentation.
std::string node_line(const TreeNode& node);
// The item's description after its kind: "item 3", with "(no such item)"
// or "(deleted)" when the item file lacks it.
std::string item_note(const TreeNode& node);

// Every line of the tree, the Main Screen's first, each with its level.
struct TreeLine {
    std::size_t level = 0;  // 0 for the Main Screen
    std::string text;
};
std::vector<TreeLine> tree_lines(const HierarchyTree& tree, const std::string& id);

std::string tree_text(const HierarchyTree& tree, const std::string& id);

}  // namespace vod::toolkit
