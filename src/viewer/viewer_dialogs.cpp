#include "viewer/viewer_dialogs.hpp"

#include "screen/dialogs.hpp"

namespace vod {

void item_access_box(ScreenLayer& screen, const BlockPtr& caller_buffer) {
    Driver& d = screen.driver;
    const Geometry& g = screen.geometry;
    BlockPtr block = allocate_block(static_cast<std::size_t>(g.C - 26) * g.P * 56);
    if (!block) {
        out_of_memory_dialog(screen, caller(caller_buffer));
        return;
    }
    const CellBox box = message_box_geometry(g);
    d.set_image_buffer(block);
    d.open_message_box(box);
    d.write_text(g.R / 2 - 1, 23, "Unable to access the specified item.");
    d.write_text(g.R / 2, 23, " ");
    d.write_text(g.R / 2 + 1, 23, "(Press ESCAPE to continue.)");

    constexpr std::uint8_t escape_code = 0x85;
    const int w = screen.button_width;
    const int row = g.R - 2;
    const int col = g.C - w - 2;
    d.draw_button(row, col, " Escape ", w);
    screen.set_area_cells(col, row, g.C, g.R, escape_code, true);
    const ButtonBar bar{row, col, 1, 1, 2, w + 2};
    for (;;) {
        d.pointer_on();
        d.wait_on_button_bar(bar);
        const Event event = d.read_event();
        d.pointer_off();
        // Only the key or the button itself: Enter choosing the focused
        // button (kind 0) and presses outside every area (kind 2) are not.
        const bool chosen = event.kind == 1 || event.kind == 3;
        if (chosen && (event.code == 0x01 || event.code == escape_code)) break;
    }
    screen.clear_button_bar();
    screen.remove_area(0, escape_code);
    d.close_box(box);
    d.set_image_buffer(caller_buffer);
}

void pcx_close_box(ScreenLayer& screen, const BlockPtr& caller_buffer) {
    message_box(screen, caller(caller_buffer),
                {"Unable to close .PCX file.", " ", "(Press ESCAPE to continue.)"});
}

}  // namespace vod
