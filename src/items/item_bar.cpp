/*
 * Turns one item screen's wait into a plan for the shared screen wait, runs it, and translates a
 * chosen bar position into that screen's button code.
 */
#include "items/item_bar.hpp"

#include <algorithm>
#include <array>

#include "items/item_form.hpp"

namespace vod {
namespace {

constexpr std::array<std::uint8_t, 4> movement_keys{item_code::up_key, item_code::down_key,
                                                    item_code::home, item_code::end};

}  // namespace

Command wait_item_screen(Designer& designer, const ItemWait& wait) {
    static constexpr std::array<std::uint8_t, 5> field_codes{0xFF, 0xFE, 0xFD, 0xFC, 0xFB};
    WaitPlan plan;
    plan.bar = wait.buttons;
    plan.bar_focus = wait.focus;
    plan.on_close = wait.on_close;
    if (wait.fields_shown > 0) {
        plan.register_areas = [&](ScreenLayer&) {
            register_field_areas(designer, wait.layout, wait.fields_shown);
        };
        // Field 1 is FFh, down to FBh for field 5, as in field_area_code; all five are listed even
        // when fewer fields are shown.
        plan.own_area_codes = field_codes;
    }
    if (wait.field_mode) {
        plan.hot_keys = movement_keys;
        plan.focus = WaitFocus::rest;
        plan.rest = wait.field_entry;
    }
    Command command = wait_for_command(designer.screen, plan);
    // Only a bar position needs the screen's table; a command from another source keeps its code.
    if (command.source == CommandSource::position && wait.code_at)
        command.code = wait.code_at(command.position);
    return command;
}

}  // namespace vod
