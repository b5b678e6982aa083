#pragma once
// Operations on the hierarchy file, at the two levels of the item file (see
// context/item_file.hpp): HierarchyFile over a stream, answering a
// FileStatus and showing nothing, and the functions on the designer's
// hierarchy stream, which show the fault through show_hierarchy_file_fault.

#include "context/designer.hpp"
#include "os/streams.hpp"
#include "screen/dialogs.hpp"

namespace vod {

class HierarchyFile {
public:
    explicit HierarchyFile(Stream& stream) : stream_(stream) {}

    // Reads one record at the stream's position; `record` is unchanged
    // unless a whole record came (ok). end_of_file at the end of the file,
    // where a trailing part of a record is ignored.
    FileStatus read_next(HierarchyRecord& record);
    // Reads records into `record` from the start until a live one
    // (any = true).
    FileStatus any_live_node(HierarchyRecord& record, bool& any);

private:
    Stream& stream_;
};

// The dialog for a fault of the hierarchy file; nothing for ok or
// end_of_file.
void show_hierarchy_file_fault(ScreenLayer& screen, const CallerBuffer& buffer, FileStatus status);

// Reads one record at the stream's position into `record` (see
// HierarchyFile::read_next); a read error shows the read dialog.
FileStatus read_hierarchy_record(Designer& designer, HierarchyRecord& record,
                                 const BlockPtr& buffer);

// Whether the file holds a live node. Reads into the calling item record.
bool any_live_node(Designer& designer, const BlockPtr& buffer = nullptr);

}  // namespace vod
