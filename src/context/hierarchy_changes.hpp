#pragma once
// The writing operations of the hierarchy file as plans over an in-memory
// view: which record bytes go to which place, and the changes of reference
// count the step implies. The caller writes the records (place * 340, or
// after the whole records for an append) and adjusts the item file with the
// deltas in the same step.
//
// No plan writes anything but the record it names: an append never lands
// behind a partial record (it takes the partial record's place, which every
// scan ignores), a rewrite whose key is missing writes nothing, and an
// append to a position a live record already holds is refused, so that the
// editor never makes two live records with one key.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "context/called_items.hpp"
#include "context/reference_counts.hpp"

namespace vod {

struct RecordWrite {
    std::size_t place = 0;
    std::array<std::uint8_t, HierarchyRecord::size> bytes{};
};

enum class [[nodiscard]] AppendStatus{
    appended,
    nothing_pending,          // the slot holds no node (empty name, or no kind of node)
    no_such_slot,             // the slot is outside the 35
    calling_item_too_deep,    // the calling item's key already has 101 digits
    calling_item_not_a_node,  // the calling item is neither the Main Screen nor a node
    position_taken            // a live record already has the new key
};
struct AppendPlan {
    AppendStatus status = AppendStatus::nothing_pending;
    HierarchyRecord slot;  // the slot with its new key, as the table holds it afterwards
    RecordWrite write;     // at the place after the whole records
    std::size_t replaced_tail_bytes = 0;  // a partial record the write takes the place of
    ReferenceDeltas deltas;               // +1 for a viewable item node
};
// append_called_item of the slot at index `slot` of the table, after
// make_called_item_key.
AppendPlan plan_append_called_item(const HierarchyView& file, const HierarchyRecord& calling,
                                   const CalledItemTable& table, int slot);

enum class [[nodiscard]] RewriteStatus{
    rewritten,
    not_a_node,     // the slot's key is no node key, or it holds no kind of node
    record_missing  // no live record has the slot's key: nothing is written
};
struct RewritePlan {
    RewriteStatus status = RewriteStatus::not_a_node;
    RecordWrite write;
    HierarchyRecord replaced;  // the record the write goes over, as it was
    ReferenceDeltas deltas;    // -1 for the item the file's record named, +1 for the slot's
};
// rewrite_called_item: the slot over the first live record with its key.
// The counts follow the record the file holds, so they stay right even when
// the table and the file disagree.
RewritePlan plan_rewrite_called_item(const HierarchyView& file, const HierarchyRecord& slot);

// clear_subitem_hotspots: every live called item of `node_key` that has a
// hotspot, rewritten with a zero rectangle. Nothing for a key that is no
// node key.
std::vector<RecordWrite> plan_clear_subitem_hotspots(const HierarchyView& file,
                                                     std::string_view node_key);

enum class [[nodiscard]] WriteOutcome{written, beyond_file};
// Writes one planned record into a file held in memory: over a whole
// record, or as a new one after the whole records (dropping a partial
// record). A place beyond that is refused.
WriteOutcome apply_record_write(std::vector<std::uint8_t>& file, const RecordWrite& write);

}  // namespace vod
