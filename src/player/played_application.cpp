/*
 * Turns an application's pair of record files into the copy in memory that the player works from,
 * and looks items up in it by number. Loading reports the item file's status apart from the
 * overall one, which the hierarchy alone decides, so an application without its items still counts
 * as loaded. An item's number is its place in the file counted from one; live_item relies on
 * items_of keeping every whole record, dead ones too.
 */
#include "player/played_application.hpp"

#include <array>
#include <cstring>

#include "context/application_change.hpp"
#include "context/called_items.hpp"

namespace vod {
std::vector<ItemRecord> items_of(const std::vector<std::uint8_t>& item_file) {
    std::vector<ItemRecord> items;
    // The division drops an incomplete record at the end, so the copy below never reads past the
    // bytes.
    const std::size_t count = item_file.size() / ItemRecord::size;
    items.reserve(count);
    for (std::size_t place = 0; place < count; ++place) {
        std::array<std::uint8_t, ItemRecord::size> bytes{};
        std::memcpy(bytes.data(), item_file.data() + place * ItemRecord::size, bytes.size());
        items.push_back(ItemRecord::unpack(bytes));
        // The record's place is its number, whatever its field holds.
        items.back().item_number = static_cast<std::int32_t>(place + 1);
    }
    return items;
}

LoadedApplication load_played_application(const std::string& id) {
    LoadedApplication loaded;
    loaded.application.id = id;
    // The pair is read as one version, through a change a killed run left
    // half made (which only a writer settles): the player writes nothing.
    ApplicationPair pair = read_application_pair("", id);
    WholeFile& item_file = pair.items;
    loaded.item_file = item_file.status;
    if (item_file.status == ReadStatus::read) loaded.application.items = items_of(item_file.bytes);

    WholeFile& hierarchy = pair.hierarchy;
    switch (hierarchy.status) {
        case ReadStatus::read:
            break;
        case ReadStatus::missing:
            loaded.status = ApplicationLoad::no_hierarchy_file;
            return loaded;
        case ReadStatus::not_regular:
        case ReadStatus::cannot_read:
            loaded.status = ApplicationLoad::unreadable_hierarchy;
            return loaded;
    }
    loaded.application.hierarchy = std::move(hierarchy.bytes);
    // view() looks at the application's own bytes, so they must be moved in before this test.
    loaded.status = any_live_node(loaded.application.view()) ? ApplicationLoad::loaded
                                                             : ApplicationLoad::empty_hierarchy;
    return loaded;
}

const ItemRecord* live_item(const PlayedApplication& application, std::int32_t number) {
    // With 3 items, number 3 gives index 2 and number 4 gives null. The sign is tested before the
    // cast, which would make a huge index of a negative number.
    if (number < 1 || static_cast<std::size_t>(number) > application.items.size()) return nullptr;
    const ItemRecord& item = application.items[static_cast<std::size_t>(number) - 1];
    return item.live() ? &item : nullptr;
}

}  // namespace vod
