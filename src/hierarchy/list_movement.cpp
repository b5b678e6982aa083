/*
 * Works out the new place of the Called Items cursor from the old one, the key and a flag for each
 * slot, touching neither screen nor table. The selected slot is the first visible slot plus the
 * cursor row. Used slots are taken to run from slot 0 without a gap, so End and Down stop before
 * the first free one.
 */
#include "hierarchy/list_movement.hpp"

#include <algorithm>

#include "hierarchy/hierarchy_codes.hpp"

namespace vod {

UsedSlots used_slots(const CalledItemTable& table) {
    UsedSlots used{};
    for (std::size_t i = 0; i < table.size(); ++i) used[i] = slot_used(table[i]);
    return used;
}

ListPosition move_in_called_list(ListPosition at, int key, const UsedSlots& used,
                                 int visible_rows) {
    const int w = visible_rows;
    const int last_slot = max_called_items - 1;
    // Answers false outside the table, so the cases below may ask about a slot past the end.
    auto is_used = [&](int s) {
        return s >= 0 && s <= last_slot && used[static_cast<std::size_t>(s)];
    };
    switch (key) {
        case hierarchy_code::home:
            return {0, 0};
        case hierarchy_code::end: {
            if (!is_used(0)) return at;
            int last = 0;
            while (last < last_slot && is_used(last + 1)) ++last;
            if (last < at.first_visible_slot) at.first_visible_slot = last;
            // The list scrolls only as far as needed to show the last item in the bottom row. With
            // 8 rows, first visible slot 2 and last item 11, 10 rows would be needed, so the first
            // slot becomes 4 and the cursor row 7.
            if (last - at.first_visible_slot + 1 > w) at.first_visible_slot = last - w + 1;
            at.cursor_row = last - at.first_visible_slot;
            return at;
        }
        case hierarchy_code::page_up: {
            const int d = std::min(at.first_visible_slot, w);
            return {at.first_visible_slot - d, 0};
        }
        case hierarchy_code::page_down: {
            int d = 0;
            // The slot tested is the bottom one before the next scroll, which is why one free row
            // may come into view. With 8 rows and slots 0 to 9 used, starting at 0, slots 7, 8 and
            // 9 allow three scrolls; slot 10 is free and ends them, as the bottom row.
            while (d < w && at.first_visible_slot + d + w <= last_slot &&
                   is_used(at.first_visible_slot + d + w - 1))
                ++d;
            return {at.first_visible_slot + d, 0};
        }
        case hierarchy_code::up_key:
            if (!is_used(0)) return at;
            // On the top row the list scrolls under the cursor instead, until slot 0 is reached.
            if (at.cursor_row == 0) {
                if (at.first_visible_slot > 0) --at.first_visible_slot;
            } else {
                --at.cursor_row;
            }
            return at;
        case hierarchy_code::down_key: {
            const int selected = at.first_visible_slot + at.cursor_row;
            // Down goes only to a used slot, so the cursor does not step onto the free slot after
            // the items.
            if (selected >= last_slot || !is_used(selected + 1)) return at;
            if (at.cursor_row >= w - 1)
                ++at.first_visible_slot;
            else
                ++at.cursor_row;
            return at;
        }
        default:
            return at;
    }
}

}  // namespace vod
