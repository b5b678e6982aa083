// The removal pass: see the header for what happens to each record. The
// node's own record is looked for first, so that a key the file does not
// hold (a stale table, a file changed outside) renumbers nothing.
#include "context/hierarchy_removal.hpp"

#include "context/called_items.hpp"

namespace vod {

namespace {

RemovalResult run_pass(std::span<std::uint8_t> file, std::string_view key, RemovalScope scope) {
    RemovalResult result;
    if (classify_key(key) != KeyKind::node) return result;
    const HierarchyView view(file);
    if (!find_hierarchy_record(view, key)) {
        result.status = RemovalStatus::node_missing;
        return result;
    }
    RemovalPass pass(key, scope);
    for (std::size_t place = 0; place < view.record_count(); ++place) {
        const MutableHierarchyRecordBytes record(file.data() + place * HierarchyRecord::size,
                                                 HierarchyRecord::size);
        if (pass.apply(record) != RecordStep::left_alone) result.changed.push_back(place);
    }
    result.status = RemovalStatus::removed;
    result.tally = pass.tally();
    return result;
}

}  // namespace

RemovalPass::RemovalPass(std::string_view key, RemovalScope scope)
    : key_(lower_key(key)), scope_(scope), active_(classify_key(key) == KeyKind::node) {}

RecordStep RemovalPass::apply(MutableHierarchyRecordBytes bytes) {
    const HierarchyRecordBytes record(bytes);
    const std::string_view raw = record_key(record);
    if (!active_ || classify_key(raw) != KeyKind::node) return RecordStep::left_alone;
    const std::string key = lower_key(raw);
    const std::size_t l = key_.size();

    if (key.starts_with(key_)) {
        if (scope_ == RemovalScope::subordinates_only && key.size() == l)
            return RecordStep::left_alone;
        const std::int32_t item = record_item_ref(record);
        if (item >= 1) tally_.deltas.add(item, -1);
        write_record_key(bytes, deleted_key(key));
        ++tally_.marked_deleted;
        return RecordStep::marked_deleted;
    }
    if (scope_ == RemovalScope::node_and_subordinates && sorts_after(key, key_) &&
        key.compare(0, l - 1, key_, 0, l - 1) == 0) {
        // Sharing K's first L - 1 digits and not starting with K, the key
        // has a digit above K's at index L - 1, so it can always go down.
        const LoweredKey lowered = lower_digit(key, l - 1);
        if (lowered.status != DigitLowering::lowered) return RecordStep::left_alone;
        write_record_key(bytes, lowered.key);
        ++tally_.renumbered;
        return RecordStep::renumbered;
    }
    return RecordStep::left_alone;
}

RemovalResult remove_node(std::span<std::uint8_t> file, std::string_view key) {
    return run_pass(file, key, RemovalScope::node_and_subordinates);
}

RemovalResult remove_subordinates(std::span<std::uint8_t> file, std::string_view key) {
    return run_pass(file, key, RemovalScope::subordinates_only);
}

}  // namespace vod
