/*
 * Keeps the window of live items that the " Viewable Items " list shows. A move finds the new
 * first item by stepping through live items in the file, then loads the visible entries again from
 * there and adjusts the scroll position by the steps made. The designer's current item record
 * serves as the reading position, so loading and stepping overwrite it. start_item_window has to
 * run first, because the moves rely on the first and last live item and the live count it stores.
 * The list is not redrawn here; the caller learns from the result of a move whether something may
 * have changed.
 */
#include "hierarchy/item_window.hpp"
#include "context/shown_fault.hpp"

#include <algorithm>

#include "context/item_file.hpp"
#include "hierarchy/editor_layout.hpp"
#include "hierarchy/hierarchy_codes.hpp"
#include "hierarchy/hierarchy_screen.hpp"

namespace vod {
namespace {

int rows_of(const EditorScreen& d) {
    return editor_layout(d.designer.screen.geometry).W;
}

ItemWindowEntry entry_of(const ItemRecord& item) {
    return ItemWindowEntry{display_name(item), item.item_number, item.reference_count};
}

// Loads live item n into the current item record; false when it is not
// there.
bool load_live(EditorScreen& d, std::int32_t n) {
    // Cleared first so that a record left from an earlier read is not taken for item n when the
    // read fails.
    d.designer.current_item_record.item_number = 0;
    fault_already_shown(read_item(d, n));
    return d.designer.current_item_record.item_number == n && d.designer.current_item_record.live();
}

// Fills the window from live item `start` on.
void fill_from(EditorScreen& d, std::int32_t start) {
    ItemWindow& w = d.lists.item_window;
    const int rows = rows_of(d);
    // Emptied before the start is checked, so a missing start item gives an empty window and a
    // short list leaves unused entries after its last item.
    for (int i = 0; i < rows; ++i) w.entries[static_cast<std::size_t>(i)] = ItemWindowEntry{};
    if (start < 1 || !load_live(d, start)) return;
    for (int i = 0; i < rows; ++i) {
        w.entries[static_cast<std::size_t>(i)] = entry_of(d.designer.current_item_record);
        if (d.designer.current_item_record.item_number >= w.last_live) break;
        const std::int32_t before = d.designer.current_item_record.item_number;
        fault_already_shown(step_to_next_live(d));
        // A step that leaves the number unchanged has got nowhere. Going on would repeat the same
        // item in the remaining rows.
        if (d.designer.current_item_record.item_number == before) break;
    }
}

// The live item `steps` live items before (negative) or after n, as far as
// there are any; `moved` says how many steps were made.
std::int32_t step_from(EditorScreen& d, std::int32_t n, int steps, int& moved) {
    // The caller needs the steps really made, not those asked for, to keep the scroll position
    // right. If item n cannot be loaded, n itself comes back with 0 steps.
    moved = 0;
    if (!load_live(d, n)) return n;
    while (moved < std::abs(steps)) {
        const std::int32_t before = d.designer.current_item_record.item_number;
        fault_already_shown(steps < 0 ? step_to_previous_live(d) : step_to_next_live(d));
        if (d.designer.current_item_record.item_number == before) break;
        ++moved;
    }
    return d.designer.current_item_record.item_number;
}

bool window_full(const EditorScreen& d) {
    // Entries are filled from the top without gaps, so a used last row means that all visible rows
    // are used.
    return d.lists.item_window.entries[static_cast<std::size_t>(rows_of(d) - 1)].used();
}

}  // namespace

std::int32_t count_live_items(EditorScreen& d) {
    std::int32_t live = 0;
    // A fault (its dialog shown) ends the count with the records before it.
    fault_already_shown(scan_item_file(d, [&live](std::int32_t, ItemRecordBytes record) {
        // Records that are not live are left out, so this can be smaller than the span between the
        // first and last live numbers.
        if (item_bytes_live(record)) ++live;
        return ScanStep::go_on;
    }));
    return live;
}

void start_item_window(EditorScreen& d) {
    ItemWindow& w = d.lists.item_window;
    // A file that cannot be read (its dialog shown) shows an empty window.
    const LiveRange range = find_live_range(d).value_or(LiveRange{});
    w.first_live = range.first;
    w.last_live = range.last;
    w.live_count = count_live_items(d);
    w.scroll_position = 0;
    w.selected_entry = 0;
    // Clears the whole array, whereas fill_from clears just the rows this screen shows.
    for (ItemWindowEntry& e : w.entries) e = ItemWindowEntry{};
    fill_from(d, range.first);
}

WindowMove move_item_window(EditorScreen& d, int key) {
    ItemWindow& w = d.lists.item_window;
    const int rows = rows_of(d);
    auto entry = [&](int i) -> ItemWindowEntry& { return w.entries[static_cast<std::size_t>(i)]; };
    const int before_selected = w.selected_entry;
    const std::int32_t before_scroll = w.scroll_position;
    int moved = 0;
    switch (key) {
        case hierarchy_code::home:
            fill_from(d, w.first_live);
            w.scroll_position = 0;
            w.selected_entry = 0;
            return WindowMove::moved;
        case hierarchy_code::end: {
            if (!window_full(d)) return WindowMove::unchanged;
            // The last item goes on the bottom row: with live items 1 to 40 and 16 rows, 15 steps
            // back from 40 give 25 as the first item, and the scroll position becomes 24.
            const std::int32_t start = step_from(d, w.last_live, -(rows - 1), moved);
            fill_from(d, start);
            w.scroll_position = std::max(0, w.live_count - rows);
            w.selected_entry = rows - 1;
            return WindowMove::moved;
        }
        case hierarchy_code::up_key:
            if (w.selected_entry > 0) {
                --w.selected_entry;
            } else if (entry(0).used() && entry(0).item_number != w.first_live) {
                const std::int32_t start = step_from(d, entry(0).item_number, -1, moved);
                if (moved == 1) {
                    fill_from(d, start);
                    --w.scroll_position;
                }
            }
            break;
        case hierarchy_code::down_key: {
            const ItemWindowEntry& at = entry(w.selected_entry);
            if (!at.used() || at.item_number == w.last_live) return WindowMove::unchanged;
            if (w.selected_entry < rows - 1) {
                if (entry(w.selected_entry + 1).used()) ++w.selected_entry;
            } else {
                // On the bottom row the selected index stays and the window moves on one item
                // beneath it, which selects the next item.
                const std::int32_t start = step_from(d, entry(0).item_number, 1, moved);
                if (moved == 1) {
                    fill_from(d, start);
                    ++w.scroll_position;
                }
            }
            break;
        }
        case hierarchy_code::page_up: {
            if (entry(0).used()) {
                // Limited by the scroll position, so a page near the top is shorter: at position 5
                // with 16 rows it goes back 5 items and ends at 0.
                const std::int32_t start = step_from(
                    d, entry(0).item_number, -std::min<int>(rows, w.scroll_position), moved);
                fill_from(d, start);
                w.scroll_position -= moved;
            }
            w.selected_entry = 0;
            return WindowMove::moved;
        }
        case hierarchy_code::page_down: {
            if (window_full(d)) {
                // Keeps the last page full: with 40 live items, 16 rows and position 20, the room
                // is 4, so the window moves 4 items to position 24 instead of 16.
                const int room = std::max(0, w.live_count - rows - w.scroll_position);
                const std::int32_t start =
                    step_from(d, entry(0).item_number, std::min(rows, room), moved);
                fill_from(d, start);
                w.scroll_position += moved;
            }
            // Paging selects the top entry and reports a move even when the window could go no
            // further.
            w.selected_entry = 0;
            return WindowMove::moved;
        }
        default:
            return WindowMove::unchanged;
    }
    return w.selected_entry != before_selected || w.scroll_position != before_scroll
               ? WindowMove::moved
               : WindowMove::unchanged;
}

// Changes the count held in the window and neither writes the file nor redraws. An item outside
// the window is passed over, and a count does not fall below 0: 1 with a delta of -2 gives 0.
void adjust_window_count(EditorScreen& d, std::int32_t item_number, std::int32_t delta) {
    for (ItemWindowEntry& e : d.lists.item_window.entries)
        if (e.used() && e.item_number == item_number)
            e.reference_count = std::max(0, e.reference_count + delta);
}

}  // namespace vod
