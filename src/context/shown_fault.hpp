#pragma once
// The designer's file operations (item_file.hpp, hierarchy_file.hpp) show
// the dialog for their own fault, and leave the current record as it was
// when nothing was read. A screen that then goes on with whatever the
// record holds, because the record itself tells whether the operation
// took, passes the status to fault_already_shown.

#include "os/streams.hpp"

namespace vod {

inline void fault_already_shown(FileResult<void>) {}

}  // namespace vod
