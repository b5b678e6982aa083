#pragma once
// The item hierarchy as a tree from the Main Screen, for printing: each node
// with its position, its kind, the name a user sees (for a viewable item,
// the item's button text or item name), the item path or the command, the
// actuation character and the hotspot. The nodes are those the designer
// shows: the first live record of each key, reached level by level from
// the Main Screen; records outside the tree are only counted.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "context/hierarchy_record.hpp"
#include "toolkit/files/record_fields.hpp"

namespace vod::toolkit {

enum class ItemState { present, missing, deleted };

struct TreeNode {
    std::size_t record = 0;  // 1-based place in the hierarchy file
    std::string key;
    int position = 0;
    NodeKind kind = NodeKind::none;
    std::int32_t item_ref = 0;
    ItemState item = ItemState::present;  // for viewable item nodes
    std::string name;
    std::string item_path;  // viewable items
    std::string command;    // external programs
    std::string icon_path;  // the icon its button shows, as the player finds it; "" for none
    std::uint8_t actuation_char = 0;
    Rectangle hotspot;
    std::vector<TreeNode> called;
};

struct HierarchyTree {
    std::vector<TreeNode> called;  // the Main Screen's
    std::size_t nodes = 0;         // in the tree
    std::size_t outside = 0;       // live records not in the tree
};

HierarchyTree build_tree(std::span<const std::uint8_t> items,
                         std::span<const std::uint8_t> hierarchy);

// The kind as the listing names it: "item", "menu", "program", or "?".
const char* kind_word(NodeKind kind);

// A text with its unprintable bytes as \xHH, for listings.
std::string printable(std::string_view text);

}  // namespace vod::toolkit
