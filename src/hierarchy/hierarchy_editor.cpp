/*
 * Runs the command loop of the hierarchy editor for one calling item and the items it calls. Each
 * pass builds the button bar from the designer's data, waits for a command, has editor_step turn
 * it into a new state and an action, and then carries the action out. The highlighted row is held
 * as a code in the state, as the inverted row in the lists, and through the cursor row as the
 * designer's selected slot, so these move together. The item window and the main screen are set up
 * before the first drawing, which reads both.
 */
#include "hierarchy/hierarchy_editor.hpp"

#include "context/hierarchy_file.hpp"
#include "context/item_file.hpp"
#include "hierarchy/add_mode.hpp"
#include "hierarchy/called_list.hpp"
#include "hierarchy/change_mode.hpp"
#include "hierarchy/deletion.hpp"
#include "hierarchy/hierarchy_bars.hpp"
#include "hierarchy/hierarchy_codes.hpp"
#include "hierarchy/hierarchy_screen.hpp"
#include "hierarchy/item_window.hpp"
#include "hierarchy/list_movement.hpp"
#include "screen/dialogs.hpp"

namespace vod {
namespace {

namespace code = hierarchy_code;

// These are the same six keys is_movement accepts. The two must agree: a key listed here alone
// would come out of editor_step as no action.
constexpr std::array<std::uint8_t, 6> list_keys{code::home,      code::end,    code::page_up,
                                                code::page_down, code::up_key, code::down_key};

bool is_movement(int c) {
    return c == code::home || c == code::end || c == code::page_up || c == code::page_down ||
           c == code::up_key || c == code::down_key;
}

class HierarchyEditor {
public:
    explicit HierarchyEditor(EditorScreen& d) : d_(d) {}
    void run();

private:
    EditorView view() const;
    void after_mode();
    void move(int key);

    EditorScreen& d_;
    EditorState state_{};
    BarFocus focus_{};
};

EditorView HierarchyEditor::view() const {
    EditorView v;
    // Rows from W on count as unused and are not looked up, so on a screen with fewer than 16 rows
    // the code of an undisplayed row cannot become the highlight.
    for (int row = 0; row < code::visible_called_rows; ++row)
        v.row_used[static_cast<std::size_t>(row)] =
            row < editor_layout(d_).W && row_used(d_, code::called_row_code(row));
    return v;
}

// After " Up ", " Down ", " Add " and " Change ": row 0, nothing
// highlighted, the bar focused.
void HierarchyEditor::after_mode() {
    highlight_called_row(d_, 0);
    d_.set_list_position(d_.lists.first_visible_slot, 0);
    state_ = EditorState{};
}

// Works out the new position first and redraws the list and its bar when the first visible slot
// changes. Redrawing resets the recorded highlight to 0, so the highlight has to be set after it.
// Without scrolling, highlight_called_row turns the old row back itself.
void HierarchyEditor::move(int key) {
    const ListPosition at{d_.lists.first_visible_slot, d_.lists.cursor_row};
    const ListPosition to = move_in_called_list(at, key, used_slots(d_.designer.called_item_table),
                                                editor_layout(d_).W);
    if (to.first_visible_slot != at.first_visible_slot) {
        d_.set_list_position(to.first_visible_slot, to.cursor_row);
        draw_called_items(d_, to.first_visible_slot);
        set_up_called_bar(d_);
    } else {
        d_.set_list_position(to.first_visible_slot, to.cursor_row);
    }
    const int row = code::called_row_code(to.cursor_row);
    // The cursor may rest on a free row: the selected slot follows it, but nothing is highlighted,
    // and " Down " then asks for a selection. Row 3 has the code FFh - 3 = FCh.
    state_.highlighted = row_used(d_, row) ? row : 0;
    highlight_called_row(d_, state_.highlighted);
}

void HierarchyEditor::run() {
    const Geometry& g = d_.designer.screen.geometry;
    const EditorLayout l = editor_layout(d_);
    for (;;) {
        // Worked out anew on each pass, since going up or down, adding, changing and deleting can
        // alter the calling item, the table or the selected slot.
        const bool main = is_main_screen(d_.designer.calling_item_record.key);
        const bool down =
            slot_used(d_.designer.called_item_table[0]) &&
            selected_called_item(d_).item_ref != HierarchyRecord::external_program_ref;
        const std::vector<BarButton> bar = editor_bar({main, down, false});
        HierarchyWait wait;
        wait.bar = bar;
        wait.bar_focus = &focus_;
        wait.bar_focused = state_.focus == EditorFocus::bar;
        wait.called_row_areas = true;
        wait.list_keys = list_keys;
        const Command command = wait_hierarchy(d_, wait);
        const EditorStep step = editor_step(state_, command.code, view());
        // Stored before the action runs, so that the cases below read the new highlight and
        // after_mode can still reset it.
        state_ = step.state;
        switch (step.action) {
            case EditorAction::leave:
                d_.designer.driver.close_window(l.called_box());
                d_.designer.driver.close_window(l.items_box());
                d_.designer.driver.clear_rows(0);
                return;
            case EditorAction::highlight:
                // Keeps the selected slot in step with the highlight: with first visible slot 4
                // and code FDh, the row is 2 and the selected slot 6. Without a highlight it falls
                // back to the first visible slot.
                if (state_.highlighted != 0)
                    d_.set_list_position(d_.lists.first_visible_slot,
                                         code::called_row_of(state_.highlighted));
                else
                    d_.set_list_position(d_.lists.first_visible_slot, 0);
                highlight_called_row(d_, state_.highlighted);
                break;
            case EditorAction::move: {
                // The page areas of the scroll bar are turned into the matching keys, because move
                // hands its code on as a movement key.
                const int key = command.code == code::called_page_up     ? code::page_up
                                : command.code == code::called_page_down ? code::page_down
                                                                         : command.code;
                move(key);
                break;
            }
            case EditorAction::up:
                ascend_to_calling_item(d_, Redraw::yes);
                after_mode();
                break;
            case EditorAction::down:
                // When no descent takes place the state is kept, so the highlight stays on the
                // item the user chose.
                if (descend_to_called_item(d_, Redraw::yes) == LevelMove::descended) after_mode();
                break;
            case EditorAction::select_message:
                select_a_called_item_message(d_);
                break;
            case EditorAction::add:
                highlight_called_row(d_, 0);
                add_called_items(d_);
                // Blanks the 13 cells at the right end of row 0, the width of both mode texts.
                d_.designer.driver.clear_area(0, g.C - 13, 13, 1);
                after_mode();
                break;
            case EditorAction::change:
                change_called_items(d_, state_.highlighted);
                after_mode();
                break;
            case EditorAction::remove: {
                const int row = state_.highlighted;
                highlight_called_row(d_, 0);
                const DeletionReport report = delete_called_item(d_, row);
                // The lists are redrawn after an actual deletion. The item window is among them
                // because its marks depend on the reference counts, and a mark must go when its
                // count reaches 0.
                if (report.outcome == DeletionOutcome::deleted) {
                    draw_called_items(d_, d_.lists.first_visible_slot);
                    set_up_called_bar(d_);
                    draw_item_window(d_);
                }
                after_mode();
                break;
            }
            case EditorAction::none:
                break;
        }
    }
}

}  // namespace

// Takes the state by value and touches neither screen nor designer; run carries out the action
// returned. Add, change and remove are returned even when no row is highlighted, so their handlers
// can receive row code 0.
EditorStep editor_step(EditorState state, int c, const EditorView& view) {
    auto used = [&](int row_code) {
        const int row = code::called_row_of(row_code);
        return row >= 0 && row < code::visible_called_rows &&
               view.row_used[static_cast<std::size_t>(row)];
    };
    switch (c) {
        case code::escape_key:
        case code::escape:
            return {state, EditorAction::leave};
        case code::tab:
            state.focus = state.focus == EditorFocus::bar ? EditorFocus::list : EditorFocus::bar;
            // Entering the list without a highlight picks its first row if that is used: from bar
            // focus with 0 highlighted, the result is list focus with FFh. In an empty list the
            // focus still changes, with no action.
            if (state.focus == EditorFocus::list && state.highlighted == 0 &&
                used(code::first_called_row)) {
                state.highlighted = code::first_called_row;
                return {state, EditorAction::highlight};
            }
            return {state, EditorAction::none};
        case code::up:
            return {EditorState{}, EditorAction::up};
        case code::down:
            if (state.highlighted == 0) return {state, EditorAction::select_message};
            return {state, EditorAction::down};
        case code::add:
            return {state, EditorAction::add};
        case code::change:
            return {state, EditorAction::change};
        case code::remove:
            return {state, EditorAction::remove};
        case code::called_page_up:
        case code::called_page_down:
            state.focus = EditorFocus::list;
            return {state, EditorAction::move};
        default:
            break;
    }
    if (is_movement(c)) return {state, EditorAction::move};
    if (code::is_called_row(c)) {
        // Choosing an unused row leaves both the focus and the previous highlight as they were.
        if (!used(c)) return {state, EditorAction::none};
        state.highlighted = c;
        state.focus = EditorFocus::list;
        return {state, EditorAction::highlight};
    }
    return {state, EditorAction::none};
}

void edit_item_hierarchy(Designer& designer) {
    if (!designer.items_present) {
        message_box(designer.screen, caller(nullptr),
                    {"Define viewable items first.", " ", "(Press ESCAPE to continue.)"});
        return;
    }
    // The screen's state starts afresh each time the editor opens.
    EditorScreen d(designer);
    // The window is loaded and the main screen made current before drawing, because the drawing
    // reads the window's entries, its live count and the calling item.
    start_item_window(d);
    set_main_screen(d);
    d.set_list_position(0, 0);
    d.lists.highlighted_called_row = 0;
    d.lists.highlighted_item_row = 0;
    draw_hierarchy_screen(d);
    HierarchyEditor editor(d);
    // Without a hierarchy, add mode comes first. The header, highlight and cursor row are then put
    // back by hand to match the fresh state the editor object starts with.
    if (!d.designer.hierarchy_present) {
        add_called_items(d);
        d.designer.driver.clear_area(0, d.designer.screen.geometry.C - 13, 13, 1);
        highlight_called_row(d, 0);
        d.set_list_position(d.lists.first_visible_slot, 0);
    }
    editor.run();
}

}  // namespace vod
