#pragma once
// The nodes of a hierarchy file by key, for the tools that look at the whole
// tree at once. A node is a live record with a node key whose field holds
// its terminator (a key of 102 characters is no node here); of two live
// records with one key the first in the file is the node, as the designer's
// scans have it, and the later ones are its duplicates.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "context/hierarchy_view.hpp"

namespace vod::toolkit {

enum class KeyState {
    deleted,
    node,       // the first live record with this key
    duplicate,  // a later live record with a key taken before
    damaged,    // empty, or a character outside the digits of positions
    too_long,   // no terminator in the key field's 102 bytes
};

struct IndexedRecord {
    KeyState state = KeyState::deleted;
    std::string key;  // lower case, for node and duplicate records
    std::int32_t item_ref = 0;
};

class NodeIndex {
public:
    explicit NodeIndex(const HierarchyView& file);

    const std::vector<IndexedRecord>& records() const { return records_; }
    // The place of the node with this key (lower case), if any.
    std::optional<std::size_t> node_place(std::string_view key) const;
    // The nodes called by `calling_key` ("0" for the Main Screen), by
    // position: places[p - 1] for position p, none where no node is.
    std::vector<std::optional<std::size_t>> called_nodes(std::string_view calling_key) const;
    // Keys of calling items that have at least one node below them, the
    // Main Screen as "0"; a calling item's own node may be missing.
    std::vector<std::string> calling_keys() const;

private:
    std::vector<IndexedRecord> records_;
    std::unordered_map<std::string, std::size_t> first_;
    std::unordered_map<std::string, std::vector<std::size_t>> children_;  // by calling key
};

// Whether the key field holds no terminator in its 102 bytes.
bool key_too_long(HierarchyRecordBytes record);

}  // namespace vod::toolkit
