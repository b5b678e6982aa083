// The hierarchy editor's pure parts: the layout at each height, the bars,
// the Called Items movement, and the decisions of the editor and its two
// modes, as tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hierarchy/editor_layout.hpp"
#include "hierarchy/hierarchy_bars.hpp"
#include "hierarchy/hierarchy_codes.hpp"
#include "hierarchy/hierarchy_editor.hpp"
#include "hierarchy/list_movement.hpp"
#include "hierarchy/mode_focus.hpp"

namespace vod {
namespace {

namespace code = hierarchy_code;

// The expected rows follow a pattern: the label row is half of R rounded down, the first called
// row is three below it, and the box ends W rows below that. For 25 rows this is 12, 15 and 15 + 7
// = 22. H and W are the same at 43 and 60 rows, so a taller screen only moves the box down.
TEST(EditorLayoutTest, RowsAtEachHeight) {
    struct Case {
        int R, H, W, label_row, first_called_row, called_box_bottom;
    };
    const Case cases[] = {
        {25, 10, 7, 12, 15, 22},
        {43, 19, 16, 21, 24, 40},
        {60, 19, 16, 30, 33, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.R);
        const EditorLayout l = editor_layout(Geometry{c.R, 80, 640, 480, 4});
        EXPECT_EQ(l.H, c.H);
        EXPECT_EQ(l.W, c.W);
        EXPECT_EQ(l.label_row(), c.label_row);
        EXPECT_EQ(l.called_row(0), c.first_called_row);
        EXPECT_EQ(l.called_box().bottom_row, c.called_box_bottom);
        // At 25 and 43 rows the box ends exactly at R - 3 (22 and 40), so one more row in either
        // layout would break this.
        EXPECT_LT(l.called_box().bottom_row, c.R - 2) << "the box ends above the bar";
        EXPECT_EQ(l.called_box().left_col, 40);
        EXPECT_EQ(l.called_bar_col(), 78);
    }
}

// The captions keep their padding, so a comparison checks the text, its centring in eight
// characters and the order of the buttons together.
std::vector<std::string> captions(const std::vector<BarButton>& bar) {
    std::vector<std::string> list;
    for (const BarButton& b : bar) list.emplace_back(b.caption);
    return list;
}

// The first flag means the Main Screen and removes Up, and the second offers Down. The third, for
// a pending item or changes, puts Undo with Continue or Save where Up and Down would stand, so the
// level cannot be left by those buttons until the work is settled.
TEST(HierarchyBarsTest, ButtonsLeftToRight) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<BarButton> bar;
        V expected;
    };
    const Case cases[] = {
        {"editor at the Main Screen, no called item", editor_bar({true, false, false}),
         V{"  Add   ", " Change ", " Delete ", " Escape "}},
        {"editor below, Down offered", editor_bar({false, true, false}),
         V{"   Up   ", "  Down  ", "  Add   ", " Change ", " Delete ", " Escape "}},
        {"editor at the Main Screen, Down offered", editor_bar({true, true, false}),
         V{"  Down  ", "  Add   ", " Change ", " Delete ", " Escape "}},
        {"add mode with an item pending", add_mode_bar({false, true, true}),
         V{"  Undo  ", "Continue", "  Menu  ", "Hotspot ", "Ext Prog", " Escape "}},
        {"add mode, nothing pending, below", add_mode_bar({false, false, false}),
         V{"   Up   ", "  Menu  ", "Hotspot ", "Ext Prog", " Escape "}},
        {"add mode at the Main Screen", add_mode_bar({true, false, false}),
         V{"  Menu  ", "Hotspot ", "Ext Prog", " Escape "}},
        {"change mode with changes", change_mode_bar({false, true, true}),
         V{"  Undo  ", "  Save  ", "  Menu  ", "Hotspot ", "Ext Prog", " Escape "}},
        {"change mode without changes", change_mode_bar({false, true, false}),
         V{"   Up   ", "  Down  ", "  Menu  ", "Hotspot ", "Ext Prog", " Escape "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(captions(c.bar), c.expected);
    }
    // A position maps to the code of the button shown there.
    const std::vector<BarButton> five = editor_bar({true, true, false});
    // Positions count from 1. This bar has five buttons, Down first and Escape last, so position 6
    // lies past the end and gives 0, meaning no button.
    EXPECT_EQ(bar_code_at(five, 1), code::down);
    EXPECT_EQ(bar_code_at(five, 5), code::escape);
    EXPECT_EQ(bar_code_at(five, 6), 0);
    EXPECT_EQ(bar_code_at(add_mode_bar({false, false, false}), 1), code::up);
}

// The braces set all slots to false before the first n are marked. n must not exceed the 35 slots,
// as the index is not checked.
UsedSlots first_used(int n) {
    UsedSlots used{};
    for (int i = 0; i < n; ++i) used[static_cast<std::size_t>(i)] = true;
    return used;
}

// A ListPosition is the first visible slot and the cursor's row within the window, so the cursor
// is on the slot that is their sum. With 20 items the last used slot is 19.
TEST(CalledListMovementTest, KeysOnTwentyCalledItemsSevenRows) {
    struct Case {
        const char* name;
        ListPosition from;
        int key;
        ListPosition to;
    };
    // A page is 7 slots: from 7 PgDn goes to 14, but from 14 it would start at 21, past slot 19,
    // so nothing moves. PgUp from 3 stops at 0. End scrolls just far enough to show slot 19, hence
    // 13 + 6, and if 19 is already in view only the cursor moves, hence 14 + 5.
    const Case cases[] = {
        {"PgDn from the top shows slots 7 to 13", {0, 3}, code::page_down, {7, 0}},
        {"again: 14 to 19 and one empty row", {7, 0}, code::page_down, {14, 0}},
        {"once more: nothing", {14, 0}, code::page_down, {14, 0}},
        {"PgUp", {14, 2}, code::page_up, {7, 0}},
        {"PgUp near the top", {3, 2}, code::page_up, {0, 0}},
        {"End: slot 19 on the last row", {0, 0}, code::end, {13, 6}},
        {"End within the rows shown", {14, 0}, code::end, {14, 5}},
        {"Home", {13, 6}, code::home, {0, 0}},
        {"Up on the first row scrolls", {5, 0}, code::up_key, {4, 0}},
        {"Up at the top stays", {0, 0}, code::up_key, {0, 0}},
        {"Up moves the cursor", {5, 3}, code::up_key, {5, 2}},
        {"Down on the last row scrolls", {5, 6}, code::down_key, {6, 6}},
        {"Down before an empty slot stays", {13, 6}, code::down_key, {13, 6}},
        {"Down moves the cursor", {0, 0}, code::down_key, {0, 1}},
        {"another key leaves it", {2, 2}, code::enter, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(move_in_called_list(c.from, c.key, first_used(20), 7), c.to);
    }
    // With no items, neither End nor Down may produce a negative slot or put the cursor on an
    // empty row.
    EXPECT_EQ(move_in_called_list({0, 0}, code::end, first_used(0), 7), (ListPosition{0, 0}));
    EXPECT_EQ(move_in_called_list({0, 0}, code::down_key, first_used(0), 7), (ListPosition{0, 0}));
    // The cursor is on 19 + 15 = 34, and there is no slot 35 to scroll to.
    EXPECT_EQ(move_in_called_list({19, 15}, code::down_key, first_used(35), 16),
              (ListPosition{19, 15}))
        << "slot 34 is the last";
    // A full table: PgDn ends where End does, slot 34 on the last row.
    struct Full {
        int rows;
        ListPosition from;
        ListPosition to;
    };
    // The first visible slot is capped at 35 less the rows shown: 35 - 16 = 19 and 35 - 7 = 28.
    // From 16 a full page would start at 32, so it is cut back to 19.
    for (const Full& f : {Full{16, {16, 0}, {19, 0}}, Full{16, {19, 0}, {19, 0}},
                          Full{7, {21, 0}, {28, 0}}, Full{7, {28, 0}, {28, 0}}}) {
        SCOPED_TRACE(::testing::Message() << f.rows << " rows from " << f.from.first_visible_slot);
        EXPECT_EQ(move_in_called_list(f.from, code::page_down, first_used(35), f.rows), f.to);
        // Only the first visible slot is compared, because the cursor rows differ: PgDn puts it on
        // the first row and End on the last item.
        EXPECT_EQ(move_in_called_list(f.from, code::end, first_used(35), f.rows).first_visible_slot,
                  f.to.first_visible_slot);
    }
    // The cap depends on the table's 35 slots and not on the items used, so the window 19 to 34
    // may include a free slot.
    EXPECT_EQ(move_in_called_list({16, 0}, code::page_down, first_used(34), 16),
              (ListPosition{19, 0}))
        << "34 items: the page ends on the free slot 34";
}

TEST(HierarchyEditorStepTest, Table) {
    // Only the first two rows hold an item, which makes 0xFD, the third row, an empty one in the
    // cases below.
    EditorView view;
    view.row_used[0] = view.row_used[1] = true;
    const EditorState bar{};
    // Rows are coded downwards from 0xFF: 0xFF is the first, 0xFE the second. 0 means no row is
    // highlighted.
    const EditorState list_on_second{EditorFocus::list, 0xFE};
    struct Case {
        const char* name;
        EditorState state;
        int code;
        EditorStep step;
    };
    // The row codes serve both as the highlight in the state and as the input for pointing at a
    // row. Going Up resets the state, since the highlighted row belonged to the level being left,
    // while Down keeps it. Down needs a highlighted row and otherwise asks for one with a message.
    const Case cases[] = {
        {"Tab to the list highlights the first row",
         bar,
         code::tab,
         {{EditorFocus::list, 0xFF}, EditorAction::highlight}},
        {"Tab back to the bar keeps the highlight",
         list_on_second,
         code::tab,
         {{EditorFocus::bar, 0xFE}, EditorAction::none}},
        {"pointing at a used row", bar, 0xFE, {{EditorFocus::list, 0xFE}, EditorAction::highlight}},
        {"pointing at an empty row", bar, 0xFD, {bar, EditorAction::none}},
        {"Down without a highlighted row", bar, code::down, {bar, EditorAction::select_message}},
        {"Down with one", list_on_second, code::down, {list_on_second, EditorAction::down}},
        {"Up", list_on_second, code::up, {EditorState{}, EditorAction::up}},
        {"the Called Items bar pages",
         bar,
         code::called_page_down,
         {{EditorFocus::list, 0}, EditorAction::move}},
        {"a movement key", list_on_second, code::end, {list_on_second, EditorAction::move}},
        {" Add ", list_on_second, code::add, {list_on_second, EditorAction::add}},
        {" Change ", list_on_second, code::change, {list_on_second, EditorAction::change}},
        {" Delete ", list_on_second, code::remove, {list_on_second, EditorAction::remove}},
        {"Esc", bar, code::escape_key, {bar, EditorAction::leave}},
        {" Escape ", bar, code::escape, {bar, EditorAction::leave}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor_step(c.state, c.code, view), c.step);
    }
    EditorView empty;
    // Tab still moves the focus to the list, but the highlight stays 0 and nothing is drawn.
    EXPECT_EQ(editor_step(bar, code::tab, empty),
              (EditorStep{{EditorFocus::list, 0}, EditorAction::none}))
        << "an empty list gets no highlight";
}

TEST(ModeActionsTest, WhichListAKeyMoves) {
    struct Case {
        ModeFocus focus;
        int code;
        ListMove move;
    };
    // A plain movement key acts on the list that has the focus. The codes of a list's own bar act
    // on that list whatever the focus was, take the focus there and are turned into the plain key,
    // so items_page_up arrives as page_up. With the focus on the bar, Enter moves nothing.
    const Case cases[] = {
        {ModeFocus::called_list,
         code::down_key,
         {MovedList::called_list, code::down_key, ModeFocus::called_list}},
        {ModeFocus::item_list,
         code::down_key,
         {MovedList::item_window, code::down_key, ModeFocus::item_list}},
        {ModeFocus::called_list,
         code::items_page_up,
         {MovedList::item_window, code::page_up, ModeFocus::item_list}},
        {ModeFocus::item_list,
         code::called_page_down,
         {MovedList::called_list, code::page_down, ModeFocus::called_list}},
        {ModeFocus::bar, code::enter, {MovedList::none, 0, ModeFocus::bar}},
    };
    for (const Case& c : cases) EXPECT_EQ(list_move(c.focus, c.code), c.move);
    // Tab goes from the bar to the item list and from either list back to the bar, so repeated
    // Tabs do not reach the called list.
    EXPECT_EQ(focus_after_tab(ModeFocus::bar), ModeFocus::item_list);
    EXPECT_EQ(focus_after_tab(ModeFocus::called_list), ModeFocus::bar);
    EXPECT_EQ(focus_after_tab(ModeFocus::item_list), ModeFocus::bar);
}

}  // namespace
}  // namespace vod
