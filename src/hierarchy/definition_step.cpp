/*
 * Holds the field tables and panel sizes of the two definition screens and turns a key or button
 * code into the next state and an action. The order of a table fixes the field numbers, which the
 * step function uses as its range and as its mapping from area codes. The bar builder yields the
 * same codes that the step function accepts, so a chosen button goes through the same switch as a
 * key. Nothing is stored between calls: the state comes in by value and goes back in the result.
 */
#include "hierarchy/definition_step.hpp"

#include <array>

namespace vod {

namespace {

// Entries stand three rows apart, which leaves room for each label on the row above its entry. The
// position in the array is the field number, so reordering also changes which area code selects a
// field.
constexpr std::array menu_fields{
    DefinitionFieldLayout{DefinitionField::name, "Menu Name:", -2, 46},
    DefinitionFieldLayout{DefinitionField::icon_path, "Button icon path\\filename:", 1, 66},
    DefinitionFieldLayout{DefinitionField::actuation_char, "Actuation character:", 4, 7},
};
constexpr std::array program_fields{
    DefinitionFieldLayout{DefinitionField::name, "Item Name\\Button Text:", -4, 46},
    DefinitionFieldLayout{DefinitionField::icon_path, "Button icon path\\filename:", -1, 66},
    DefinitionFieldLayout{DefinitionField::actuation_char, "Actuation character:", 2, 7},
    DefinitionFieldLayout{DefinitionField::command, "Execution Command:", 5, 66},
};

}  // namespace

// The span refers to constant arrays with static storage, so a caller may keep it.
std::span<const DefinitionFieldLayout> definition_fields(DefinitionKind kind) {
    if (kind == DefinitionKind::menu) return menu_fields;
    return program_fields;
}

// The box must enclose the entry rows of the same kind: the menu's 13 rows run from R / 2 - 6 to R
// / 2 + 6, around entries at -2, 1 and 4.
DefinitionPanelLayout definition_panel(DefinitionKind kind) {
    if (kind == DefinitionKind::menu) return {"Menu Definition", -6, 13};
    return {"External Program Definition", -8, 16};
}

bool saves_with_save_button(const DefinitionBarContext& context) {
    return context.change_mode || context.switched;
}

std::vector<std::uint8_t> definition_bar(DefinitionKind kind, const DefinitionBarContext& c) {
    namespace code = definition_code;
    const std::uint8_t save = saves_with_save_button(c) ? code::save : code::continue_button;
    const std::uint8_t twin = kind == DefinitionKind::menu ? code::ext_prog : code::menu;
    std::vector<std::uint8_t> bar;
    // A pending item drops Up and Down even in change mode, and the twin button still needs change
    // mode. Add mode without a switch gives Undo, Continue, Hotspot, Escape.
    if (c.pending || !c.change_mode) {
        bar.push_back(code::undo);
        bar.push_back(save);
        // The menu screen's twin stands after "Hotspot ", the other's before it.
        if (kind == DefinitionKind::external_program && c.change_mode) bar.push_back(twin);
        bar.push_back(code::hotspot);
        if (kind == DefinitionKind::menu && c.change_mode) bar.push_back(twin);
    } else {
        if (!c.at_main_screen) bar.push_back(code::up);
        // An external program has no called items to go down into.
        if (kind == DefinitionKind::menu) bar.push_back(code::down);
        bar.push_back(code::undo);
        // This branch implies change mode, so the button is Save without asking the helper.
        bar.push_back(code::save);
        if (kind == DefinitionKind::external_program) bar.push_back(twin);
        bar.push_back(code::hotspot);
        if (kind == DefinitionKind::menu) bar.push_back(twin);
    }
    bar.push_back(code::escape);
    return bar;
}

DefinitionStep definition_step(DefinitionKind kind, DefinitionState state, int code) {
    namespace c = definition_code;
    // The highest field number: 2 for a menu, 3 for an external program.
    const int last = static_cast<int>(definition_fields(kind).size()) - 1;
    DefinitionStep step{state, DefinitionAction::none};
    switch (code) {
        case c::escape_key:
        case c::escape:
            step.action = DefinitionAction::leave;
            return step;
        case c::home:
            step.state.field = 0;
            return step;
        case c::end:
            step.state.field = last;
            return step;
        case c::up_key:
            if (step.state.field > 0) --step.state.field;
            return step;
        case c::down_key:
        case c::enter:
            // Enter moves on like the down key and stops at the last field; it does not save.
            if (step.state.field < last) ++step.state.field;
            return step;
        case c::tab:
            step.state.focus = state.focus == DefinitionFocus::fields ? DefinitionFocus::bar
                                                                      : DefinitionFocus::fields;
            return step;
        case c::save:
        case c::continue_button:
            step.action = DefinitionAction::save;
            return step;
        case c::undo:
            step.action = DefinitionAction::undo;
            return step;
        case c::up:
            step.action = DefinitionAction::move_up;
            return step;
        case c::down:
            // A code whose button does not belong to this kind falls through to a step that
            // changes nothing.
            if (kind == DefinitionKind::menu) step.action = DefinitionAction::move_down;
            return step;
        case c::hotspot:
            step.action = DefinitionAction::hotspot;
            return step;
        case c::ext_prog:
            if (kind == DefinitionKind::menu) step.action = DefinitionAction::switch_to_twin;
            return step;
        case c::menu:
            if (kind == DefinitionKind::external_program)
                step.action = DefinitionAction::switch_to_twin;
            return step;
        default:
            break;
    }
    // Area codes count down from 0xFF: 0xFD gives field 2, while 0xFC gives 3, which exists for an
    // external program and is ignored for a menu. Choosing an entry also takes the focus back from
    // the bar.
    const int field = c::first_field - code;
    if (field >= 0 && field <= last) {
        step.state.field = field;
        step.state.focus = DefinitionFocus::fields;
    }
    return step;
}

}  // namespace vod
