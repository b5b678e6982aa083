/*
 * Moves the Called Items selection through the tree and the list, and builds the single wait that
 * turns a key or a click into a Command. Level moves go through the one-argument overloads first
 * and are drawn here afterwards. Row codes and slots are converted through first_visible_slot, so
 * a row code holds only for the current scroll position. The wait works out its clickable rows
 * from that same position, which must therefore be settled before waiting.
 */
#include "hierarchy/called_list.hpp"

#include <algorithm>

#include "hierarchy/hierarchy_codes.hpp"
#include "hierarchy/hierarchy_screen.hpp"
#include "screen/dialogs.hpp"

namespace vod {
namespace {

namespace code = hierarchy_code;

void redraw_from_top(EditorScreen& d) {
    d.set_list_position(0, 0);
    draw_calling_item_area(d, 0);
}

}  // namespace

void select_a_called_item_message(EditorScreen& d) {
    message_box(d.designer.screen, caller(nullptr),
                {"Select a called item.", " ", "(Press ESCAPE to continue.)"});
}

void called_item_limit_message(EditorScreen& d) {
    message_box(d.designer.screen, caller(nullptr),
                {"The limit of 35 called items has been", "reached for this calling item.",
                 "(Press ESCAPE to continue.)"});
}

void level_limit_message(EditorScreen& d) {
    message_box(d.designer.screen, caller(nullptr),
                {"The limit of 101 levels has been", "reached for this calling item.",
                 "(Press ESCAPE to continue.)"});
}

LevelMove descend_to_called_item(EditorScreen& d, Redraw redraw) {
    // The one-argument overload changes the level and draws nothing; this overload adds only the
    // message or the redraw, so the result passes through unchanged either way.
    const LevelMove move = descend_to_called_item(d);
    if (redraw == Redraw::no) return move;
    if (move == LevelMove::nothing_to_descend)
        select_a_called_item_message(d);
    else
        redraw_from_top(d);
    return move;
}

LevelMove ascend_to_calling_item(EditorScreen& d, Redraw redraw) {
    const LevelMove move = ascend_to_calling_item(d);
    // At the main screen nothing has moved, so the scroll position and the cursor row are kept.
    if (redraw == Redraw::yes && move != LevelMove::at_main_screen) redraw_from_top(d);
    return move;
}

int select_first_free_slot(EditorScreen& d) {
    const EditorLayout l = editor_layout(d);
    const int first = d.lists.first_visible_slot;
    int free = -1;
    for (int s = first; s < max_called_items; ++s)
        if (slot_free(d.designer.called_item_table[static_cast<std::size_t>(s)])) {
            free = s;
            break;
        }
    // With no free slot the cursor still goes to a real row, the first visible one, and 0 is
    // returned, the value that highlight_called_row takes elsewhere to mean no row.
    if (free < 0) {
        d.set_list_position(first, 0);
        called_item_limit_message(d);
        return 0;
    }
    // The list scrolls only when the free slot lies below the last visible row, and then just far
    // enough to show it there. With W = 10 and first = 0, free slot 12 has offset 12, which
    // exceeds 9, so the list starts at slot 3 with the cursor on row 9. Free slot 5 leaves the
    // list at 0 with the cursor on row 5.
    const int offset = free - first;
    if (offset > l.W - 1)
        d.set_list_position(free - (l.W - 1), l.W - 1);
    else
        d.set_list_position(first, offset);
    draw_called_items(d, d.lists.first_visible_slot);
    // The code is taken after set_list_position, because scrolling may have changed the cursor
    // row.
    const int row = code::called_row_code(d.lists.cursor_row);
    highlight_called_row(d, row);
    set_up_called_bar(d);
    return row;
}

// With the list scrolled to slot 3, the code of row 2 gives slot 5. The result is not range
// checked here; row_used does that before it indexes the table.
int slot_of_row(const EditorScreen& d, int row_code) {
    return d.lists.first_visible_slot + code::called_row_of(row_code);
}

bool row_used(const EditorScreen& d, int row_code) {
    const int slot = slot_of_row(d, row_code);
    // The tests run from left to right, so the table is read only for a true called row and a slot
    // from 0 to the limit. Scrolled to slot 30, row 7 would mean slot 37 and answers false.
    return code::is_called_row(row_code) && slot >= 0 && slot < max_called_items &&
           slot_used(d.designer.called_item_table[static_cast<std::size_t>(slot)]);
}

const HierarchyRecord& selected_called_item(const EditorScreen& d) {
    // A reference is returned, so the empty record for an out-of-range selection has to outlive
    // the call.
    static const HierarchyRecord none = empty_called_item();
    if (d.designer.selected_slot < 0 || d.designer.selected_slot >= max_called_items) return none;
    return d.designer.called_item_table[static_cast<std::size_t>(d.designer.selected_slot)];
}

bool selected_slot_used(const EditorScreen& d) {
    return slot_used(selected_called_item(d));
}

Command wait_hierarchy(EditorScreen& d, const HierarchyWait& wait) {
    const EditorLayout l = editor_layout(d);
    std::vector<WaitArea> areas;
    auto cells = [&](int left, int top, int right, int bottom, std::uint8_t c, bool button) {
        areas.push_back(cell_area(d.designer.screen, left, top, right, bottom, c, button));
    };
    // Empty rows get no area, so a click on one yields no row code.
    if (wait.called_row_areas)
        for (int row = 0; row < l.W; ++row)
            if (row_used(d, code::called_row_code(row)))
                cells(l.C / 2 + 1, l.called_row(row), l.C - 3, l.called_row(row) + 1,
                      code::called_row_code(row), false);
    if (wait.item_row_areas)
        for (int row = 0; row < l.W; ++row)
            if (d.lists.item_window.entries[static_cast<std::size_t>(row)].used())
                cells(1, l.item_row(row), l.C - 3, l.item_row(row) + 1, code::item_row_code(row),
                      false);
    // The arrows at the ends of the Called Items bar page the list.
    cells(l.called_bar_col(), l.half + 3, l.called_bar_col() + 1, l.half + 4, code::called_page_up,
          false);
    cells(l.called_bar_col(), l.called_last_row(), l.called_bar_col() + 1, l.called_last_row() + 1,
          code::called_page_down, false);
    if (wait.items_bar_pages) {
        cells(l.items_bar_col(), 3, l.items_bar_col() + 1, 4, code::items_page_up, false);
        cells(l.items_bar_col(), l.H, l.items_bar_col() + 1, l.H + 1, code::items_page_down, false);
    }

    WaitPlan plan;
    plan.bar = wait.bar;
    plan.bar_focus = wait.bar_focus;
    plan.areas = areas;
    plan.on_close = wait.on_close;
    if (wait.bar_focused) {
        plan.hot_keys = wait.bar_keys;
        plan.focus = WaitFocus::bar;
    } else {
        plan.hot_keys = wait.list_keys;
        plan.focus = WaitFocus::rest;
        // The rest function holds its own copy of the span, but the key codes themselves still
        // belong to the caller.
        const std::span<const std::uint8_t> keys = wait.list_keys;
        plan.rest = [keys](Driver& driver) {
            for (;;) {
                const KeyResult key = driver.read_key();
                // Tab and Escape are accepted even when the caller did not list them; a key that
                // is not listed is dropped and the loop reads on.
                const bool listed = key.code == code::tab || key.code == code::escape_key ||
                                    std::find(keys.begin(), keys.end(), key.code) != keys.end();
                if (key.kind == KeyResultKind::area || (key.kind == KeyResultKind::key && listed)) {
                    // The whole KeyResult goes along with the code, so that a caller can still
                    // tell a clicked area from a pressed key.
                    Command command{CommandSource::other, key.code, 0, key.pointer};
                    command.key = key;
                    return command;
                }
            }
        };
    }
    return wait_for_command(d.designer.screen, plan);
}

}  // namespace vod
