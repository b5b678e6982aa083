#include "items/item_deletion.hpp"

#include <cstdint>

#include "items/item_bar.hpp"
#include "items/item_form.hpp"
#include "screen/dialogs.hpp"
#include "screen/screen_wait.hpp"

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
    driver.write_text(g.R / 2 - 2, 23, "Do you wish to delete this item?");
    driver.write_text(g.R / 2 - 1, 23, " ");
    driver.write_text(g.R / 2, 23, " ");

    struct Choice {
        int row;
        int col;
        std::uint8_t code;
    };
    const Choice escape{g.R - 2, g.C - w - 2, item_code::escape};
    const Choice yes{g.R / 2 + 1, g.C / 2 - (w + 2) / 2, item_code::yes};
    static constexpr std::uint8_t box_codes[] = {item_code::escape, item_code::yes};

    const Choice* focused = &escape;
    for (;;) {
        const std::uint8_t focused_code[] = {focused->code};
        const ButtonPanel panel{ButtonBar{focused->row, focused->col, 1, 1, 2, w + 2},
                                focused_code};
        WaitSpec spec;
        spec.register_areas = [&](ScreenLayer& s) {
            driver.draw_button(escape.row, escape.col, " Escape ", w);
            s.set_area_cells(escape.col, escape.row, g.C, g.R, escape.code, true);
            driver.draw_button(yes.row, yes.col, "  Yes   ", w);
            // Left to the implementer: the area of "  Yes   " covers its own cells.
            s.set_area_cells(yes.col, yes.row, yes.col + w, yes.row + 1, yes.code, true);
        };
        spec.own_area_codes = box_codes;
        spec.focus = WaitFocus::panel;
        spec.panel = &panel;
        const int code = wait_for_command(screen, spec).code;
        if (code == item_code::tab) {
            focused = focused == &escape ? &yes : &escape;
            continue;
        }
        if (code == item_code::escape_key || code == item_code::escape) break;
        if (code == item_code::yes) {
            mark_item_deleted(d, save);
            break;
        }
    }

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
        step_to_previous_live(d, buffer);
    else
        step_to_next_live(d, buffer);
    range = find_live_range(d, buffer);
    show_stored_item(d, buffer, ItemLayout::from_record);
    show_item_number(d, item.item_number);
    return false;
}

}  // namespace vod
