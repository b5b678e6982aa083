// The repairs work on copies of the raw records and are described at the
// end by comparing each record with what it was, so that the list of
// changes is exactly what differs between the files before and after.
#include "toolkit/check/repair.hpp"

#include <algorithm>

#include "context/hierarchy_removal.hpp"
#include "toolkit/files/node_index.hpp"
#include "toolkit/files/record_fields.hpp"
#include "toolkit/files/text_escape.hpp"

namespace vod::toolkit {
namespace {

namespace il = item_layout;
namespace hl = hierarchy_layout;
using Bytes = std::span<const std::uint8_t>;

// One check serves the whole pass: clearing a hotspot moves no record, so the record numbers in
// the findings hold until the last one is handled. Records are numbered from 1, so record 3 starts
// at 2 * HierarchyRecord::size.
void clear_impossible_hotspots(std::vector<std::uint8_t>& items,
                               std::vector<std::uint8_t>& hierarchy) {
    for (const Finding& f : check_application(items, hierarchy).findings) {
        if (f.kind != FindingKind::hotspot_calling_item && f.kind != FindingKind::hotspot_rectangle)
            continue;
        clear_hotspot(std::span(hierarchy).subspan((f.record - 1) * HierarchyRecord::size,
                                                   HierarchyRecord::size));
    }
}

// One gap at a time, as closing one moves the keys of the gaps after it.
void close_gaps(const std::vector<std::uint8_t>& items, std::vector<std::uint8_t>& hierarchy) {
    // Each turn checks the records afresh, because the gap keys of the last report may no longer
    // be right once a pass has renumbered.
    for (;;) {
        const CheckReport report = check_application(items, hierarchy);
        const auto gap =
            std::find_if(report.findings.begin(), report.findings.end(), [](const Finding& f) {
                return f.kind == FindingKind::called_item_gap && f.mend == Mend::repairable;
            });
        // Gaps with no sound mend do not match above, so they stay as they are and do not keep the
        // loop going.
        if (gap == report.findings.end()) return;
        // The pass is given the missing position as if a node there were being removed, which
        // moves the later siblings and their subordinates down by one. With called items 1, 3 and
        // 4, the gap is at 2, and 3 and 4 become 2 and 3.
        RemovalPass pass(gap->gap_key, RemovalScope::node_and_subordinates);
        const HierarchyView view(hierarchy);
        std::size_t renumbered = 0;
        for (std::size_t place = 0; place < view.record_count(); ++place) {
            const MutableHierarchyRecordBytes record(
                hierarchy.data() + place * HierarchyRecord::size, HierarchyRecord::size);
            // A key with no terminator is damaged to the check: it is
            // reported and left, never renumbered.
            if (key_too_long(HierarchyRecordBytes(record))) continue;
            // The records are rewritten in place and their number does not change, so the view's
            // count holds for the whole pass.
            if (pass.apply(record) == RecordStep::renumbered) ++renumbered;
        }
        // Nothing lies below the missing position, so the pass only
        // renumbers; a pass that did nothing would loop for ever.
        if (renumbered == 0 || pass.tally().marked_deleted != 0) return;
    }
}

// Sets the count of each live item from the nodes as they now stand, whatever it held before.
// naming is indexed by item number, so the item at place 0 takes naming[1]: if three live records
// name it, 3 is written.
void recount(std::vector<std::uint8_t>& items, const std::vector<std::uint8_t>& hierarchy) {
    const std::size_t count = items.size() / ItemRecord::size;
    const std::vector<std::int64_t> naming = nodes_naming_items(hierarchy, count);
    for (std::size_t place = 0; place < count; ++place) {
        const std::span<std::uint8_t> record(items.data() + place * ItemRecord::size,
                                             ItemRecord::size);
        // A deleted item keeps its stored count. The flag is read from the raw bytes, so the
        // record is never unpacked and packed again, and its other bytes cannot change.
        if ((record[il::flags.offset] & ItemRecord::deleted_flag) != 0) continue;
        // The tally has 64 bits and the field 32: a larger count is held at INT32_MAX, where a
        // plain cast would give a wrong number.
        const std::int64_t want = std::min<std::int64_t>(naming[place + 1], INT32_MAX);
        write_int32(record, il::reference_count, static_cast<std::int32_t>(want));
    }
}

// Quotes the field up to its first zero byte, or the whole field when it has none, so reading
// never runs on into the next field.
std::string text_of(Bytes record, const RecordField& f) {
    const Bytes field = field_bytes(record, f);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return quote_text(field.first(static_cast<std::size_t>(end - field.begin())));
}

std::string rectangle(Bytes record) {
    const Rectangle r = read_hotspot(record);
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// Compares bytes from up to but not including to, at the same offsets in both records. Both must
// be at least to bytes long.
bool differs(Bytes a, Bytes b, std::size_t from, std::size_t to) {
    return !std::equal(a.begin() + static_cast<std::ptrdiff_t>(from),
                       a.begin() + static_cast<std::ptrdiff_t>(to),
                       b.begin() + static_cast<std::ptrdiff_t>(from));
}

// Pairs the records by place, which works because the repair neither inserts, removes nor reorders
// whole records and cuts only at the end. The old data is therefore never shorter than the result.
void describe(const std::vector<std::uint8_t>& old_items, const std::vector<std::uint8_t>& old_h,
              RepairResult& result) {
    const std::size_t item_count = result.items.size() / ItemRecord::size;
    for (std::size_t place = 0; place < item_count; ++place) {
        const Bytes before(old_items.data() + place * ItemRecord::size, ItemRecord::size);
        const Bytes after(result.items.data() + place * ItemRecord::size, ItemRecord::size);
        if (differs(before, after, il::reference_count.offset, il::reference_count.end()))
            result.changes.push_back(
                Change{FileRole::items, place + 1, "reference_count",
                       std::to_string(read_int32(before, il::reference_count)) + " recounted to " +
                           std::to_string(read_int32(after, il::reference_count))});
    }
    // The cut tail is reported at the place after the last whole record. An item file of 500 bytes
    // keeps 2 records of 228, so this says record 3, with 44 bytes cut off.
    if (old_items.size() != result.items.size())
        result.changes.push_back(Change{FileRole::items, item_count + 1, "",
                                        "trailing partial record of " +
                                            std::to_string(old_items.size() - result.items.size()) +
                                            " bytes cut off"});
    const std::size_t node_count = result.hierarchy.size() / HierarchyRecord::size;
    for (std::size_t place = 0; place < node_count; ++place) {
        const Bytes before(old_h.data() + place * HierarchyRecord::size, HierarchyRecord::size);
        const Bytes after(result.hierarchy.data() + place * HierarchyRecord::size,
                          HierarchyRecord::size);
        // The key comes before the hotspot, so a record with both changed gives two entries in
        // that order.
        if (differs(before, after, hl::key.offset, hl::key.end()))
            result.changes.push_back(Change{FileRole::hierarchy, place + 1, "key",
                                            text_of(before, hl::key) + " renumbered to " +
                                                text_of(after, hl::key) + " to close a gap"});
        // One comparison spans the hotspot from its left field to the end of its bottom field, so
        // a cleared hotspot gives one change, not one for each side. The old rectangle is shown,
        // as the new one holds nothing to tell.
        if (differs(before, after, hl::hotspot_left.offset, hl::hotspot_bottom.end()))
            result.changes.push_back(
                Change{FileRole::hierarchy, place + 1, "hotspot", rectangle(before) + " cleared"});
    }
    if (old_h.size() != result.hierarchy.size())
        result.changes.push_back(Change{FileRole::hierarchy, node_count + 1, "",
                                        "trailing partial record of " +
                                            std::to_string(old_h.size() - result.hierarchy.size()) +
                                            " bytes cut off"});
}

}  // namespace

// Works on copies and leaves the input untouched. The partial records go first, so that the later
// steps meet whole records only; the counts come after the nodes have settled, and the description
// last.
RepairResult repair_application(std::span<const std::uint8_t> items,
                                std::span<const std::uint8_t> hierarchy) {
    RepairResult result;
    result.items.assign(items.begin(),
                        items.begin() + static_cast<std::ptrdiff_t>(
                                            items.size() - items.size() % ItemRecord::size));
    result.hierarchy.assign(
        hierarchy.begin(),
        hierarchy.begin() + static_cast<std::ptrdiff_t>(hierarchy.size() -
                                                        hierarchy.size() % HierarchyRecord::size));
    // Closing a gap moves nodes under other calling items, where a hotspot
    // can become one that cannot exist: the two mends take turns until
    // neither changes a byte, so that a second run has nothing left to do.
    for (int round = 0; round < 64; ++round) {
        // Kept to tell whether this round changed a byte. A hotspot that close_gaps makes
        // impossible is cleared at the start of the next round, so a round that changed something
        // must be followed by another, up to the limit of 64.
        const std::vector<std::uint8_t> before = result.hierarchy;
        clear_impossible_hotspots(result.items, result.hierarchy);
        close_gaps(result.items, result.hierarchy);
        if (result.hierarchy == before) break;
    }
    // Once is enough: neither mend above acts on a reference_count finding, so the counts play no
    // part in the rounds.
    recount(result.items, result.hierarchy);
    // The old data is passed whole, partial records included, since describe finds the length of
    // the cut by comparing sizes.
    describe(std::vector<std::uint8_t>(items.begin(), items.end()),
             std::vector<std::uint8_t>(hierarchy.begin(), hierarchy.end()), result);
    return result;
}

// A change to the record as a whole has an empty field, and its line goes straight from the record
// number to the message.
std::string change_line(const Change& change, const std::string& items_path,
                        const std::string& hierarchy_path) {
    std::string line = change.file == FileRole::items ? items_path : hierarchy_path;
    line += ": record " + std::to_string(change.record);
    if (!change.field.empty()) line += ", " + change.field;
    line += ": " + change.message;
    return line;
}

}  // namespace vod::toolkit
