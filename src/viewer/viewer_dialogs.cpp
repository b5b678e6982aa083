/*
 * Puts the viewer's messages on the screen and takes them down again. The access box and the wait
 * notice each allocate a block for one showing and name the caller's image buffer again on
 * closing. A shown notice needs its take_away call, as the destructor does not close the box.
 */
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
    open_box_with_lines(
        screen, block,
        {"Unable to access the specified item.", " ", "(Press ESCAPE to continue.)"});
    run_escape_button(screen, EscapeCloses::key_or_button_only);
    d.close_box(message_box_geometry(g));
    d.set_image_buffer(caller_buffer);
}

void WaitNotice::show() {
    // A failed allocation leaves block_ null, so a later call tries again.
    if (block_) return;
    Driver& d = screen_.driver;
    const Geometry& g = screen_.geometry;
    block_ = allocate_block(static_cast<std::size_t>(g.C - 26) * g.P * 56);
    if (!block_) return;
    d.set_image_buffer(block_);
    d.open_notice_box(message_box_geometry(g));
    d.write_text(g.middle_row(), 23, "Please wait.");
    d.present();
}

void WaitNotice::take_away(const BlockPtr& caller_buffer) {
    if (!block_) return;
    Driver& d = screen_.driver;
    // The driver may have been given another buffer since show(). The block is released last, once
    // the driver has been given the caller's buffer.
    d.set_image_buffer(block_);
    d.close_box(message_box_geometry(screen_.geometry));
    d.set_image_buffer(caller_buffer);
    block_.reset();
}

void pcx_close_box(ScreenLayer& screen, const BlockPtr& caller_buffer) {
    message_box(screen, caller(caller_buffer),
                {"Unable to close .PCX file.", " ", "(Press ESCAPE to continue.)"});
}

}  // namespace vod
