#pragma once
// The viewer's own message boxes, in the layout of the standard box.

#include "os/memory.hpp"
#include "screen/screen_layer.hpp"

namespace vod {

// "Unable to access the specified item.": the item's file cannot be opened.
// Unlike the standard box it closes only on the Escape key or the " Escape "
// button; Enter and presses outside every area are ignored. Names the
// caller's buffer to the driver again when it closes.
void item_access_box(ScreenLayer& screen, const BlockPtr& caller_buffer);

// "Unable to close .PCX file.": a standard message box.
void pcx_close_box(ScreenLayer& screen, const BlockPtr& caller_buffer);

// "Please wait." in a notice box of the standard geometry, shown while a
// long operation runs and taken away before the screen waits for input.
// The box saves the screen under it in a block of its own; without memory
// for the block the notice is simply not shown.
class WaitNotice {
public:
    explicit WaitNotice(ScreenLayer& screen) : screen_(screen) {}
    ~WaitNotice() = default;
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

    // Opens the box (once) and hands the screen to the display at once,
    // since no wait for input will present it.
    void show();
    // Closes the box if it is open and names the caller's buffer again.
    void take_away(const BlockPtr& caller_buffer);
    bool shown() const { return block_ != nullptr; }

private:
    ScreenLayer& screen_;
    BlockPtr block_;
};

}  // namespace vod
