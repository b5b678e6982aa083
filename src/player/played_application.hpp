#pragma once
// The application the player shows: its two record files read once, whole
// and read-only, when the player starts. Nothing the player does writes to
// them.

#include <cstdint>
#include <string>
#include <vector>

#include "context/hierarchy_view.hpp"
#include "context/item_record.hpp"
#include "os/whole_file.hpp"

namespace vod {

struct PlayedApplication {
    std::string id;
    std::vector<ItemRecord> items;        // item n at index n - 1 (whole records only)
    std::vector<std::uint8_t> hierarchy;  // the hierarchy file's bytes

    HierarchyView view() const { return HierarchyView(hierarchy); }
};

enum class ApplicationLoad {
    loaded,
    no_hierarchy_file,     // ID.kvh is not there (in any case)
    unreadable_hierarchy,  // it is there but cannot be read
    empty_hierarchy,       // it holds no node
};

struct LoadedApplication {
    ApplicationLoad status = ApplicationLoad::no_hierarchy_file;
    ReadStatus item_file = ReadStatus::missing;  // a missing item file leaves every item out
    PlayedApplication application;
};

// Reads ID.kvv and ID.kvh of the current directory.
LoadedApplication load_played_application(const std::string& id);

// The items of an item file's bytes: every whole record, by its place.
std::vector<ItemRecord> items_of(const std::vector<std::uint8_t>& item_file);

// The live item with this number, or null when there is none.
const ItemRecord* live_item(const PlayedApplication& application, std::int32_t number);

}  // namespace vod
