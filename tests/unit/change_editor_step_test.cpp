// The change editor's decisions as a table: which commands raise or keep
// "changes pending", move the field, switch the mode, and what follows.
#include <gtest/gtest.h>

#include "items/change_editor.hpp"
#include "items/item_bar.hpp"

namespace vod {
namespace {

// Drives change_editor_step without a screen or file: it takes a state, a command code and whether
// text was typed, and returns the next state and the action for the caller to carry out.
TEST(ChangeEditorStep, WholeTable) {
    using A = ChangeAction;
    using S = ChangeEditorState;
    // States read as field, field_mode, pending.
    struct Case {
        const char* name;
        S before;
        int code;
        bool typed;
        S after;
        A action;
    };
    const S field2{2, true, false};
    // The field number is kept while the bar has the keyboard, so Tab can go back to field 2.
    const S bar_clean{2, false, false};
    const S bar_pending{2, false, true};
    // Field area codes count down from 0xFF: 0xFF is field 1, 0xFD is field 3, and 0xFB would be
    // field 5, which is past the four shown and changes nothing. Typing raises pending whatever
    // the command, so Esc after typing leaves with it set. Tab to the bar and a click on a field
    // area raise it even with nothing typed. Save returns with pending still set, so clearing it
    // is up to whoever carries out the action.
    const std::vector<Case> cases = {
        {"Enter alone raises nothing", field2, item_code::enter, false, field2, A::enter},
        {"typing raises changes pending",
         field2,
         item_code::enter,
         true,
         {2, true, true},
         A::enter},
        {"typing then Esc asks", field2, item_code::escape_key, true, {2, true, true}, A::leave},
        {"typing then a field area", field2, 0xFF, true, {1, true, true}, A::redraw},
        {"Down moves the field", field2, item_code::down_key, false, {3, true, false}, A::none},
        {"Up at the first field stays",
         {1, true, false},
         item_code::up_key,
         false,
         {1, true, false},
         A::none},
        {"Home", field2, item_code::home, false, {1, true, false}, A::none},
        {"End", field2, item_code::end, false, {4, true, false}, A::none},
        {"Tab to the bar raises pending", field2, item_code::tab, false, bar_pending, A::redraw},
        {"Tab back to the fields", bar_pending, item_code::tab, false, {2, true, true}, A::redraw},
        {"a field area takes the keyboard", bar_clean, 0xFD, false, {3, true, true}, A::redraw},
        {"an area of a field not shown", bar_clean, 0xFB, false, bar_clean, A::none},
        {"Undo keeps pending as it is", bar_pending, item_code::undo, false, bar_pending, A::undo},
        {"Erase raises pending", bar_clean, item_code::erase, false, bar_pending, A::erase},
        {"View", bar_clean, item_code::view, false, bar_clean, A::view},
        {"Up button", bar_clean, item_code::up, false, bar_clean, A::up},
        {"Down button", bar_clean, item_code::down, false, bar_clean, A::down},
        {"Search", bar_clean, item_code::search, false, bar_clean, A::search},
        {"Save", bar_pending, item_code::save, false, bar_pending, A::save},
        {"Escape button", bar_clean, item_code::escape, false, bar_clean, A::leave},
        {"anything else", bar_clean, 0x42, false, bar_clean, A::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 4 is the number of fields shown; it is where End lands and what decides that 0xFB
        // has no field.
        const ChangeStep step = change_editor_step(c.before, c.code, c.typed, 4);
        EXPECT_EQ(step.state.field, c.after.field);
        EXPECT_EQ(step.state.field_mode, c.after.field_mode);
        EXPECT_EQ(step.state.pending, c.after.pending);
        EXPECT_EQ(step.action, c.action);
    }
}

}  // namespace
}  // namespace vod
