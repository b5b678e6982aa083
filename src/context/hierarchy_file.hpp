#pragma once
// Operations on the hierarchy file through the shared hierarchy stream.

#include "context/designer.hpp"

namespace vod {

// Reads one record at the stream's position into `record`. True when a
// whole record was read; a short read with the stream's error indicator set
// shows the read dialog first.
bool read_hierarchy_record(Designer& designer, HierarchyRecord& record, const BlockPtr& buffer);

// Whether the file holds a live node. Reads into the calling item record.
bool any_live_node(Designer& designer, const BlockPtr& buffer = nullptr);

}  // namespace vod
