#pragma once
// The focus rules add mode and change mode share: three focuses (the bar,
// the " Viewable Items " list, the Called Items list), Tab, the paging
// codes of the two scroll bars, and where each movement key goes; as pure
// functions, and the effects both modes run on them.

#include <array>
#include <cstdint>

#include "hierarchy/editor_screen.hpp"
#include "hierarchy/hierarchy_codes.hpp"

namespace vod {

enum class ModeFocus { bar, item_list, called_list };

// The keys listed while a list has the focus, and while the bar has it.
inline constexpr std::array<std::uint8_t, 8> mode_list_keys{
    hierarchy_code::alt,       hierarchy_code::home, hierarchy_code::up_key,
    hierarchy_code::page_up,   hierarchy_code::end,  hierarchy_code::down_key,
    hierarchy_code::page_down, hierarchy_code::enter};
inline constexpr std::array<std::uint8_t, 1> mode_bar_keys{hierarchy_code::alt};

// Which list a movement key or a paging code moves, and with which key.
enum class MovedList { none, item_window, called_list };
struct ListMove {
    MovedList list = MovedList::none;
    int key = 0;                       // Home, End, Up, Down, PgUp or PgDn
    ModeFocus focus = ModeFocus::bar;  // the focus afterwards
    friend bool operator==(const ListMove&, const ListMove&) = default;
};
// The movement keys move the Called Items list while it has the focus and
// the item window otherwise; 93h/94h page the item window and focus it,
// 9Bh/9Ch page the Called Items list and focus it.
ListMove list_move(ModeFocus focus, int code);

// Tab: from a list to the bar; from the bar to the item list.
ModeFocus focus_after_tab(ModeFocus focus);

// Effects both modes share. Tab to the item list highlights its first row
// (the selected entry 0); Tab to the bar removes the item highlight.
void take_tab(EditorScreen& editor, ModeFocus& focus);
// Moves a list as `move` says and draws its highlight again.
void run_list_move(EditorScreen& editor, const ListMove& move);

}  // namespace vod
