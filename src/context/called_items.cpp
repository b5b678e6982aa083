/*
 * Reads the called items of one calling item from the hierarchy file and moves between levels. A
 * load is one scan: the collector picks the records called from the given key and places each by
 * its key's position, so file order matters only between duplicates. Descending and ascending
 * build a new Level and, after choosing its calling record, fill its table with the same load.
 */
#include "context/called_items.hpp"

namespace vod {

// The main screen's key marks a free slot: the collector tests that key, not item_ref, before it
// fills one.
HierarchyRecord empty_called_item() {
    HierarchyRecord slot;
    slot.key = std::string(main_screen_key);
    slot.item_ref = HierarchyRecord::empty_slot_ref;
    return slot;
}

HierarchyRecord main_screen_record() {
    HierarchyRecord calling;
    calling.key = std::string(main_screen_key);
    calling.item_ref = HierarchyRecord::menu_ref;
    return calling;
}

void clear_called_items(CalledItemTable& table) {
    table.fill(empty_called_item());
}

CalledItemCollector::CalledItemCollector(std::string_view calling_key)
    : calling_key_(is_main_screen(calling_key) ? std::string(main_screen_key)
                                               : lower_key(calling_key)) {
    clear_called_items(items_.table);
}

ScanStep CalledItemCollector::operator()(std::size_t, HierarchyRecordBytes record) {
    const std::string_view key = record_key(record);
    const KeyKind kind = classify_key(key);
    if (kind == KeyKind::damaged) ++items_.damaged;
    if (kind != KeyKind::node || !is_called_item_key(key, calling_key_)) return ScanStep::go_on;
    // A node key ends in the digit of a position 1 to 35: always one of the slots.
    const std::size_t slot = static_cast<std::size_t>(*key_position(key)) - 1;
    HierarchyRecord& into = items_.table[slot];
    // The first record for a position wins. A later one is only counted as a duplicate, so count
    // stays the number of filled slots.
    if (!is_main_screen(into.key)) {
        ++items_.duplicates;
        return ScanStep::go_on;
    }
    into = HierarchyRecord::unpack(record);
    ++items_.count;
    return ScanStep::go_on;
}

CalledItems load_called_items(const HierarchyView& file, std::string_view calling_key) {
    CalledItemCollector collect(calling_key);
    file.scan(collect);
    return collect.result();
}

RecordFinder::RecordFinder(std::string_view key) : key_(lower_key(key)) {}

ScanStep RecordFinder::operator()(std::size_t place, HierarchyRecordBytes record) {
    // A key that is no node key can match nothing, so the scan ends at its first record with an
    // empty result.
    if (classify_key(key_) != KeyKind::node) return ScanStep::stop;
    if (!same_key(record_key(record), key_)) return ScanStep::go_on;
    found_ = FoundRecord{place, HierarchyRecord::unpack(record)};
    return ScanStep::stop;
}

std::optional<FoundRecord> find_hierarchy_record(const HierarchyView& file, std::string_view key) {
    RecordFinder find(key);
    file.scan(find);
    return find.result();
}

bool any_live_node(const HierarchyView& file) {
    return file.scan([](std::size_t, HierarchyRecordBytes record) {
        return is_node_record(record) ? ScanStep::stop : ScanStep::go_on;
    }) == ScanStep::stop;
}

Level descend_to_called_item(const HierarchyView& file, const HierarchyRecord& calling,
                             const HierarchyRecord& slot) {
    // Nothing is loaded here, so called keeps its initial state and move must be checked before
    // the table is used.
    if (!slot_used(slot) || classify_key(slot.key) != KeyKind::node) {
        Level stay;
        stay.move = LevelMove::nothing_to_descend;
        stay.calling = calling;
        stay.level = key_level(calling.key);
        return stay;
    }
    Level down;
    down.move = LevelMove::descended;
    down.calling = slot;
    down.calling.key = lower_key(slot.key);
    down.called = load_called_items(file, down.calling.key);
    down.level = key_level(down.calling.key);
    return down;
}

Level ascend_to_calling_item(const HierarchyView& file, const HierarchyRecord& calling) {
    Level up;
    if (is_main_screen(calling.key)) {
        up.move = LevelMove::at_main_screen;
        up.calling = main_screen_record();
    } else if (calling.key.size() == 1) {
        // The main screen's record is made in code, not looked up in the file.
        up.move = LevelMove::ascended;
        up.calling = main_screen_record();
    } else {
        const std::string key = parent_key(calling.key);
        if (auto found = find_hierarchy_record(file, key)) {
            up.move = LevelMove::ascended;
            up.calling = std::move(found->record);
        } else {
            // The parent's record is missing but its key is kept, so its called items still load
            // below and another ascent can start from it.
            up.move = LevelMove::calling_item_missing;
            up.calling = main_screen_record();
            up.calling.key = key;
        }
    }
    up.called = load_called_items(file, up.calling.key);
    up.level = key_level(up.calling.key);
    return up;
}

// Slots count from 0 and positions from 1: slot 0 gives position 1, slot 34 gives 35, the reverse
// of the collector's subtraction.
ChildKey make_called_item_key(const HierarchyRecord& calling, int slot) {
    return child_key(calling.key, slot + 1);
}

}  // namespace vod
