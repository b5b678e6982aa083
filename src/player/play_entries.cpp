#include "player/play_entries.hpp"

#include "context/called_items.hpp"
#include "context/hierarchy_keys.hpp"

namespace vod {

std::optional<PlayEntry> play_entry(const PlayedApplication& application,
                                    const HierarchyRecord& node) {
    PlayEntry entry;
    entry.node = node;
    switch (node.kind()) {
        case NodeKind::viewable_item: {
            const ItemRecord* item = live_item(application, node.item_ref);
            if (item == nullptr) return std::nullopt;
            entry.kind = EntryKind::viewable_item;
            entry.item = *item;
            entry.caption = item->display_name();
            // A text-button item has no icon even if an old record kept one.
            if (item->button_text.empty()) entry.icon_path = item->icon_path;
            entry.actuation_char = item->actuation_char;
            break;
        }
        case NodeKind::menu:
        case NodeKind::external_program:
            entry.kind =
                node.kind() == NodeKind::menu ? EntryKind::menu : EntryKind::external_program;
            entry.caption = node.name;
            entry.icon_path = node.icon_path;
            entry.actuation_char = node.actuation_char;
            break;
        case NodeKind::none:
            return std::nullopt;
    }
    // A button must say something: a record made by another tool may have
    // left its text empty.
    if (entry.caption.empty())
        entry.caption = entry.kind == EntryKind::viewable_item ? entry.item.item_path : node.key;
    return entry;
}

CallingItemEntries play_entries(const PlayedApplication& application,
                                std::string_view calling_key) {
    CallingItemEntries result;
    const CalledItems called = load_called_items(application.view(), calling_key);
    for (const HierarchyRecord& node : called.table) {
        // Slots hold the called items at their positions; a position that a
        // damaged file left free is passed over.
        if (is_main_screen(node.key)) continue;
        if (std::optional<PlayEntry> entry = play_entry(application, node))
            result.entries.push_back(std::move(*entry));
        else
            result.left_out.push_back(node.key);
    }
    return result;
}

std::string spoken_name(const PlayEntry& e) {
    if (e.caption.find_first_not_of(' ') != std::string::npos) return e.caption;
    if (e.kind == EntryKind::viewable_item && !e.item.item_path.empty()) return e.item.item_path;
    return e.node.key;
}

}  // namespace vod
