#pragma once
// The called item table and the read-only operations of the hierarchy
// file over an in-memory view: loading the called items of a calling item,
// finding a record by its key, and moving the calling item down and up.
// Each scan is also a visitor, so that a stream can run it over the blocks
// it reads (HierarchyBlockScanner).
//
// On a file damaged outside the designer: a live record with a damaged key
// is never taken as a node (it is counted in `damaged`); of two live records
// with one key (without regard to case) the first in the file is the node
// and the later ones are left out (counted in `duplicates`), as
// find_hierarchy_record and the rewrite find the first as well. Every slot a
// load fills is one of the 35, at the position its last digit stands for.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "context/hierarchy_keys.hpp"
#include "context/hierarchy_record.hpp"
#include "context/hierarchy_view.hpp"

namespace vod {

using CalledItemTable = std::array<HierarchyRecord, max_called_items>;

// An empty slot: key "0", item_ref -2, texts empty, no character, no hotspot.
HierarchyRecord empty_called_item();
// The Main Screen as calling item: key "0", item_ref 0, no name.
HierarchyRecord main_screen_record();
// A slot is used when it holds a node, stored or not: its name is not empty.
inline bool slot_used(const HierarchyRecord& slot) {
    return !slot.name.empty();
}
// A slot is free when it holds no stored node: its key is empty or begins
// with "0". A viewable item pending in add mode sits in a free slot.
inline bool slot_free(const HierarchyRecord& slot) {
    return slot.key.empty() || slot.key[0] == deleted_mark;
}

void clear_called_items(CalledItemTable& table);
inline void backup_called_items(const CalledItemTable& table, CalledItemTable& saved) {
    saved = table;
}
inline void restore_called_items(CalledItemTable& table, const CalledItemTable& saved) {
    table = saved;
}

struct CalledItems {
    CalledItemTable table{};
    int count = 0;               // the called item count: slots filled
    std::size_t duplicates = 0;  // called items left out for a key taken earlier in the file
    std::size_t damaged = 0;     // live records with a damaged key, anywhere in the file
};

// Collects the called items of one calling item record by record.
class CalledItemCollector {
public:
    explicit CalledItemCollector(std::string_view calling_key);
    ScanStep operator()(std::size_t place, HierarchyRecordBytes record);
    const CalledItems& result() const { return items_; }

private:
    std::string calling_key_;
    CalledItems items_;
};

// Every live called item of `calling_key` ("0": the Main Screen) in the slot
// of its position.
CalledItems load_called_items(const HierarchyView& file, std::string_view calling_key);

struct FoundRecord {
    std::size_t place = 0;  // a stream is left at (place + 1) * 340
    HierarchyRecord record;
};

// Finds the first live record with exactly this key, without regard to case.
class RecordFinder {
public:
    explicit RecordFinder(std::string_view key);
    ScanStep operator()(std::size_t place, HierarchyRecordBytes record);
    const std::optional<FoundRecord>& result() const { return found_; }

private:
    std::string key_;
    std::optional<FoundRecord> found_;
};

// None for a key that is not a node key, and when no live record has it.
std::optional<FoundRecord> find_hierarchy_record(const HierarchyView& file, std::string_view key);

// Whether the file holds a live record with a node key (the
// hierarchy-present flag).
bool any_live_node(const HierarchyView& file);

enum class LevelMove {
    descended,
    ascended,
    nothing_to_descend,   // the slot holds no stored node: nothing changes
    at_main_screen,       // ascending from the Main Screen: nothing changes
    calling_item_missing  // ascended, but no live record has the calling item's key
};
struct Level {
    LevelMove move = LevelMove::nothing_to_descend;
    HierarchyRecord calling;  // the calling item record
    CalledItems called;
    std::size_t level = 0;  // depth of the calling item, 0 at the Main Screen
};

// Makes the slot the calling item and loads its called items. A slot with
// an empty name, or one that was never stored (its key starts with "0"),
// has nothing to descend into: the answer then keeps `calling`.
Level descend_to_called_item(const HierarchyView& file, const HierarchyRecord& calling,
                             const HierarchyRecord& slot);
// Makes the calling item's own calling item current. From a one-digit key
// the Main Screen is taken without looking for a record. When the record of
// the shortened key is missing, the calling item is a bare record with that
// key (item_ref 0, no name), so that the level stays the key's length.
Level ascend_to_calling_item(const HierarchyView& file, const HierarchyRecord& calling);

// The key the selected slot gets: the calling item's key followed by the
// digit of position slot + 1.
ChildKey make_called_item_key(const HierarchyRecord& calling, int slot);

}  // namespace vod
