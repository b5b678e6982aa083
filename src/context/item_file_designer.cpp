// The item file operations on the designer's stream and current item record:
// each runs the record operation and shows its fault, in one place.

#include "context/item_file.hpp"
#include "context/shown_fault.hpp"

namespace vod {
namespace {

// A save that went through is pushed to the disk before the screen
// confirms it. The record is in the file whatever the sync answers, so the
// save's own status stands; a failed sync shows its write error.
FileResult<void> synced(Designer& d, const BlockPtr& buffer, FileResult<void> status) {
    if (status.has_value()) sync_item_file(d, buffer);
    return status;
}

template <typename T>
FileResult<T> shown(Designer& d, const BlockPtr& buffer, FileResult<T> result) {
    if (!result) show_item_file_fault(d.screen, caller(buffer), result.error());
    return result;
}

}  // namespace

void show_item_file_fault(ScreenLayer& screen, const CallerBuffer& buffer, FileError error) {
    file_fault_dialog(screen, buffer, FileKind::item, error);
}

FileResult<void> reopen_item_file(Designer& designer, ItemFileMode mode) {
    const char* how = mode == ItemFileMode::append ? "a+b" : "r+b";
    const FileResult<void> status = designer.item_stream.open(designer.item_file_name, how);
    if (!status) reopen_failure_dialog(designer.screen, ReopenKind::item);
    return status;
}

FileResult<void> flush_item_file(Designer& designer) {
    if (!designer.item_stream.is_open()) return Failure{FileError::not_open};
    return designer.item_stream.flush();
}

void sync_item_file(Designer& designer, const BlockPtr& buffer) {
    if (designer.item_stream.is_open())
        fault_already_shown(shown(designer, buffer, designer.item_stream.sync_data()));
}

FileResult<void> rewind_item_file(Designer& designer, const BlockPtr& buffer) {
    return shown(designer, buffer, ItemFile(designer.item_stream).rewind());
}

FileResult<void> read_item_record(Designer& designer, ItemRecord& record, const BlockPtr& buffer) {
    // Without a stream there is nothing to read, and nothing to report.
    if (!designer.item_stream.is_open()) return Failure{FileError::not_open};
    return shown(designer, buffer, ItemFile(designer.item_stream).read_next(record));
}

FileResult<void> read_item(Designer& designer, std::int32_t n, const BlockPtr& buffer) {
    ItemFile file(designer.item_stream);
    return shown(designer, buffer, file.read_item(n, designer.current_item_record));
}

FileResult<LiveRange> find_live_range(Designer& designer, const BlockPtr& buffer) {
    return shown(designer, buffer, ItemFile(designer.item_stream).find_live_range());
}

FileResult<void> step_to_previous_live(Designer& designer, const BlockPtr& buffer) {
    ItemFile file(designer.item_stream);
    return shown(designer, buffer, file.step_to_previous_live(designer.current_item_record));
}

FileResult<void> step_to_next_live(Designer& designer, const BlockPtr& buffer) {
    ItemFile file(designer.item_stream);
    return shown(designer, buffer, file.step_to_next_live(designer.current_item_record));
}

FileResult<std::int32_t> next_item_number(Designer& designer, const BlockPtr& buffer) {
    ItemFile file(designer.item_stream);
    return shown(designer, buffer, file.next_item_number(designer.current_item_record));
}

FileResult<void> append_item(Designer& designer, const BlockPtr& buffer) {
    ItemFile file(designer.item_stream);
    return synced(designer, buffer,
                  shown(designer, buffer, file.append_item(designer.current_item_record)));
}

FileResult<void> rewrite_item(Designer& designer, const BlockPtr& buffer) {
    ItemFile file(designer.item_stream);
    return synced(designer, buffer,
                  shown(designer, buffer, file.rewrite_item(designer.current_item_record)));
}

FileResult<void> mark_item_deleted(Designer& designer, const BlockPtr& buffer) {
    ItemFile file(designer.item_stream);
    return synced(designer, buffer,
                  shown(designer, buffer, file.mark_item_deleted(designer.current_item_record)));
}

FileResult<void> adjust_reference_count(Designer& designer, std::int32_t n, int delta,
                                        const BlockPtr& buffer) {
    ItemFile file(designer.item_stream);
    return synced(designer, buffer,
                  shown(designer, buffer,
                        file.adjust_reference_count(n, delta, designer.current_item_record)));
}

FileResult<bool> any_live_item(Designer& designer, const BlockPtr& buffer) {
    if (!designer.item_stream.is_open()) return Failure{FileError::not_open};
    return shown(designer, buffer,
                 ItemFile(designer.item_stream).any_live_item(designer.current_item_record));
}

}  // namespace vod
