/*
 * Each record of the hierarchy file is sorted into a KeyState once, in the constructor, and the
 * lookups are then answered from two maps built in that pass. first_ leads from a lower-case key
 * to the place of its first live record, and children_ gathers the places of those same records
 * under their parent key. Duplicate, damaged, too long and deleted records enter neither map. The
 * lookups do not fold case, so callers must pass keys in lower case.
 */
#include "toolkit/files/node_index.hpp"

#include <algorithm>
#include <cstring>

namespace vod::toolkit {

bool key_too_long(HierarchyRecordBytes record) {
    return std::memchr(record.data() + hierarchy_layout::key.offset, 0,
                       hierarchy_layout::key.width) == nullptr;
}

NodeIndex::NodeIndex(const HierarchyView& file) {
    records_.resize(file.record_count());
    for (std::size_t place = 0; place < file.record_count(); ++place) {
        const HierarchyRecordBytes bytes = file.record(place);
        IndexedRecord& r = records_[place];
        r.item_ref = record_item_ref(bytes);
        const std::string_view raw = record_key(bytes);
        const KeyKind kind = classify_key(raw);
        if (kind == KeyKind::deleted) {
            r.state = KeyState::deleted;
        } else if (key_too_long(bytes)) {
            // Tested before damage, so a field without a terminator counts as too_long even when
            // its characters are bad as well.
            r.state = KeyState::too_long;
        } else if (kind == KeyKind::damaged) {
            r.state = KeyState::damaged;
        } else {
            r.key = lower_key(raw);
            // emplace leaves an existing entry alone: with one key at places 4 and 9, place 4
            // stays the node and 9 becomes the duplicate.
            const auto [at, fresh] = first_.emplace(r.key, place);
            r.state = fresh ? KeyState::node : KeyState::duplicate;
            if (fresh) children_[parent_key(r.key)].push_back(place);
        }
    }
}

std::optional<std::size_t> NodeIndex::node_place(std::string_view key) const {
    const auto at = first_.find(std::string(key));
    if (at == first_.end()) return std::nullopt;
    return at->second;
}

std::vector<std::optional<std::size_t>> NodeIndex::called_nodes(
    std::string_view calling_key) const {
    std::vector<std::optional<std::size_t>> by_position;
    // Whatever is_main_screen accepts is looked up under the single key main_screen_key.
    const auto at =
        children_.find(std::string(is_main_screen(calling_key) ? main_screen_key : calling_key));
    if (at == children_.end()) return by_position;
    for (const std::size_t place : at->second) {
        // Positions count from 1. Nodes at positions 1 and 3 give a vector of three with the
        // middle entry empty, in whichever order they come.
        const auto position = static_cast<std::size_t>(*key_position(records_[place].key));
        if (by_position.size() < position) by_position.resize(position);
        by_position[position - 1] = place;
    }
    return by_position;
}

std::vector<std::string> NodeIndex::calling_keys() const {
    std::vector<std::string> keys;
    keys.reserve(children_.size());
    for (const auto& [key, places] : children_) keys.push_back(key);
    // The map's order is unspecified; the swapped arguments turn sorts_after into an ascending
    // order.
    std::sort(keys.begin(), keys.end(),
              [](const std::string& a, const std::string& b) { return sorts_after(b, a); });
    return keys;
}

}  // namespace vod::toolkit
