#pragma once
// Deleting the shown item of the browse screen, with its two guards: an item
// the hierarchy still calls (reference_count not 0) is refused with a
// message, and the user must confirm with "  Yes   " (the focus starts on
// " Escape "). A deleted item keeps its record and number, marked deleted.

#include "context/designer.hpp"
#include "context/item_file.hpp"
#include "os/memory.hpp"

namespace vod {

// Asks "Do you wish to delete this item?" in a box of the standard layout and
// marks the current item deleted when the user says "  Yes   ".
void confirm_and_delete(Designer& designer, const BlockPtr& caller_buffer);

// The browse screen's " Delete " on the current item record. After a
// deletion the next live item is shown (the previous one when the last live
// item went) and `range` is taken again. When the only live item went, the
// user is told, items_present becomes false and the answer is true: the
// browse screen is to be left.
bool delete_shown_item(Designer& designer, const BlockPtr& buffer, LiveRange& range);

}  // namespace vod
