// The hierarchy file's operations over a stream: scans in large blocks that
// run the in-memory operations record by record, and writes that keep the
// file whole records.

#include "context/hierarchy_file.hpp"

#include <algorithm>
#include <vector>

namespace vod {
namespace {

constexpr std::int64_t record_bytes = static_cast<std::int64_t>(HierarchyRecord::size);

std::int64_t offset_of(std::size_t place) {
    return static_cast<std::int64_t>(place) * record_bytes;
}

}  // namespace

FileResult<void> HierarchyFile::read_next(HierarchyRecord& record) {
    std::array<std::uint8_t, HierarchyRecord::size> bytes{};
    const FileResult<void> status = stream_.read(bytes);
    if (status.has_value()) record = HierarchyRecord::unpack(bytes);
    return status;
}

FileResult<bool> HierarchyFile::any_live_node(HierarchyRecord& record) {
    FileResult<void> status = stream_.seek(0, SeekFrom::start);
    while (status.has_value()) {
        status = read_next(record);
        if (status.has_value() && record.live()) return true;
    }
    if (status == Failure{FileError::end_of_file}) return false;
    return Failure{status.release_error()};
}

FileResult<void> HierarchyBlockReader::start() {
    whole_ = static_cast<std::size_t>(VOD_TRY(stream_.length()) / record_bytes);
    block_.resize(std::min(hierarchy_block_size, whole_ * HierarchyRecord::size));
    return stream_.seek(0, SeekFrom::start);
}

FileResult<void> HierarchyBlockReader::next(std::span<const std::uint8_t>& block) {
    block = {};
    const std::size_t left = shortened_ ? 0 : whole_ * HierarchyRecord::size - done_;
    if (left == 0) return {};
    const std::span<std::uint8_t> part(block_.data(), std::min(left, block_.size()));
    FileResult<void> status = stream_.read(part);
    if (status == Failure{FileError::end_of_file}) {
        // Another program shortened the file during the scan: the records
        // before its new end came all the same, and the scan ends there. The
        // stream stands behind the last byte that came.
        const std::int64_t at = VOD_TRY(stream_.position());
        const std::size_t got =
            std::min(part.size(), static_cast<std::size_t>(std::max<std::int64_t>(
                                      at - static_cast<std::int64_t>(done_), 0)));
        shortened_ = true;
        done_ += got;
        block = part.first(got);
        return {};
    }
    if (!status) return Failure{status.release_error()};
    done_ += part.size();
    block = part;
    return {};
}

std::size_t HierarchyBlockReader::records() const {
    return shortened_ ? done_ / HierarchyRecord::size : whole_;
}

ErrorOr<CalledItems, CutShort<CalledItems>> HierarchyFile::load_called_items(
    std::string_view calling_key) {
    CalledItemCollector collect(calling_key);
    const FileResult<std::size_t> scanned = scan(
        [&](std::size_t place, HierarchyRecordBytes record) { return collect(place, record); });
    if (!scanned) return Failure{CutShort<CalledItems>{scanned.error(), collect.result()}};
    return collect.result();
}

ErrorOr<std::optional<FoundRecord>, CutShort<std::optional<FoundRecord>>>
HierarchyFile::find_hierarchy_record(std::string_view key) {
    using Found = std::optional<FoundRecord>;
    RecordFinder find(key);
    const FileResult<std::size_t> scanned =
        scan([&](std::size_t place, HierarchyRecordBytes record) { return find(place, record); });
    Found found = find.result();
    if (!scanned) return Failure{CutShort<Found>{scanned.error(), std::move(found)}};
    if (found) {
        const FileResult<void> status = stream_.seek(offset_of(found->place + 1), SeekFrom::start);
        if (!status) return Failure{CutShort<Found>{status.error(), std::move(found)}};
    }
    return found;
}

FileResult<AppendPlan> HierarchyFile::plan_append(const HierarchyRecord& calling,
                                                  const CalledItemTable& table, int slot) {
    // The plan on an empty file gives the key, the record and the counts;
    // the file then says where it goes and whether the position is free.
    AppendPlan plan = plan_append_called_item(HierarchyView({}), calling, table, slot);
    if (plan.status != AppendStatus::appended) return plan;
    RecordFinder find(plan.slot.key);
    VOD_TRY(
        scan([&](std::size_t place, HierarchyRecordBytes record) { return find(place, record); }));
    if (find.result()) {
        plan.status = AppendStatus::position_taken;
        plan.deltas = ReferenceDeltas{};
        return plan;
    }
    const std::int64_t length = VOD_TRY(stream_.length());
    plan.write.place = static_cast<std::size_t>(length / record_bytes);
    plan.replaced_tail_bytes = static_cast<std::size_t>(length % record_bytes);
    return plan;
}

FileResult<RewritePlan> HierarchyFile::plan_rewrite(const HierarchyRecord& slot) {
    RewritePlan plan;
    if (classify_key(slot.key) != KeyKind::node || !slot_used(slot) ||
        slot.kind() == NodeKind::none) {
        plan.status = RewriteStatus::not_a_node;
        return plan;
    }
    auto found = find_hierarchy_record(slot.key);
    // What the find had found before its fault plays no part in the plan.
    if (!found) return Failure{found.error().error};
    if (!found.value()) {
        plan.status = RewriteStatus::record_missing;
        return plan;
    }
    plan.status = RewriteStatus::rewritten;
    plan.write.place = found.value()->place;
    plan.write.bytes = slot.pack();
    plan.replaced = std::move(found.value()->record);
    if (plan.replaced.kind() == NodeKind::viewable_item)
        plan.deltas.add(plan.replaced.item_ref, -1);
    if (slot.kind() == NodeKind::viewable_item) plan.deltas.add(slot.item_ref, +1);
    return plan;
}

FileResult<std::vector<RecordWrite>> HierarchyFile::plan_clear_subitem_hotspots(
    std::string_view node_key) {
    std::vector<RecordWrite> writes;
    if (classify_key(node_key) != KeyKind::node) return writes;
    // Of two live records with one key only the first is the node, as a
    // load takes it.
    std::vector<std::string> seen;
    VOD_TRY(scan([&](std::size_t place, HierarchyRecordBytes bytes) {
        const std::string_view key = record_key(bytes);
        if (classify_key(key) != KeyKind::node || !is_called_item_key(key, node_key))
            return ScanStep::go_on;
        const std::string lower = lower_key(key);
        if (std::find(seen.begin(), seen.end(), lower) != seen.end()) return ScanStep::go_on;
        seen.push_back(lower);
        HierarchyRecord record = HierarchyRecord::unpack(bytes);
        if (record.has_hotspot()) {
            record.clear_hotspot();
            writes.push_back(RecordWrite{place, record.pack()});
        }
        return ScanStep::go_on;
    }));
    return writes;
}

FileResult<void> HierarchyFile::write_appended(const RecordWrite& write) {
    const std::int64_t length = VOD_TRY(stream_.length());
    const std::int64_t boundary = length / record_bytes * record_bytes;
    if (offset_of(write.place) != boundary) return Failure{FileError::write_error};
    // A trailing partial record, which every scan ignores, gives way, so
    // that the new record starts on a record boundary.
    if (boundary != length && !stream_.truncate(boundary)) return Failure{FileError::write_error};
    FileResult<void> status = stream_.seek(boundary, SeekFrom::start);
    if (status.has_value()) status = stream_.write(write.bytes);
    if (status.has_value()) status = stream_.flush();
    if (status.has_value()) return {};
    // The write's failure is what the caller hears; should the cut fail
    // too, the partial record is one every scan passes over.
    (void)stream_.truncate(boundary);
    return status == Failure{FileError::access_error} ? status : Failure{FileError::write_error};
}

FileResult<void> HierarchyFile::write_in_place(const RecordWrite& write) {
    if (stream_.appends()) return Failure{FileError::write_error};
    const std::int64_t length = VOD_TRY(stream_.length());
    if (offset_of(write.place + 1) > length) return Failure{FileError::write_error};
    std::array<std::uint8_t, HierarchyRecord::size> old{};
    FileResult<void> status = stream_.seek(offset_of(write.place), SeekFrom::start);
    if (status.has_value()) status = stream_.read(old);
    if (status == Failure{FileError::end_of_file}) status = Failure{FileError::read_error};
    if (!status) return status;
    VOD_TRY(stream_.seek(offset_of(write.place), SeekFrom::start));
    status = stream_.write(write.bytes);
    if (status.has_value()) status = stream_.flush();
    if (status.has_value()) return {};
    // Part of the new bytes may be in the record: the old ones go back, as
    // far as the stream lets them; the write's failure is what the caller
    // hears.
    if (stream_.seek(offset_of(write.place), SeekFrom::start).has_value() &&
        stream_.write(old).has_value())
        (void)stream_.flush();
    return Failure{FileError::write_error};
}

void show_hierarchy_file_fault(ScreenLayer& screen, const CallerBuffer& buffer, FileError error) {
    file_fault_dialog(screen, buffer, FileKind::hierarchy, error);
}

}  // namespace vod
