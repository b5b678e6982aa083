// The definition screens' decisions as tables: the bar each caller sees,
// and what each command does to the current field, the focus and the
// screen.
#include <gtest/gtest.h>

#include "hierarchy/definition_step.hpp"

namespace vod {
namespace {

namespace c = definition_code;
using K = DefinitionKind;

// The bars are compared as ordered lists, so a button in the wrong place fails too. Up and Down
// need change mode without pending changes; the Main Screen has no Up, and a program has no Down.
// Add mode offers Continue where the others offer Save.
TEST(DefinitionBar, EveryCallerAndKind) {
    struct Case {
        const char* name;
        K kind;
        DefinitionBarContext context;
        std::vector<std::uint8_t> bar;
    };
    // The four flags go by position: change mode, opened by the twin screen, changes pending,
    // calling item is the Main Screen.
    const DefinitionBarContext add{false, false, false, false};
    const DefinitionBarContext add_pending{false, false, true, false};
    const DefinitionBarContext change_below{true, false, false, false};
    const DefinitionBarContext change_main{true, false, false, true};
    const DefinitionBarContext change_pending{true, false, true, false};
    // The change mode flag is false here, yet the bar has Save and not Continue: being opened by
    // the twin decides that. It also drops the button that would switch back to the twin.
    const DefinitionBarContext twin{false, true, false, false};
    const std::vector<Case> cases = {
        {"menu, add mode", K::menu, add, {c::undo, c::continue_button, c::hotspot, c::escape}},
        {"menu, add mode, item pending",
         K::menu,
         add_pending,
         {c::undo, c::continue_button, c::hotspot, c::escape}},
        {"menu, change mode below the Main Screen",
         K::menu,
         change_below,
         {c::up, c::down, c::undo, c::save, c::hotspot, c::ext_prog, c::escape}},
        {"menu, change mode at the Main Screen",
         K::menu,
         change_main,
         {c::down, c::undo, c::save, c::hotspot, c::ext_prog, c::escape}},
        {"menu, change mode with changes",
         K::menu,
         change_pending,
         {c::undo, c::save, c::hotspot, c::ext_prog, c::escape}},
        {"menu opened by its twin", K::menu, twin, {c::undo, c::save, c::hotspot, c::escape}},
        {"program, add mode",
         K::external_program,
         add,
         {c::undo, c::continue_button, c::hotspot, c::escape}},
        {"program, change mode below the Main Screen",
         K::external_program,
         change_below,
         {c::up, c::undo, c::save, c::menu, c::hotspot, c::escape}},
        {"program, change mode at the Main Screen",
         K::external_program,
         change_main,
         {c::undo, c::save, c::menu, c::hotspot, c::escape}},
        {"program, change mode with changes",
         K::external_program,
         change_pending,
         {c::undo, c::save, c::menu, c::hotspot, c::escape}},
        {"program opened by its twin",
         K::external_program,
         twin,
         {c::undo, c::save, c::hotspot, c::escape}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(definition_bar(k.kind, k.context), k.bar);
    }
}

// A step is worked out from the kind, the state and the code alone. It does not know which buttons
// the bar shows, so the kind is what rules out a button: Down does nothing on a program, Menu
// nothing on a menu.
TEST(DefinitionStep, WholeTable) {
    using A = DefinitionAction;
    using F = DefinitionFocus;
    struct Case {
        const char* name;
        K kind;
        // The field index counts from 0, so the last one is 2 on a menu and 3 on a program.
        DefinitionState before;
        int code;
        DefinitionState after;
        A action;
    };
    // The second field has a neighbour on either side on both screens, so a move up or down shows
    // in the result.
    const DefinitionState second{1, F::fields};
    // The Up and Down keys move between fields, while the buttons of the same names ask for a move
    // of the calling item and leave the field alone. The codes of the entry areas count down from
    // 0xFF: 0xFF - 0xFD = 2 selects the third field and 0xFC the fourth. A menu has no fourth
    // field, so there 0xFC changes neither field nor focus. Tab keeps the field index, so a second
    // Tab returns to the field that was left.
    const std::vector<Case> cases = {
        {"Esc leaves", K::menu, second, c::escape_key, second, A::leave},
        {"the Escape button leaves", K::menu, second, c::escape, second, A::leave},
        {"Home", K::menu, second, c::home, {0, F::fields}, A::none},
        {"End on the menu", K::menu, second, c::end, {2, F::fields}, A::none},
        {"End on the program", K::external_program, second, c::end, {3, F::fields}, A::none},
        {"Up", K::menu, second, c::up_key, {0, F::fields}, A::none},
        {"Up stays on the first", K::menu, {0, F::fields}, c::up_key, {0, F::fields}, A::none},
        {"Down", K::menu, second, c::down_key, {2, F::fields}, A::none},
        {"Enter moves on", K::menu, second, c::enter, {2, F::fields}, A::none},
        {"Down stays on the last menu field",
         K::menu,
         {2, F::fields},
         c::down_key,
         {2, F::fields},
         A::none},
        {"Enter reaches the command",
         K::external_program,
         {2, F::fields},
         c::enter,
         {3, F::fields},
         A::none},
        {"Tab to the bar", K::menu, second, c::tab, {1, F::bar}, A::none},
        {"Tab back", K::menu, {1, F::bar}, c::tab, second, A::none},
        {"an entry's area takes the focus", K::menu, {0, F::bar}, 0xFD, {2, F::fields}, A::none},
        {"the command's area", K::external_program, {0, F::bar}, 0xFC, {3, F::fields}, A::none},
        {"no fourth field on the menu", K::menu, {0, F::bar}, 0xFC, {0, F::bar}, A::none},
        {"Save", K::menu, second, c::save, second, A::save},
        {"Continue", K::external_program, second, c::continue_button, second, A::save},
        {"Undo", K::menu, second, c::undo, second, A::undo},
        {"Up button", K::menu, second, c::up, second, A::move_up},
        {"Down button", K::menu, second, c::down, second, A::move_down},
        {"no Down on the program", K::external_program, second, c::down, second, A::none},
        {"Hotspot", K::external_program, second, c::hotspot, second, A::hotspot},
        {"Ext Prog on the menu", K::menu, second, c::ext_prog, second, A::switch_to_twin},
        {"Menu on the program", K::external_program, second, c::menu, second, A::switch_to_twin},
        {"no Menu on the menu", K::menu, second, c::menu, second, A::none},
        {"anything else", K::menu, second, 0x42, second, A::none},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const DefinitionStep step = definition_step(k.kind, k.before, k.code);
        // Field and focus are checked for action rows too: a button such as Save or Undo must not
        // move the user's place.
        EXPECT_EQ(step.state.field, k.after.field);
        EXPECT_EQ(step.state.focus, k.after.focus);
        EXPECT_EQ(step.action, k.action);
    }
}

TEST(DefinitionFields, RowsAndWidthsOfBothPanels) {
    const auto menu = definition_fields(K::menu);
    // ASSERT stops the test here if the size is wrong, because the lines below index into the
    // list.
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].label, "Menu Name:");
    // Rows are offsets from the middle of the screen, negative above it and positive below.
    EXPECT_EQ(menu[0].row_from_middle, -2);
    // Taking 6 from the last column gives the width of the entry, so a last column of 46 means 40
    // characters.
    EXPECT_EQ(menu[0].last_col - 6, 40);
    EXPECT_EQ(menu[1].last_col - 6, 60);
    EXPECT_EQ(menu[2].row_from_middle, 4);
    // The actuation field takes a single character.
    EXPECT_EQ(menu[2].last_col - 6, 1);
    const auto program = definition_fields(K::external_program);
    ASSERT_EQ(program.size(), 4u);
    EXPECT_EQ(program[0].label, "Item Name\\Button Text:");
    // The command comes last, at index 3, which is where End and area code 0xFC lead on the
    // program screen.
    EXPECT_EQ(program[3].label, "Execution Command:");
    EXPECT_EQ(program[3].row_from_middle, 5);
    EXPECT_EQ(definition_panel(K::menu).rows, 13);
    EXPECT_EQ(definition_panel(K::external_program).top_from_middle, -8);
}

}  // namespace
}  // namespace vod
