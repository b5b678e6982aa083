#pragma once
// What a calling item's screen offers when the application is played: its
// called items in the order of their positions, each with the caption, the
// icon and the actuation character its button is shown and worked with.
// A viewable item node takes them from its item (the button text, or the
// item name under the icon); a menu or an external program from its own
// record. A node whose item is missing or deleted, or whose kind is none
// the designer makes, cannot be played and is left out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/hierarchy_record.hpp"
#include "context/item_record.hpp"
#include "player/played_application.hpp"

namespace vod {

enum class EntryKind { viewable_item, menu, external_program };

struct PlayEntry {
    EntryKind kind = EntryKind::menu;
    HierarchyRecord node;
    ItemRecord item;        // a viewable item node's item
    std::string caption;    // the text of its button (under the icon, if any)
    std::string icon_path;  // empty: a text button
    std::uint8_t actuation_char = 0;
};

// What an entry is called for those who cannot see its button or hotspot:
// its whole caption, or, where that has nothing to read (a name of blanks
// under an icon), the item or node it calls.
[[nodiscard]] std::string spoken_name(const PlayEntry& e);

struct CallingItemEntries {
    std::vector<PlayEntry> entries;
    std::vector<std::string> left_out;  // keys of the called items that cannot be played
};

// The called items of `calling_key` ("0": the Main Screen).
CallingItemEntries play_entries(const PlayedApplication& application, std::string_view calling_key);

// One called item as it is offered, or nothing when it cannot be played.
std::optional<PlayEntry> play_entry(const PlayedApplication& application,
                                    const HierarchyRecord& node);

}  // namespace vod
