#include "items/item_deletion.hpp"

#include <cstdint>

#include "context/shown_fault.hpp"
#include "items/item_bar.hpp"
#include "items/item_form.hpp"
#include "screen/dialogs.hpp"
#include "screen/yes_question.hpp"

namespace vod {

void confirm_and_delete(Designer& d, const BlockPtr& caller_buffer) {
    ScreenLayer& screen = d.screen;
    Driver& driver = d.driver;
    const Geometry& g = screen.geometry;
    const int w = screen.button_width;

    BlockPtr save = allocate_block(static_cast<std::uint16_t>((g.C - 26) * g.P * 56));
    if (!save) {
        out_of_memory_dialog(screen, caller(caller_buffer));
        return;
    }
    driver.set_image_buffer(save);
    const CellBox box = message_box_geometry(g);
    driver.open_message_box(box);
    driver.write_text(g.middle_row() - 2, 23, "Do you wish to delete this item?");
    driver.write_text(g.middle_row() - 1, 23, " ");
    driver.write_text(g.middle_row(), 23, " ");

    // The area of "  Yes   " covers its own cells.
    const int yes_col = g.middle_col() - (w + 2) / 2;
    const YesButton yes{g.middle_row() + 1, yes_col, yes_col + w, g.middle_row() + 2,
                        item_code::yes};
    if (ask_yes_or_escape(screen, yes, item_code::escape) == QuestionAnswer::yes)
        // A record that could not be written keeps its deleted bit clear,
        // and the caller sees the item still live.
        fault_already_shown(mark_item_deleted(d, save));

    driver.close_box(box);
    driver.set_image_buffer(caller_buffer);
}

bool delete_shown_item(Designer& d, const BlockPtr& buffer, LiveRange& range) {
    ItemRecord& item = d.current_item_record;
    if (item.reference_count != 0) {
        // The count in the record is the only guard: the hierarchy file is
        // not consulted.
        message_box(d.screen, caller(buffer),
                    {"Delete all occurences of this item from", "the hierarchy first.",
                     "(Press ESCAPE to continue.)"});
        return false;
    }
    confirm_and_delete(d, buffer);
    if (item.live()) return false;

    if (item.item_number == range.last && item.item_number == range.first) {
        message_box(
            d.screen, caller(buffer),
            {"The last viewable item has been deleted.", " ", "(Press ESCAPE to continue.)"});
        d.items_present = false;
        return true;
    }
    if (item.item_number == range.last)
        fault_already_shown(step_to_previous_live(d, buffer));
    else
        fault_already_shown(step_to_next_live(d, buffer));
    // After a read fault (its dialog shown) the range the screen had stays.
    range = find_live_range(d, buffer).value_or(range);
    show_stored_item(d, buffer, ItemLayout::from_record);
    show_item_number(d, item.item_number);
    return false;
}

}  // namespace vod
