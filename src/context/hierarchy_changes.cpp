/*
 * Turns an edit of the hierarchy into record bytes, a place and count changes, leaving the view it
 * reads untouched. The append and rewrite plans check the slot first, then look its key up in the
 * file, and fill in the write only when both allow it. Only apply_record_write changes a file's
 * bytes. A place is worked out from the file as scanned, so a plan has to be applied before
 * another append moves the end.
 */
#include "context/hierarchy_changes.hpp"

#include <algorithm>

namespace vod {

namespace {

RecordWrite write_of(std::size_t place, const HierarchyRecord& record) {
    RecordWrite w;
    w.place = place;
    w.bytes = record.pack();
    return w;
}

// A slot can have a name and still be of no kind, so both are tested.
bool holds_a_node(const HierarchyRecord& slot) {
    return slot_used(slot) && slot.kind() != NodeKind::none;
}

}  // namespace

AppendPlan plan_append_called_item(const HierarchyView& file, const HierarchyRecord& calling,
                                   const CalledItemTable& table, int slot) {
    AppendPlan plan;
    if (slot < 0 || slot >= max_called_items) {
        plan.status = AppendStatus::no_such_slot;
        return plan;
    }
    plan.slot = table[static_cast<std::size_t>(slot)];
    if (!holds_a_node(plan.slot)) {
        plan.status = AppendStatus::nothing_pending;
        return plan;
    }
    // With calling key "12" and slot 2, the position is 3 and the key "123".
    const ChildKey key = make_called_item_key(calling, slot);
    switch (key.status) {
        case ChildKeyStatus::made:
            break;
        case ChildKeyStatus::calling_item_too_deep:
            plan.status = AppendStatus::calling_item_too_deep;
            return plan;
        case ChildKeyStatus::calling_item_not_a_node:
            plan.status = AppendStatus::calling_item_not_a_node;
            return plan;
        case ChildKeyStatus::no_such_position:
            plan.status = AppendStatus::no_such_slot;
            return plan;
    }
    // The file decides whether the position is free, not the table, which may differ from it.
    if (find_hierarchy_record(file, key.key)) {
        plan.status = AppendStatus::position_taken;
        return plan;
    }
    plan.slot.key = key.key;
    plan.status = AppendStatus::appended;
    // In a file of 700 bytes, two whole records fill 680, so the write goes to place 2 and
    // replaces a tail of 20 bytes.
    plan.write = write_of(file.record_count(), plan.slot);
    plan.replaced_tail_bytes = file.trailing_bytes();
    if (plan.slot.kind() == NodeKind::viewable_item) plan.deltas.add(plan.slot.item_ref, +1);
    return plan;
}

RewritePlan plan_rewrite_called_item(const HierarchyView& file, const HierarchyRecord& slot) {
    RewritePlan plan;
    if (classify_key(slot.key) != KeyKind::node || !holds_a_node(slot)) {
        plan.status = RewriteStatus::not_a_node;
        return plan;
    }
    auto found = find_hierarchy_record(file, slot.key);
    if (!found) {
        plan.status = RewriteStatus::record_missing;
        return plan;
    }
    plan.status = RewriteStatus::rewritten;
    plan.write = write_of(found->place, slot);
    plan.replaced = std::move(found->record);
    // Read from plan.replaced, as found->record has been moved from. A record naming item 7 under
    // a slot naming item 9 gives -1 for 7 and +1 for 9.
    if (plan.replaced.kind() == NodeKind::viewable_item)
        plan.deltas.add(plan.replaced.item_ref, -1);
    if (slot.kind() == NodeKind::viewable_item) plan.deltas.add(slot.item_ref, +1);
    return plan;
}

std::vector<RecordWrite> plan_clear_subitem_hotspots(const HierarchyView& file,
                                                     std::string_view node_key) {
    std::vector<RecordWrite> writes;
    if (classify_key(node_key) != KeyKind::node) return writes;
    file.scan([&](std::size_t place, HierarchyRecordBytes bytes) {
        if (!is_called_item_key(record_key(bytes), node_key)) return ScanStep::go_on;
        HierarchyRecord record = HierarchyRecord::unpack(bytes);
        // Called items without a hotspot give no write, so an empty answer means nothing has to
        // change.
        if (record.has_hotspot()) {
            record.clear_hotspot();
            writes.push_back(write_of(place, record));
        }
        return ScanStep::go_on;
    });
    return writes;
}

WriteOutcome apply_record_write(std::vector<std::uint8_t>& file, const RecordWrite& write) {
    constexpr std::size_t size = HierarchyRecord::size;
    const std::size_t whole = file.size() / size;
    // With two whole records, place 2 appends and place 3 is refused, as it would leave a gap.
    if (write.place > whole) return WriteOutcome::beyond_file;
    // Sized from the whole records, not the file's length: 700 bytes become 1020, and the copy
    // covers the old tail.
    if (write.place == whole) file.resize(whole * size + size);
    std::copy(write.bytes.begin(), write.bytes.end(),
              file.begin() + static_cast<std::ptrdiff_t>(write.place * size));
    return WriteOutcome::written;
}

}  // namespace vod
