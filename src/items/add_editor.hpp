#pragma once
// The add editor: new viewable items are entered on the item form, field by
// field, and appended one after the other. The main menu opens it
// (entered_from_main_menu true) when the file holds no live item; the browse
// screen's " Add " opens it with false. On return the screen is cleared; after
// a successful " Search " the current item record holds the picked item,
// otherwise it holds no stored item (item_number 0).

#include <span>

#include "context/designer.hpp"
#include "items/item_form.hpp"

namespace vod {

void add_items(Designer& designer, bool entered_from_main_menu);

// The bar of a progress state, left to right (" Search " only while
// `items_present`), and the code of a chosen position on it.
std::span<const BarButton> add_bar_buttons(ProgressState state, bool items_present);
int add_bar_code(ProgressState state, int n, int position);

}  // namespace vod
