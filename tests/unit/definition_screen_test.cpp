// The definition screens and the conversion driven as a user drives them:
// what ends in the selected slot, what is asked, and what the conversion
// leaves in both files.
#include <gtest/gtest.h>

#include "context/hierarchy_removal.hpp"
#include "hierarchy/definition_screens.hpp"
#include "hierarchy_screen_rig.hpp"

namespace vod {
namespace {

using namespace testing_support;

// Under the Main Screen: a picture node 1 calling a menu 11 that calls two
// viewable items, one of which calls one more.
HierarchyBytes menu_with_subtree() {
    // The number after each key is the node's item reference: a positive one names a viewable
    // item, 0 makes the node a menu and -1 an external program. So node 11 is the menu whose
    // removal takes 111, 112 and 1121, and node 2 is a program with nothing under it.
    return hierarchy_file({{"1", 1}, {"11", 0}, {"111", 2}, {"112", 3}, {"1121", 2}, {"2", -1}});
}
// Entry i is the reference count of item i + 1 and has to agree with the tree above: item 1 is
// named by node 1, item 2 by nodes 111 and 1121, item 3 by node 112. The conversion tests work out
// their expected counts from this.
const std::vector<std::int32_t> subtree_counts{1, 2, 1};

// A pending request stands for a slot that already holds a picked item which the file does not
// have yet.
DefinitionRequest add_mode(bool pending = false) {
    DefinitionRequest r;
    r.caller = DefinitionRequest::Caller::add_mode;
    r.pending = pending;
    return r;
}
DefinitionRequest change_mode() {
    DefinitionRequest r;
    r.caller = DefinitionRequest::Caller::change_mode;
    return r;
}

struct MenuCase {
    const char* name;
    const char* script;
    DefinitionEnd end;
    const char* slot_name;
    // 0 means that no actuation character was entered.
    std::uint8_t actuation;
};

// The Main Screen calls nodes 1 and 2, so slot 2 is its first free one. A saved definition turns
// that slot into a menu; a screen that is left must hand it back still empty.
TEST(MenuDefinition, WhatTheUserLeavesInAFreeSlot) {
    // Typing starts in the name field, Enter goes to the next field, and Tab switches between the
    // fields and the button bar. That is why a script presses Tab again after closing a notice
    // raised from the bar, before it types. In the Hotspot case the first Esc closes the notice,
    // the second raises the question about changes because "Lobby" was typed, and Continue then
    // leaves.
    const std::vector<MenuCase> cases = {
        {"typed and continued",
         "expect Menu Definition\nexpect Menu Name:\nexpect-not Ext Prog\nexpect-not    Up   \n"
         "type Lobby\nkey Enter\ntype LOBBY.ICO\nkey Enter\ntype L\nkey Tab\n"
         "click-text Continue\n",
         DefinitionEnd::saved, "Lobby", 'L'},
        {"Continue with an empty name",
         "key Tab\nclick-text Continue\nexpect Enter a menu name.\nkey Esc\n"
         "expect Menu Definition\nkey Tab\ntype Hall\nkey Tab\nclick-text Continue\n",
         DefinitionEnd::saved, "Hall", 0},
        {"Escape with nothing typed", "key Esc\n", DefinitionEnd::left, "", 0},
        {"typed and deleted again leaves without asking", "type ab\nkey Backspace 2\nkey Esc\n",
         DefinitionEnd::left, "", 0},
        {"typed, Escape asks, Continue leaves",
         "type Lobby\nkey Esc\nexpect Additions or changes have been made.\nclick-text Continue\n",
         DefinitionEnd::left, "", 0},
        {"typed, Escape asks, Escape stays",
         "type Lobby\nkey Esc\nexpect Additions or changes have been made.\nkey Esc\n"
         "expect Menu Definition\nkey Tab\nclick-text Continue\n",
         DefinitionEnd::saved, "Lobby", 0},
        {"Undo empties a new menu",
         "type Lobby\nkey Tab\nclick-text   Undo  \nkey Tab\ntype Hall\nkey Tab\n"
         "click-text Continue\n",
         DefinitionEnd::saved, "Hall", 0},
        {"Hotspot at the Main Screen",
         "type Lobby\nkey Tab\nclick-text Hotspot \nexpect The calling item must be a viewable\n"
         "key Esc\nkey Esc\nclick-text Continue\n",
         DefinitionEnd::left, "", 0},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new rig and new files, so a slot filled by one script cannot reach the
        // next.
        ScriptedHierarchy rig(c.script);
        rig.files(item_file(subtree_counts), menu_with_subtree());
        rig.calling("0", 2);
        DefinitionResult result;
        rig.run([&] { result = define_menu(rig.editor(), add_mode()); });
        const HierarchyRecord& slot = rig.designer().called_item_table[2];
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(slot.name, c.slot_name);
        EXPECT_EQ(slot.actuation_char, c.actuation);
        // The reference tells a defined slot from a free one, so it is checked as well as the
        // name: a left screen must not leave a nameless menu behind.
        EXPECT_EQ(slot.item_ref, c.end == DefinitionEnd::saved ? HierarchyRecord::menu_ref
                                                               : HierarchyRecord::empty_slot_ref);
        // The first case alone expects 'L', and it is also the one that types an icon path.
        if (c.actuation == 'L') {
            EXPECT_EQ(slot.icon_path, "LOBBY.ICO");
        }
        // The screens never write the file.
        EXPECT_EQ(read_bytes("DEMO.kvh"), menu_with_subtree());
    }
}

TEST(MenuDefinition, UndoOnAStoredMenuBringsBackItsValues) {
    // Node 11 lies below the Main Screen and has no changes yet, so both Up and Down are on the
    // bar. End jumps to the last field, the actuation character, where the X is typed.
    ScriptedHierarchy rig(
        "expect node 11\nexpect    Up   \nexpect   Down  \nkey End\ntype X\nkey Tab\n"
        "click-text   Undo  \nkey Tab\nclick-text   Save  \n");
    rig.files(item_file(subtree_counts), menu_with_subtree());
    rig.calling("1", 0);
    DefinitionResult result;
    rig.run([&] { result = define_menu(rig.editor(), change_mode()); });
    const HierarchyRecord& slot = rig.designer().called_item_table[0];
    EXPECT_EQ(result.end, DefinitionEnd::saved);
    EXPECT_EQ(slot.name, "node 11");
    EXPECT_EQ(slot.icon_path, "ICON.PCX");
    // The script touched this field and no other, so this is the check that shows Undo restored
    // the stored value instead of emptying the field as for a new menu.
    EXPECT_EQ(slot.actuation_char, 'k');
}

TEST(MenuDefinition, UpAndDownMoveTheCallingItem) {
    struct Case {
        const char* name;
        const char* script;
        DefinitionEnd end;
        std::string calling_key;
        int count;
    };
    // Starting from node 1 with slot 0 selected, Up makes the Main Screen the calling item, with
    // nodes 1 and 2 as its called items. Down makes the edited menu 11 the calling item, with 111
    // and 112. Both counts are therefore 2, and the key is what tells the moves apart.
    const std::vector<Case> cases = {
        {"Up", "key Tab\nclick-text    Up   \n", DefinitionEnd::moved_up, "0", 2},
        {"Down", "key Tab\nclick-text   Down  \n", DefinitionEnd::moved_down, "11", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHierarchy rig(c.script);
        rig.files(item_file(subtree_counts), menu_with_subtree());
        rig.calling("1", 0);
        DefinitionResult result;
        rig.run([&] { result = define_menu(rig.editor(), change_mode()); });
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(rig.designer().calling_item_record.key, c.calling_key);
        EXPECT_EQ(rig.designer().hierarchy.called_item_count, c.count);
    }
}

TEST(ExternalProgramDefinition, NameAndCommandAreBothNeeded) {
    // With both fields empty the name is asked for first; the command is asked for once the name
    // is there. After each notice Tab returns to the fields, and End reaches the command, the last
    // field.
    ScriptedHierarchy rig(
        "expect External Program Definition\nexpect Execution Command:\nexpect-not   Menu  \n"
        "key Tab\nclick-text Continue\nexpect Enter item name/button text.\nkey Esc\n"
        "key Tab\ntype Editor\nkey Tab\nclick-text Continue\nexpect Enter execution command.\n"
        "key Esc\nkey Tab\nkey End\ntype EDIT.EXE\nkey Tab\nclick-text Continue\n");
    rig.files(item_file(subtree_counts), menu_with_subtree());
    rig.calling("0", 2);
    // A leftover value is planted so that the check below proves that saving clears it.
    rig.designer().called_item_table[2].spare = "stale";
    DefinitionResult result;
    rig.run([&] { result = define_external_program(rig.editor(), add_mode()); });
    const HierarchyRecord& slot = rig.designer().called_item_table[2];
    EXPECT_EQ(result.end, DefinitionEnd::saved);
    EXPECT_EQ(slot.name, "Editor");
    EXPECT_EQ(slot.command, "EDIT.EXE");
    EXPECT_EQ(slot.spare, "");
    EXPECT_EQ(slot.item_ref, HierarchyRecord::external_program_ref);
}

// --- conversion ---------------------------------------------------------------

struct ConversionCase {
    const char* name;
    const char* script;
    bool converted;
};

// Agreeing to the question is not enough to delete anything: the third case answers Yes, leaves
// the program screen, and both files must be as before. The subordinates go only when the program
// is saved.
TEST(Conversion, AMenuWithASubtreeInChangeMode) {
    const std::vector<ConversionCase> cases = {
        {"Yes, then the program saved",
         "expect Changing this item to an external program\n"
         "expect will cause the subordinates to be deleted.\nexpect Do you wish to continue?\n"
         "key Tab\nkey Enter\nexpect External Program Definition\ntype Editor\nkey End\n"
         "type EDIT.EXE\nkey Tab\nclick-text   Save  \n",
         true},
        {"Escape to the question", "key Esc\n", false},
        {"Yes, then the program left", "click-text   Yes   \nkey Esc\n", false},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHierarchy rig(c.script);
        // The mode must allow bytes in the middle of a file to be overwritten, since a conversion
        // lowers counts inside existing item records.
        rig.files(item_file(subtree_counts), menu_with_subtree(), "r+b");
        rig.calling("1", 0);
        // The row holds item 2 with its count of 2, so the test can see that the loaded item
        // window follows the file.
        rig.editor().lists.item_window.entries[0] = {"Item 2", 2, 2};
        DefinitionResult result;
        rig.run([&] { result = define_as_external_program(rig.editor(), change_mode()); });
        const HierarchyRecord& slot = rig.designer().called_item_table[0];
        HierarchyBytes expected = menu_with_subtree();
        // The removal pass itself supplies the expected bytes, applied to a copy of the tree. It
        // takes what lies under 11 and leaves 11.
        if (c.converted) (void)remove_subordinates(expected, "11");
        EXPECT_EQ(read_bytes("DEMO.kvh"), expected);
        const Bytes items = read_bytes("DEMO.kvv");
        EXPECT_EQ(reference_count_of(items, 1), 1);
        // Item 2 loses nodes 111 and 1121, 2 - 2 = 0, and item 3 loses node 112, 1 - 1 = 0. Item 1
        // is named by node 1, outside the branch, and keeps its count.
        EXPECT_EQ(reference_count_of(items, 2), c.converted ? 0 : 2);
        EXPECT_EQ(reference_count_of(items, 3), c.converted ? 0 : 1);
        EXPECT_EQ(result.end, c.converted ? DefinitionEnd::saved : DefinitionEnd::left);
        if (c.converted) {
            // The node keeps its key; the caller rewrites it as the program.
            EXPECT_EQ(slot.key, "11");
            EXPECT_EQ(slot.item_ref, HierarchyRecord::external_program_ref);
            EXPECT_EQ(slot.command, "EDIT.EXE");
            // Each entry pairs an item number with the change to its count, summed per item: two
            // nodes named item 2, which gives one entry of -2.
            EXPECT_EQ(result.deltas.entries(), (std::vector<ReferenceDelta>{{2, -2}, {3, -1}}));
            EXPECT_EQ(rig.editor().lists.item_window.entries[0].reference_count, 0);
        } else {
            EXPECT_EQ(slot.item_ref, HierarchyRecord::menu_ref);
            EXPECT_EQ(slot.name, "node 11");
        }
        // The calling item and its called items are those of before.
        EXPECT_EQ(rig.designer().calling_item_record.key, "1");
    }
}

TEST(Conversion, FromTheMenuScreenAsksAndReopensTheMenuOnEscape) {
    // Escape at the question returns to the menu screen, from which the conversion can be started
    // again. The program screen opened this way has no Menu button, so the user cannot switch back
    // and forth between the two.
    ScriptedHierarchy rig(
        "key Tab\nclick-text Ext Prog\nexpect Do you wish to continue?\nkey Esc\n"
        "expect Menu Definition\nkey Tab\nclick-text Ext Prog\nclick-text   Yes   \n"
        "expect External Program Definition\nexpect-not   Menu  \ntype Ed\nkey End\ntype ED\n"
        "key Tab\nclick-text   Save  \n");
    rig.files(item_file(subtree_counts), menu_with_subtree(), "r+b");
    rig.calling("1", 0);
    DefinitionResult result;
    rig.run([&] { result = define_menu(rig.editor(), change_mode()); });
    HierarchyBytes expected = menu_with_subtree();
    (void)remove_subordinates(expected, "11");
    EXPECT_EQ(result.end, DefinitionEnd::saved);
    EXPECT_EQ(read_bytes("DEMO.kvh"), expected);
    EXPECT_EQ(rig.designer().called_item_table[0].item_ref, HierarchyRecord::external_program_ref);
    // The deltas of the conversion must come out through the result of define_menu, although the
    // program screen did the saving.
    EXPECT_EQ(result.deltas.entries(), (std::vector<ReferenceDelta>{{2, -2}, {3, -1}}));
}

TEST(Conversion, AProgramIsEditedWithoutTheQuestion) {
    // Slot 1 of the Main Screen is node 2, already a program, so there are no subordinates to warn
    // about and the screen opens at once with the stored name.
    ScriptedHierarchy rig(
        "expect-not Do you wish to continue?\nexpect External Program Definition\n"
        "expect node 2\nkey Tab\nclick-text   Save  \n");
    rig.files(item_file(subtree_counts), menu_with_subtree());
    rig.calling("0", 1);
    DefinitionResult result;
    rig.run([&] { result = define_as_external_program(rig.editor(), change_mode()); });
    EXPECT_EQ(result.end, DefinitionEnd::saved);
    EXPECT_EQ(read_bytes("DEMO.kvh"), menu_with_subtree());
}

// A viewable item picked in add mode and not yet stored: the question is
// asked, and nothing of the file is removed (neither the Main Screen's
// called items nor the calling item's).
TEST(Conversion, APendingViewableItemIsAskedAboutAndRemovesNothing) {
    ScriptedHierarchy rig(
        "expect Do you wish to continue?\nclick-text   Yes   \ntype Editor\nkey End\n"
        "type EDIT.EXE\nkey Tab\nclick-text Continue\n");
    rig.files(item_file(subtree_counts), menu_with_subtree());
    // Node 1 calls node 11 alone, so slot 1 is free and can play the picked item.
    rig.calling("1", 1);
    HierarchyRecord& slot = rig.designer().called_item_table[1];
    // Reference 2 makes the slot a viewable item, as a pick would, while the file gets no node for
    // it.
    slot.item_ref = 2;
    slot.name = "VIEWABLE ITEM";
    DefinitionResult result;
    rig.run([&] { result = define_as_external_program(rig.editor(), add_mode(true)); });
    EXPECT_EQ(result.end, DefinitionEnd::saved);
    EXPECT_TRUE(result.deltas.empty());
    EXPECT_EQ(read_bytes("DEMO.kvh"), menu_with_subtree());
    EXPECT_EQ(read_bytes("DEMO.kvv"), item_file(subtree_counts));
    EXPECT_EQ(slot.item_ref, HierarchyRecord::external_program_ref);
    // The unstored slot has the key "0", which is also the key of the Main Screen. A removal that
    // went by this key would aim at the Main Screen's own called items, so a pending slot must
    // skip it.
    EXPECT_EQ(slot.key, "0");
}

}  // namespace
}  // namespace vod
