#pragma once
// One wait of a screen, from the bar being drawn to the command it hands
// back. Every screen loop has one shape: draw the bar and register its
// areas and hot keys, pointer on, one wait (the bar's selection when the
// bar has the focus, otherwise the screen's entry, list or key wait), read
// the event, pointer off, erase the bar and remove what was registered, act
// on the code. A screen states what its wait shows and listens to in a
// WaitPlan; wait_for_command runs the shape, also taking everything down
// again when the wait ends by an exception, and the screen acts on the
// Command it gets back.
//
// A press outside every pointing area chooses nothing: the wait goes on,
// except in a one-button box, which it closes as its only button would.

#include <cstdint>
#include <functional>
#include <span>

#include "driver/driver.hpp"
#include "screen/screen_layer.hpp"

namespace vod {

// What ended a wait.
enum class CommandSource {
    key,       // a listed hot key; code is its scan code
    area,      // a pointing area (a button's or a plain one); code is its area code
    position,  // Enter chose the focused bar button; position says which,
               // code is that button's code
    entry,     // the screen's line entry ended; code is the key or area that ended it
    list,      // the screen's list ended; code is the key or area that ended it
    other,     // the screen's own wait ended (a key read, say); code as it reports
};

struct Command {
    CommandSource source = CommandSource::other;
    int code = 0;
    int position = 0;      // the bar button that had the focus when the wait ended, from 1
    PixelPoint pointer{};  // where the pointer was when the wait ended
    EntryResult entry{};
    ListResult list{};
    KeyResult key{};
};

// The focus rule of a bar whose buttons come and go at its left: the focus
// stays on the button chosen last, counted from the right.
//
// Which selections count as a choice: on some screens every selection,
// however it ended; on others (the viewer's button row) only one that
// ended on the bar itself (Enter on the focused button, or a press outside
// every area), not one ended by a key or a pointing area, so that a Tab or
// a click on a button leaves the focus where the last choice put it.
enum class BarMemory { every_selection, choices_on_the_bar };
struct BarFocus {
    BarMemory memory = BarMemory::every_selection;
    int last_position = 0;
    int last_count = 0;
    // The position to highlight first on a bar of n buttons: the position
    // chosen last plus the buttons added since; n the first time.
    int first_focus(int n) const;
    void chose(int position, int n) {
        last_position = position;
        last_count = n;
    }
    // A selection of `position` on a bar of n buttons ended with `event`.
    void ended(int position, int n, EventKind event) {
        const bool by_key_or_area =
            event == EventKind::key_or_area || event == EventKind::button_area;
        if (memory == BarMemory::every_selection || !by_key_or_area) chose(position, n);
    }
};

// A pointing area registered for one wait, corners in pixels.
struct WaitArea {
    PixelRect rect{};
    std::uint8_t code = 0;
    bool button = false;
};

// Buttons the screen draws itself at a place of its own (a menu's column of
// buttons), waited on with the bar selection when they have the focus.
struct ButtonPanel {
    ButtonBar geometry{};
    std::span<const std::uint8_t> codes;  // by position, from 1
    BarFocus* focus = nullptr;            // where the choice is kept; null: the first
};

enum class WaitFocus {
    bar,    // the bottom bar's selection
    panel,  // the screen's own buttons (WaitPlan::panel)
    rest,   // the rest of the screen (WaitPlan::rest)
};

enum class OutsidePress {
    ignored,     // the wait goes on
    closes_box,  // a one-button box: as if its only button was chosen
};

struct WaitPlan {
    std::span<const BarButton> bar;  // the bottom bar, right-aligned on row R - 2
    BarFocus* bar_focus = nullptr;   // the bar's focus rule; null: the first button
    // Whether the bar is waited on with its focus on the first button
    // (wait on button bar) rather than where the focus rule puts it.
    bool focus_first = false;
    std::span<const WaitArea> areas;         // further areas for this wait
    std::span<const std::uint8_t> hot_keys;  // further hot keys (character 0)
    // Further hot keys as pairs, such as characters listed with scan code 0
    // (any key that types them). The command's `key` tells which one came.
    std::span<const KeyPair> key_pairs;
    // Called once the areas are registered, before the pointer comes on:
    // registers the screen's own areas through the screen layer. Their
    // codes go in `own_area_codes`, so that they are removed again.
    std::function<void(ScreenLayer&)> register_areas;
    std::span<const std::uint8_t> own_area_codes;
    WaitFocus focus = WaitFocus::bar;
    const ButtonPanel* panel = nullptr;
    // The wait when the rest of the screen has the focus.
    std::function<Command(Driver&)> rest;
    OutsidePress outside = OutsidePress::ignored;
    // With work the screen has not saved yet, closing the window during
    // this wait asks the screen's own question, as Escape does, rather than
    // ending the run (a second close ends it): Driver's CloseAnswer.
    CloseAnswer on_close = CloseAnswer::ends_run;
};

// Runs one wait as `plan` states it and hands back its command.
Command wait_for_command(ScreenLayer& screen, const WaitPlan& plan);

// Common waits for the rest of the screen.
std::function<Command(Driver&)> entry_wait(int row, int first_col, int last_col, std::string& text,
                                           int style_dh = 0, int style_dl = 3);
std::function<Command(Driver&)> list_wait();  // run list over what the screen has set up

// The area of cells (columns and rows) converted with cells to pixels.
WaitArea cell_area(const ScreenLayer& screen, int left_col, int top_row, int right_col,
                   int bottom_row, std::uint8_t code, bool button);

}  // namespace vod
