#pragma once
// What the viewable item screens share besides the form: the button codes,
// the right-aligned button bar with its bar selection, and the movement keys
// that end a field's entry in field mode. A screen draws its bar, waits on it
// with run_item_bar (which keeps the highlight on the same button when
// buttons appear at the left), maps a chosen position to a code with its own
// table, and removes the bar with every item-screen area and the movement
// keys.

#include <cstdint>
#include <span>

#include "context/designer.hpp"
#include "screen/button_codes.hpp"

namespace vod {

namespace item_code {
inline constexpr int escape_key = scan::escape;
inline constexpr int tab = scan::tab;
inline constexpr int enter = scan::enter;
inline constexpr int home = scan::home;
inline constexpr int up_key = scan::up;
inline constexpr int end = scan::end;
inline constexpr int down_key = scan::down;
inline constexpr std::uint8_t continue_button = button_code::continue_button;
inline constexpr std::uint8_t search = 0x83;
inline constexpr std::uint8_t escape = button_code::escape_button;
inline constexpr std::uint8_t undo = 0x89;
inline constexpr std::uint8_t view = 0x8A;
inline constexpr std::uint8_t up = 0x8B;
inline constexpr std::uint8_t down = 0x8C;
inline constexpr std::uint8_t add = 0x8D;
inline constexpr std::uint8_t change = 0x8E;
inline constexpr std::uint8_t remove = 0x8F;  // " Delete "
inline constexpr std::uint8_t erase = 0x90;
inline constexpr std::uint8_t save = 0x91;
inline constexpr std::uint8_t yes = 0x92;
}  // namespace item_code

// Remembers the position chosen last and how many buttons the bar had then.
struct BarFocus {
    int last_position = 0;
    int last_count = 0;
    // The position to highlight first on a bar of n buttons: the position
    // chosen last plus the buttons added since; n the first time.
    int first_focus(int n) const;
};

// How a bar selection ended: with a key or an area (key_code not 0), or by
// choosing `position` (from 1, the leftmost).
struct BarChoice {
    int key_code = 0;
    int position = 0;
};

// Draws the buttons on row R - 2 and registers their areas.
void draw_item_bar(Designer& designer, std::span<const BarButton> buttons);
// Runs the bar selection over the n buttons drawn last and reads the event.
BarChoice run_item_bar(Designer& designer, BarFocus& focus, int n);
// Clears the bar rows and unregisters every button and field area of the item
// screens and the movement keys.
void remove_item_bar(Designer& designer);

void register_movement_keys(Designer& designer);
void remove_movement_keys(Designer& designer);

}  // namespace vod
