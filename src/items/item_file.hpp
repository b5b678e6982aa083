#pragma once
// Operations on the viewable item file through the shared item file stream
// and the current item record. Trouble is reported through the file dialogs;
// the operations return nothing to test beyond their answers.

#include "shell/designer.hpp"

namespace vod {

// Reads one record at the stream's position into `record`. True when a
// whole record was read; a short read with the stream's error indicator set
// shows the read dialog (with the caller's buffer) first.
bool read_item_record(Designer& designer, ItemRecord& record, const BlockPtr& buffer);

// Whether any live item exists. Overwrites the current item record.
bool any_live_item(Designer& designer, const BlockPtr& buffer = nullptr);

}  // namespace vod
