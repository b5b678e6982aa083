/*
 * Flattens the tree into lines, a node before the nodes it calls, and joins them into one indented
 * text. The level travels beside each line's text, so a caller of tree_lines can indent in its own
 * way, while tree_text adds the blanks itself. Only tree_text mentions the records outside the
 * tree.
 */
#include "toolkit/tree/tree_text.hpp"

#include "toolkit/files/text_escape.hpp"

namespace vod::toolkit {
namespace {

// Every level appends to the same vector, which keeps a node's called nodes directly below it.
void add_lines(const std::vector<TreeNode>& nodes, std::size_t level,
               std::vector<TreeLine>& lines) {
    for (const TreeNode& n : nodes) {
        lines.push_back(TreeLine{level, node_line(n)});
        add_lines(n.called, level + 1, lines);
    }
}

}  // namespace

std::string item_note(const TreeNode& node) {
    std::string note = "item " + std::to_string(node.item_ref);
    if (node.item == ItemState::missing) note += " (no such item)";
    if (node.item == ItemState::deleted) note += " (deleted)";
    return note;
}

std::string node_line(const TreeNode& node) {
    std::string kind = kind_word(node.kind);
    // Pads to the width of "program", so that the names line up; the max keeps resize from cutting
    // a longer word.
    kind.resize(std::max<std::size_t>(kind.size(), 7), ' ');
    // Position and blanks fill four columns for one digit or two: "1   " and "12  ".
    std::string line = std::to_string(node.position) + (node.position < 10 ? "   " : "  ") + kind +
                       "  \"" + printable(node.name) + "\"";
    if (node.kind == NodeKind::viewable_item) {
        // A deleted item's path is in the node too, but the note takes its place here.
        if (node.item == ItemState::present)
            line += "  " + printable(node.item_path);
        else
            line += "  " + item_note(node);
    }
    if (node.kind == NodeKind::external_program)
        line += "  command \"" + printable(node.command) + "\"";
    // With no known kind, the raw reference is what is left to identify the record by.
    if (node.kind == NodeKind::none) line += "  item_ref " + std::to_string(node.item_ref);
    // The icon its button shows: a menu's and a program's from the node, an
    // item's from the item.
    if (!node.icon_path.empty()) line += "  icon " + printable(node.icon_path);
    if (node.actuation_char != 0) line += "  actuation " + quote_character(node.actuation_char);
    if (!node.hotspot.none())
        line += "  hotspot (" + std::to_string(node.hotspot.left) + ", " +
                std::to_string(node.hotspot.top) + ")-(" + std::to_string(node.hotspot.right) +
                ", " + std::to_string(node.hotspot.bottom) + ")";
    return line;
}

std::vector<TreeLine> tree_lines(const HierarchyTree& tree, const std::string& id) {
    std::vector<TreeLine> lines;
    lines.push_back(TreeLine{0, printable(id) + ": Main Screen"});
    add_lines(tree.called, 1, lines);
    return lines;
}

std::string tree_text(const HierarchyTree& tree, const std::string& id) {
    std::string out;
    for (const TreeLine& l : tree_lines(tree, id)) {
        // The Main Screen's line is level 0 and gets no blanks; a node two levels down gets 8.
        out.append((l.level) * 4, ' ');
        out += l.text;
        out.push_back('\n');
    }
    if (tree.outside > 0)
        out += std::to_string(tree.outside) +
               (tree.outside == 1 ? " live record is" : " live records are") +
               " not in the tree (kvtool check tells why)\n";
    return out;
}

}  // namespace vod::toolkit
