/*
 * Starts at the Main Screen's key, asks the index which records each key calls, and descends into
 * each node it makes until a key calls none. A viewable item's node takes its name, path, icon and
 * character from the item record it refers to; the other kinds keep what the hierarchy record
 * holds. The live records the descent did not reach are counted by subtraction at the end.
 */
#include "toolkit/tree/tree_model.hpp"

#include "context/hierarchy_view.hpp"
#include "toolkit/files/node_index.hpp"
#include "toolkit/files/text_escape.hpp"

namespace vod::toolkit {
namespace {

using Bytes = std::span<const std::uint8_t>;

class TreeBuilder {
public:
    TreeBuilder(Bytes items, Bytes hierarchy) : items_(items), view_(hierarchy), index_(view_) {}

    HierarchyTree run() {
        HierarchyTree tree;
        // The descent raises tree.nodes through the reference, so it must finish before the
        // subtraction below.
        tree.called = called_of(main_screen_key, tree.nodes);
        std::size_t live = 0;
        for (const IndexedRecord& r : index_.records())
            if (r.state != KeyState::deleted) ++live;
        // Both counts are unsigned: this holds because a node in the tree stands for one live
        // record of the index. With 12 live records and 9 nodes, 3 are outside.
        tree.outside = live - tree.nodes;
        return tree;
    }

private:
    std::vector<TreeNode> called_of(std::string_view key, std::size_t& count) {
        std::vector<TreeNode> nodes;
        for (const auto& place : index_.called_nodes(key)) {
            // Empty places are dropped, so an index into the result is not a position;
            // node.position keeps that.
            if (!place) continue;
            TreeNode node = node_at(*place);
            ++count;
            node.called = called_of(node.key, count);
            nodes.push_back(std::move(node));
        }
        return nodes;
    }

    TreeNode node_at(std::size_t place) {
        const HierarchyRecord r = HierarchyRecord::unpack(view_.record(place));
        TreeNode node;
        node.record = place + 1;
        node.key = r.key;
        node.position = *key_position(r.key);
        node.kind = r.kind();
        node.item_ref = r.item_ref;
        node.name = r.name;
        node.command = r.command;
        node.icon_path = r.icon_path;
        node.actuation_char = r.actuation_char;
        node.hotspot = read_hotspot(view_.record(place));
        if (node.kind == NodeKind::viewable_item) {
            const auto n = static_cast<std::size_t>(r.item_ref);
            // References count from 1: item 3 starts at byte 2 * ItemRecord::size. The division
            // ignores a partial record at the end, so a reference to it is missing.
            if (n > items_.size() / ItemRecord::size) {
                node.item = ItemState::missing;
            } else {
                std::array<std::uint8_t, ItemRecord::size> bytes{};
                std::copy_n(
                    items_.begin() + static_cast<std::ptrdiff_t>((n - 1) * ItemRecord::size),
                    ItemRecord::size, bytes.begin());
                const ItemRecord item = ItemRecord::unpack(bytes);
                // A deleted item still gives its name, path and icon; callers must look at
                // node.item.
                node.item = item.live() ? ItemState::present : ItemState::deleted;
                node.name = item.display_name();
                node.item_path = item.item_path;
                // A text-button item has no icon even if an old record kept one.
                node.icon_path = item.button_text.empty() ? item.icon_path : std::string();
                node.actuation_char = item.actuation_char;
            }
        }
        return node;
    }

    Bytes items_;
    HierarchyView view_;
    // Built from view_, so it must stay declared after it.
    NodeIndex index_;
};

}  // namespace

HierarchyTree build_tree(std::span<const std::uint8_t> items,
                         std::span<const std::uint8_t> hierarchy) {
    return TreeBuilder(items, hierarchy).run();
}

const char* kind_word(NodeKind kind) {
    switch (kind) {
        case NodeKind::viewable_item:
            return "item";
        case NodeKind::menu:
            return "menu";
        case NodeKind::external_program:
            return "program";
        case NodeKind::none:
            break;
    }
    return "?";
}

std::string printable(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        // Unsigned, since a negative char would index digits below zero. A rejected byte 0xE9
        // gives digits 14 and 9, "\xe9".
        const auto c = static_cast<std::uint8_t>(ch);
        if (plain_byte(c)) {
            out.push_back(ch);
        } else {
            static constexpr char digits[] = "0123456789abcdef";
            out += "\\x";
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

}  // namespace vod::toolkit
