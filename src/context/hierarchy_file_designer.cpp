// The hierarchy file's operations on the designer's stream, calling item
// record and called item table: each runs the stream operation and shows
// its fault in one place, and the writes of viewable item nodes carry their
// reference counts into the item file in the same step.

#include <algorithm>

#include "context/hierarchy_file.hpp"
#include "context/item_file.hpp"
#include "context/shown_fault.hpp"

namespace vod {
namespace {

template <typename T>
FileResult<T> shown(Designer& d, const BlockPtr& buffer, FileResult<T> result) {
    if (!result) show_hierarchy_file_fault(d.screen, caller(buffer), result.error());
    return result;
}

HierarchyFile file_of(Designer& d) {
    return HierarchyFile(d.hierarchy_stream);
}

// The node is in the file whatever the sync answers; a failure shows its
// write error.
void sync_hierarchy_file(Designer& d, const BlockPtr& buffer) {
    fault_already_shown(shown(d, buffer, d.hierarchy_stream.sync_data()));
}

bool slot_in_table(int slot) {
    return slot >= 0 && slot < max_called_items;
}

// The deltas of one side: the raises (> 0) or the lowers (< 0).
ReferenceDeltas side_of(const ReferenceDeltas& deltas, DeltaSide side) {
    ReferenceDeltas part;
    for (const ReferenceDelta& d : deltas.entries())
        if ((side == DeltaSide::raises) == (d.delta > 0)) part.add(d.item_number, d.delta);
    return part;
}

ReferenceDeltas negated(const ReferenceDeltas& deltas) {
    ReferenceDeltas back;
    for (const ReferenceDelta& d : deltas.entries()) back.add(d.item_number, -d.delta);
    return back;
}

}  // namespace

FileResult<void> reopen_hierarchy_file(Designer& designer, HierarchyFileMode mode) {
    const char* how = mode == HierarchyFileMode::append ? "a+b" : "r+b";
    const FileResult<void> status =
        designer.hierarchy_stream.open(designer.hierarchy_file_name, how);
    if (!status) reopen_failure_dialog(designer.screen, ReopenKind::hierarchy);
    return status;
}

FileResult<void> read_hierarchy_record(Designer& designer, HierarchyRecord& record,
                                       const BlockPtr& buffer) {
    if (!designer.hierarchy_stream.is_open()) return Failure{FileError::not_open};
    return shown(designer, buffer, file_of(designer).read_next(record));
}

FileResult<bool> any_live_node(Designer& designer, const BlockPtr& buffer) {
    if (!designer.hierarchy_stream.is_open()) return Failure{FileError::not_open};
    FileResult<bool> any = file_of(designer).any_live_node(designer.calling_item_record);
    if (!any) show_hierarchy_file_fault(designer.screen, caller(buffer), any.error());
    return any;
}

void clear_called_items(Designer& designer) {
    clear_called_items(designer.called_item_table);
}

int load_called_items(Designer& designer, const BlockPtr& buffer) {
    CalledItems called;
    clear_called_items(called.table);
    if (designer.hierarchy_stream.is_open()) {
        auto loaded = file_of(designer).load_called_items(designer.calling_item_record.key);
        if (loaded) {
            called = std::move(loaded).value();
        } else {
            // After a fault (its dialog shown) the table holds the slots read
            // before it; a slot that looks free is checked against the file
            // again when it is stored.
            CutShort<CalledItems> cut = loaded.release_error();
            show_hierarchy_file_fault(designer.screen, caller(buffer), cut.error);
            called = std::move(cut.before);
        }
    }
    designer.called_item_table = called.table;
    return called.count;
}

bool find_hierarchy_record(Designer& designer, std::string_view key, const BlockPtr& buffer) {
    if (!designer.hierarchy_stream.is_open()) return false;
    auto result = file_of(designer).find_hierarchy_record(key);
    std::optional<FoundRecord> found;
    if (result) {
        found = std::move(result).value();
    } else {
        // A fault of the scan (its dialog shown) finds nothing, as a missing
        // record does; a record found before the seek behind it failed is
        // still the one taken.
        CutShort<std::optional<FoundRecord>> cut = result.release_error();
        show_hierarchy_file_fault(designer.screen, caller(buffer), cut.error);
        found = std::move(cut.before);
    }
    if (!found) return false;
    designer.calling_item_record = std::move(found->record);
    return true;
}

LevelMove descend_to_called_item(Designer& designer, const BlockPtr& buffer) {
    if (!slot_in_table(designer.selected_slot)) return LevelMove::nothing_to_descend;
    const HierarchyRecord& slot =
        designer.called_item_table[static_cast<std::size_t>(designer.selected_slot)];
    // A slot never stored has no called items to show.
    if (!slot_used(slot) || classify_key(slot.key) != KeyKind::node)
        return LevelMove::nothing_to_descend;
    HierarchyRecord calling = slot;
    calling.key = lower_key(slot.key);
    designer.calling_item_record = std::move(calling);
    designer.hierarchy.level = static_cast<int>(key_level(designer.calling_item_record.key));
    designer.hierarchy.called_item_count = load_called_items(designer, buffer);
    return LevelMove::descended;
}

LevelMove ascend_to_calling_item(Designer& designer, const BlockPtr& buffer) {
    const std::string key = designer.calling_item_record.key;
    if (is_main_screen(key)) return LevelMove::at_main_screen;
    LevelMove move = LevelMove::ascended;
    if (key.size() == 1) {
        designer.calling_item_record = main_screen_record();
    } else {
        const std::string up = parent_key(key);
        if (!find_hierarchy_record(designer, up, buffer)) {
            // Its record is gone (changed by another tool): the level is
            // still the key's, named by the key alone.
            move = LevelMove::calling_item_missing;
            designer.calling_item_record = main_screen_record();
            designer.calling_item_record.key = up;
        }
    }
    designer.hierarchy.level = static_cast<int>(key_level(designer.calling_item_record.key));
    designer.hierarchy.called_item_count = load_called_items(designer, buffer);
    return move;
}

void set_main_screen(Designer& designer, const BlockPtr& buffer) {
    designer.calling_item_record = main_screen_record();
    designer.hierarchy.level = 0;
    designer.hierarchy.called_item_count = load_called_items(designer, buffer);
}

ChildKeyStatus make_called_item_key(Designer& designer) {
    if (!slot_in_table(designer.selected_slot)) return ChildKeyStatus::no_such_position;
    const ChildKey key = make_called_item_key(designer.calling_item_record, designer.selected_slot);
    if (key.status == ChildKeyStatus::made)
        designer.called_item_table[static_cast<std::size_t>(designer.selected_slot)].key = key.key;
    return key.status;
}

ReferenceDeltas apply_reference_deltas(Designer& designer, const ReferenceDeltas& deltas,
                                       DeltaSide side, const BlockPtr& buffer,
                                       FileResult<void>* trouble) {
    ReferenceDeltas applied;
    auto note = [&](FileResult<void> status) {
        if (trouble != nullptr && trouble->has_value()) *trouble = status;
    };
    if (!designer.item_stream.is_open()) return applied;
    ItemFile items(designer.item_stream);
    for (const ReferenceDelta& d : side_of(deltas, side).entries()) {
        ItemRecord item;
        item.item_number = 0;
        FileResult<void> status = items.read_item(d.item_number, item);
        if (!status) {
            show_item_file_fault(designer.screen, caller(buffer), status.error());
            note(status);
            continue;
        }
        // No record, or a deleted one: the node names an item that is gone
        // and there is no count to keep.
        if (d.item_number < 1 || item.item_number != d.item_number || !item.live()) continue;
        const ReferenceCountChange change = adjusted_reference_count(item.reference_count, d.delta);
        if (change.count == item.reference_count) continue;
        const std::int32_t before = item.reference_count;
        item.reference_count = change.count;
        status = items.rewrite_item(item);
        if (status.has_value())
            applied.add(d.item_number, change.count - before);
        else {
            show_item_file_fault(designer.screen, caller(buffer), status.error());
            note(status);
        }
    }
    sync_item_file(designer, buffer);
    return applied;
}

namespace {

// Raises the counts a node about to be written needs. When one of them
// cannot be raised (the item file fails, its dialog shown), the raises
// that went through are taken back and the node must not be written:
// stored, it would leave its item's count too low, and the item could be
// deleted while it is still called.
FileResult<ReferenceDeltas> raise_counts_first(Designer& designer, const ReferenceDeltas& deltas,
                                               const BlockPtr& buffer) {
    FileResult<void> trouble;
    const ReferenceDeltas raised =
        apply_reference_deltas(designer, deltas, DeltaSide::raises, buffer, &trouble);
    if (trouble) return raised;
    apply_reference_deltas(designer, negated(raised), DeltaSide::lowers, buffer);
    return Failure{trouble.release_error()};
}

template <typename Plan>
Failure<NodeNotWritten<Plan>> node_fault(NodeFile file, FileError error) {
    return Failure{NodeNotWritten<Plan>{NodeFault{file, error}}};
}

}  // namespace

NodeWrite<AppendStatus> append_called_item(Designer& designer, const BlockPtr& buffer) {
    if (!slot_in_table(designer.selected_slot) || !designer.hierarchy_stream.is_open())
        return Failure{NodeNotWritten<AppendStatus>{AppendStatus::no_such_slot}};
    HierarchyFile file = file_of(designer);
    FileResult<AppendPlan> planned =
        shown(designer, buffer,
              file.plan_append(designer.calling_item_record, designer.called_item_table,
                               designer.selected_slot));
    if (!planned) return node_fault<AppendStatus>(NodeFile::hierarchy, planned.release_error());
    const AppendPlan& plan = planned.value();
    if (plan.status != AppendStatus::appended)
        return Failure{NodeNotWritten<AppendStatus>{plan.status}};
    FileResult<ReferenceDeltas> raised = raise_counts_first(designer, plan.deltas, buffer);
    if (!raised) return node_fault<AppendStatus>(NodeFile::items, raised.release_error());
    FileResult<void> written = shown(designer, buffer, file.write_appended(plan.write));
    if (!written) {
        // The record is not in the file: neither is the count it raised.
        apply_reference_deltas(designer, negated(*raised), DeltaSide::lowers, buffer);
        return node_fault<AppendStatus>(NodeFile::hierarchy, written.release_error());
    }
    sync_hierarchy_file(designer, buffer);
    designer.called_item_table[static_cast<std::size_t>(designer.selected_slot)] = plan.slot;
    return std::move(raised).value();
}

NodeWrite<RewriteStatus> rewrite_called_item(Designer& designer, const BlockPtr& buffer) {
    if (!slot_in_table(designer.selected_slot) || !designer.hierarchy_stream.is_open())
        return Failure{NodeNotWritten<RewriteStatus>{RewriteStatus::not_a_node}};
    HierarchyFile file = file_of(designer);
    const HierarchyRecord& slot =
        designer.called_item_table[static_cast<std::size_t>(designer.selected_slot)];
    FileResult<RewritePlan> planned = shown(designer, buffer, file.plan_rewrite(slot));
    if (!planned) return node_fault<RewriteStatus>(NodeFile::hierarchy, planned.release_error());
    const RewritePlan& plan = planned.value();
    if (plan.status != RewriteStatus::rewritten)
        return Failure{NodeNotWritten<RewriteStatus>{plan.status}};
    FileResult<ReferenceDeltas> raised = raise_counts_first(designer, plan.deltas, buffer);
    if (!raised) return node_fault<RewriteStatus>(NodeFile::items, raised.release_error());
    FileResult<void> written = shown(designer, buffer, file.write_in_place(plan.write));
    if (!written) {
        apply_reference_deltas(designer, negated(*raised), DeltaSide::lowers, buffer);
        return node_fault<RewriteStatus>(NodeFile::hierarchy, written.release_error());
    }
    sync_hierarchy_file(designer, buffer);
    const ReferenceDeltas lowered =
        apply_reference_deltas(designer, plan.deltas, DeltaSide::lowers, buffer);
    ReferenceDeltas changed;
    for (const ReferenceDelta& d : raised->entries()) changed.add(d.item_number, d.delta);
    for (const ReferenceDelta& d : lowered.entries()) changed.add(d.item_number, d.delta);
    return changed;
}

std::size_t clear_subitem_hotspots(Designer& designer, const BlockPtr& buffer) {
    if (!slot_in_table(designer.selected_slot) || !designer.hierarchy_stream.is_open()) return 0;
    const HierarchyRecord& slot =
        designer.called_item_table[static_cast<std::size_t>(designer.selected_slot)];
    HierarchyFile file = file_of(designer);
    const FileResult<std::vector<RecordWrite>> writes =
        shown(designer, buffer, file.plan_clear_subitem_hotspots(slot.key));
    if (!writes) return 0;
    std::size_t cleared = 0;
    for (const RecordWrite& write : writes.value())
        if (shown(designer, buffer, file.write_in_place(write)).has_value()) ++cleared;
    sync_hierarchy_file(designer, buffer);
    return cleared;
}

}  // namespace vod
