#pragma once
// The decisions of the menu and external program definition screens as
// pure functions of their state and a command: the fields each panel
// edits, the buttons its bar shows, and what a command does to the current
// field and the focus. The screens themselves (definition_panel.cpp) draw,
// wait and carry out the action.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "driver/keys.hpp"
#include "screen/button_codes.hpp"

namespace vod {

namespace definition_code {
inline constexpr std::uint8_t escape_key = scan::escape;
inline constexpr std::uint8_t tab = scan::tab;
inline constexpr std::uint8_t enter = scan::enter;
inline constexpr std::uint8_t home = scan::home;
inline constexpr std::uint8_t up_key = scan::up;
inline constexpr std::uint8_t end = scan::end;
inline constexpr std::uint8_t down_key = scan::down;
inline constexpr std::uint8_t continue_button = button_code::continue_button;
inline constexpr std::uint8_t escape = button_code::escape_button;
inline constexpr std::uint8_t undo = button_code::undo;
inline constexpr std::uint8_t up = button_code::up;
inline constexpr std::uint8_t down = button_code::down;
inline constexpr std::uint8_t save = button_code::save;
inline constexpr std::uint8_t yes = button_code::yes;
inline constexpr std::uint8_t menu = button_code::menu;
inline constexpr std::uint8_t hotspot = button_code::hotspot;
inline constexpr std::uint8_t ext_prog = button_code::ext_prog;
// The entries' areas: 0xFF the first field, 0xFE the second, ...
inline constexpr std::uint8_t first_field = 0xFF;
}  // namespace definition_code

enum class DefinitionKind { menu, external_program };

// Which slot field an entry edits.
enum class DefinitionField { name, icon_path, actuation_char, command };

struct DefinitionFieldLayout {
    DefinitionField field = DefinitionField::name;
    std::string_view label;
    int row_from_middle = 0;  // the entry's row is R / 2 + this; its label is on the row above
    int last_col = 0;         // the entry runs from column 6 to this one
};

// The entries of a panel, top to bottom.
std::span<const DefinitionFieldLayout> definition_fields(DefinitionKind kind);

// What the panel looks like: its box from R / 2 + top_from_middle, its
// title on the row below the top.
struct DefinitionPanelLayout {
    std::string_view title;
    int top_from_middle = 0;
    int rows = 0;
};
DefinitionPanelLayout definition_panel(DefinitionKind kind);

// What the bar shows depends on who called and on the calling item.
struct DefinitionBarContext {
    bool change_mode = false;
    bool switched = false;
    bool pending = false;
    bool at_main_screen = true;
};
// The bar's buttons by their codes, from the left; a position chosen on the
// bar is the button at that place.
std::vector<std::uint8_t> definition_bar(DefinitionKind kind, const DefinitionBarContext& context);
// "  Save  " when the change-mode or the switched flag is set, else
// "Continue": also the button the hotspot marking ends with.
bool saves_with_save_button(const DefinitionBarContext& context);

enum class DefinitionFocus { fields, bar };
struct DefinitionState {
    int field = 0;  // the current field, from 0
    DefinitionFocus focus = DefinitionFocus::fields;
};

enum class DefinitionAction {
    none,
    leave,  // Escape: leave, after the confirmation when a buffer changed
    save,   // Save or Continue
    undo,
    move_up,
    move_down,
    hotspot,
    switch_to_twin,  // "Ext Prog" on the menu screen, "  Menu  " on the other
};
struct DefinitionStep {
    DefinitionState state;
    DefinitionAction action = DefinitionAction::none;
};
DefinitionStep definition_step(DefinitionKind kind, DefinitionState state, int code);

}  // namespace vod
