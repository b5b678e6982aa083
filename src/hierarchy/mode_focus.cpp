/*
 * Turns a code into a list movement and carries such a movement out on the editor. list_move and
 * focus_after_tab only decide and can be used without a screen, while take_tab and run_list_move
 * change the lists and draw. A list's rows and bar are drawn again only when its top has changed;
 * its highlight follows each movement.
 */
#include "hierarchy/mode_focus.hpp"

#include "hierarchy/called_list.hpp"
#include "hierarchy/hierarchy_screen.hpp"
#include "hierarchy/item_window.hpp"
#include "hierarchy/list_movement.hpp"

namespace vod {
namespace {

namespace code = hierarchy_code;

bool is_movement(int c) {
    return c == code::home || c == code::end || c == code::page_up || c == code::page_down ||
           c == code::up_key || c == code::down_key;
}

}  // namespace

// The scroll bars' paging codes become plain PgUp or PgDn for their own list, whatever has the
// focus. A plain key leaves the focus alone, so from the bar it moves the item window while the
// bar stays focused.
ListMove list_move(ModeFocus focus, int c) {
    if (c == code::items_page_up)
        return {MovedList::item_window, code::page_up, ModeFocus::item_list};
    if (c == code::items_page_down)
        return {MovedList::item_window, code::page_down, ModeFocus::item_list};
    if (c == code::called_page_up)
        return {MovedList::called_list, code::page_up, ModeFocus::called_list};
    if (c == code::called_page_down)
        return {MovedList::called_list, code::page_down, ModeFocus::called_list};
    if (!is_movement(c)) return {MovedList::none, 0, focus};
    if (focus == ModeFocus::called_list) return {MovedList::called_list, c, focus};
    return {MovedList::item_window, c, focus};
}

ModeFocus focus_after_tab(ModeFocus focus) {
    return focus == ModeFocus::bar ? ModeFocus::item_list : ModeFocus::bar;
}

void take_tab(EditorScreen& d, ModeFocus& focus) {
    focus = focus_after_tab(focus);
    if (focus == ModeFocus::bar) {
        highlight_item_row(d, 0);
    } else {
        // The selection goes back to entry 0 to agree with the first row, which is highlighted
        // next.
        d.lists.item_window.selected_entry = 0;
        highlight_item_row(d, code::first_item_row);
    }
}

void run_list_move(EditorScreen& d, const ListMove& move) {
    if (move.list == MovedList::item_window) {
        const std::int32_t scroll = d.lists.item_window.scroll_position;
        // A copy is needed, because the movement overwrites the entries in place and the old top
        // item is compared afterwards.
        const ItemWindowEntry first = d.lists.item_window.entries[0];
        move_item_window(d, move.key);
        const ItemWindow& w = d.lists.item_window;
        if (w.scroll_position != scroll || w.entries[0].item_number != first.item_number) {
            draw_item_window(d);
            set_up_items_bar(d);
        }
        highlight_item_row(d, code::item_row_code(w.selected_entry));
    } else if (move.list == MovedList::called_list) {
        const ListPosition at{d.lists.first_visible_slot, d.lists.cursor_row};
        const ListPosition to = move_in_called_list(
            at, move.key, used_slots(d.designer.called_item_table), editor_layout(d).W);
        // The new position is stored before drawing, so the editor's state already agrees with the
        // rows being drawn.
        d.set_list_position(to.first_visible_slot, to.cursor_row);
        if (to.first_visible_slot != at.first_visible_slot) {
            draw_called_items(d, to.first_visible_slot);
            set_up_called_bar(d);
        }
        const int row = code::called_row_code(to.cursor_row);
        // The cursor can stand on a row without an item, as Home does on an empty list; 0 is then
        // passed in place of the row's code.
        highlight_called_row(d, row_used(d, row) ? row : 0);
    }
}

}  // namespace vod
