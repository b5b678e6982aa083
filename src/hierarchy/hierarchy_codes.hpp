#pragma once
// The command codes of the hierarchy editor, add mode and change mode, in
// the one code space of keys (scan codes) and areas (area codes).

#include <cstdint>

#include "driver/keys.hpp"
#include "screen/button_codes.hpp"

namespace vod::hierarchy_code {

inline constexpr int escape_key = scan::escape;
inline constexpr int tab = scan::tab;
inline constexpr int enter = scan::enter;
inline constexpr int alt = scan::alt;
inline constexpr int home = scan::home;
inline constexpr int up_key = scan::up;
inline constexpr int page_up = scan::page_up;
inline constexpr int end = scan::end;
inline constexpr int down_key = scan::down;
inline constexpr int page_down = scan::page_down;

inline constexpr std::uint8_t continue_button = button_code::continue_button;  // 81h
inline constexpr std::uint8_t escape = button_code::escape_button;             // 85h
inline constexpr std::uint8_t undo = button_code::undo;
inline constexpr std::uint8_t up = button_code::up;
inline constexpr std::uint8_t down = button_code::down;
inline constexpr std::uint8_t add = button_code::add;
inline constexpr std::uint8_t change = button_code::change;
inline constexpr std::uint8_t remove = button_code::remove;  // " Delete "
inline constexpr std::uint8_t save = button_code::save;
inline constexpr std::uint8_t yes = button_code::yes;
inline constexpr std::uint8_t items_page_up = 0x93;  // the " Viewable Items " bar
inline constexpr std::uint8_t items_page_down = 0x94;
inline constexpr std::uint8_t menu = button_code::menu;
inline constexpr std::uint8_t hotspot = button_code::hotspot;
inline constexpr std::uint8_t ext_prog = button_code::ext_prog;
inline constexpr std::uint8_t called_page_up = 0x9B;  // the Called Items bar
inline constexpr std::uint8_t called_page_down = 0x9C;

// Rows of the " Viewable Items " list: C8h the first visible row, up to D7h.
inline constexpr std::uint8_t first_item_row = 0xC8;
inline constexpr std::uint8_t last_item_row = 0xD7;
// Rows of the Called Items list: FFh the first visible row, down to F0h.
inline constexpr std::uint8_t first_called_row = 0xFF;
inline constexpr std::uint8_t last_called_row = 0xF0;
inline constexpr int visible_called_rows = first_called_row - last_called_row + 1;
static_assert(visible_called_rows == 16);

constexpr bool is_item_row(int code) {
    return code >= first_item_row && code <= last_item_row;
}
constexpr bool is_called_row(int code) {
    return code >= last_called_row && code <= first_called_row;
}
// The row (from 0) of a row code, and the code of a row.
constexpr int item_row_of(int code) {
    return code - first_item_row;
}
constexpr int called_row_of(int code) {
    return first_called_row - code;
}
constexpr std::uint8_t item_row_code(int row) {
    return static_cast<std::uint8_t>(first_item_row + row);
}
constexpr std::uint8_t called_row_code(int row) {
    return static_cast<std::uint8_t>(first_called_row - row);
}

}  // namespace vod::hierarchy_code
