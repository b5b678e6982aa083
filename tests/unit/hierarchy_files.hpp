#pragma once
// Hierarchy files as tests build them: records written in the given order
// with their keys exactly as given (capital letters kept, as another tool
// may have written them), each node named after the key it was written with
// so that it can be followed through a renumbering.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "context/hierarchy_record.hpp"
#include "context/hierarchy_view.hpp"

namespace vod::testing_support {

using HierarchyBytes = std::vector<std::uint8_t>;

struct Node {
    std::string key;  // as stored
    std::int32_t item_ref = HierarchyRecord::menu_ref;
    bool hotspot = false;
};

inline HierarchyRecord record_of(const Node& n) {
    HierarchyRecord r;
    r.key = n.key;
    r.item_ref = n.item_ref;
    r.name = n.item_ref >= 1 ? "VIEWABLE ITEM " + n.key : "node " + n.key;
    r.icon_path = n.item_ref >= 1 ? "" : "ICON.PCX";
    r.actuation_char = n.item_ref >= 1 ? 0 : 'k';
    r.pad = 0x5A;
    if (n.hotspot) {
        r.hotspot_left = 10;
        r.hotspot_top = -2;
        r.hotspot_right = 300;
        r.hotspot_bottom = 199;
    }
    r.command = n.item_ref == HierarchyRecord::external_program_ref ? "RUN.EXE" : "";
    return r;
}

// The record's bytes with the key field holding `key` as given.
inline std::array<std::uint8_t, HierarchyRecord::size> raw_record(const HierarchyRecord& r,
                                                                  const std::string& key) {
    auto bytes = r.pack();
    const auto field = hierarchy_layout::key;
    std::fill(bytes.begin(), bytes.begin() + static_cast<long>(field.width), 0);
    std::copy_n(key.begin(), std::min(key.size(), field.width), bytes.begin());
    return bytes;
}

inline void append_raw(HierarchyBytes& file, const Node& n) {
    const auto bytes = raw_record(record_of(n), n.key);
    file.insert(file.end(), bytes.begin(), bytes.end());
}

// A file of these nodes, then the first `partial_tail` bytes of one more.
inline HierarchyBytes hierarchy_file(std::initializer_list<Node> nodes,
                                     std::size_t partial_tail = 0) {
    HierarchyBytes file;
    for (const Node& n : nodes) append_raw(file, n);
    const auto tail = record_of({"9", 1, false}).pack();
    file.insert(file.end(), tail.begin(), tail.begin() + static_cast<long>(partial_tail));
    return file;
}

// The keys of the whole records, as stored.
inline std::vector<std::string> stored_keys(const HierarchyBytes& file) {
    const HierarchyView view(file);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < view.record_count(); ++i)
        keys.emplace_back(record_key(view.record(i)));
    return keys;
}

}  // namespace vod::testing_support
