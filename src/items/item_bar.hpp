#pragma once
// What the viewable item screens share besides the form: the button codes,
// and one wait of an item screen on the shared screen wait: the bar (whose
// highlight stays on the same button when buttons appear at its left), the
// field areas, and the movement keys that end a field's entry in field mode.

#include <cstdint>
#include <functional>
#include <span>

#include "context/designer.hpp"
#include "items/item_form.hpp"
#include "screen/button_codes.hpp"
#include "screen/screen_wait.hpp"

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
inline constexpr std::uint8_t search = button_code::search;
inline constexpr std::uint8_t escape = button_code::escape_button;
inline constexpr std::uint8_t undo = button_code::undo;
inline constexpr std::uint8_t view = button_code::view;
inline constexpr std::uint8_t up = button_code::up;
inline constexpr std::uint8_t down = button_code::down;
inline constexpr std::uint8_t add = button_code::add;
inline constexpr std::uint8_t change = button_code::change;
inline constexpr std::uint8_t remove = button_code::remove;  // " Delete "
inline constexpr std::uint8_t erase = button_code::erase;
inline constexpr std::uint8_t save = button_code::save;
inline constexpr std::uint8_t yes = button_code::yes;
}  // namespace item_code

// One wait of an item screen: its bar, with the focus kept by `focus` and a
// chosen position turned into a code by the screen's own table; the areas
// of the fields shown; and, while a field has the keyboard, the movement
// keys and the field's entry.
struct ItemWait {
    std::span<const BarButton> buttons;
    BarFocus* focus = nullptr;
    std::function<int(int position)> code_at;
    ItemLayout layout = ItemLayout::text_button;
    int fields_shown = 0;
    bool field_mode = false;
    std::function<Command(Driver&)> field_entry;
    // What closing the window means: entries not yet saved are asked about.
    CloseAnswer on_close = CloseAnswer::ends_run;
};

// Runs the wait and hands back the code it ended with.
Command wait_item_screen(Designer& designer, const ItemWait& wait);

}  // namespace vod
