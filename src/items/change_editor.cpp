/*
 * Edits a stored item in place on the form until the user leaves. Each pass of the loop waits for
 * one command, lets change_editor_step turn it into a new state and an action, stores the state
 * and then carries out the action. Edits go straight into the designer's current item record,
 * while a copy of the last loaded or saved item serves undo and abandoning. The file is written
 * only by a save, and the pending flag decides both which buttons are offered and whether leaving
 * asks first.
 */
#include "items/change_editor.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "context/item_file.hpp"
#include "context/shown_fault.hpp"
#include "items/item_bar.hpp"
#include "items/pick_list.hpp"
#include "screen/dialogs.hpp"
#include "viewer/view_item.hpp"

namespace vod {
namespace {

// The bar functions below index this table by place: the first three buttons are dropped while
// changes are pending, and the five from Undo on are on every bar.
constexpr std::array<BarButton, 8> all_buttons{{
    {"   Up   ", item_code::up},
    {"  Down  ", item_code::down},
    {" Search ", item_code::search},
    {"  Undo  ", item_code::undo},
    {" Erase  ", item_code::erase},
    {"  View  ", item_code::view},
    {"  Save  ", item_code::save},
    {" Escape ", item_code::escape},
}};

constexpr std::string_view mode_text = "mode: change ";

class ChangeEditor {
public:
    ChangeEditor(Designer& d, const BlockPtr& caller_buffer, BlockPtr own, std::int32_t first,
                 std::int32_t last)
        : d_(d),
          item_(d.current_item_record),
          caller_buffer_(caller_buffer),
          own_(std::move(own)),
          first_(first),
          last_(last) {}

    void run();

private:
    // Follows layout_, so the count can change in the middle of a run when the layout is switched
    // or another item is loaded.
    int fields() const { return field_count(layout_); }

    Command next_command(bool& typed);
    void take_layout_from_record();
    void enter();
    void erase();
    void view();
    void load_new_item();
    void save();
    bool leave_confirmed();

    Designer& d_;
    // Refers to the designer's own record, not a copy, so an edit is visible outside this editor
    // at once and has to be taken back explicitly when abandoned.
    ItemRecord& item_;
    BlockPtr caller_buffer_;
    BlockPtr own_;
    std::int32_t first_ = 0;
    std::int32_t last_ = 0;

    ItemLayout layout_ = ItemLayout::text_button;
    ChangeEditorState state_{};
    int entry_length_ = 0;  // what the last line entry left in its field
    // Field text held apart from the record; it is refilled whenever the record is loaded, undone
    // or saved, so that the two agree.
    FieldBuffers buffers_{};
    // The item as last loaded or successfully saved.
    ItemRecord undo_copy_{};
    BarFocus focus_{};
};

Command ChangeEditor::next_command(bool& typed) {
    // Stays false when the wait ends without running the field entry below, as only that entry can
    // set it.
    typed = false;
    const std::vector<BarButton> buttons =
        change_bar_buttons(item_.item_number, first_, last_, state_.pending);
    const int n = static_cast<int>(buttons.size());
    // Must match the condition under which change_bar_buttons adds Up, because the code lookup
    // tells two bars of seven apart by it.
    const bool up_shown = !state_.pending && item_.item_number > first_;
    ItemWait wait;
    wait.buttons = buttons;
    wait.focus = &focus_;
    wait.code_at = [n, up_shown](int position) { return change_bar_code(n, position, up_shown); };
    wait.layout = layout_;
    wait.fields_shown = fields();
    wait.field_mode = state_.field_mode;
    wait.on_close =
        state_.pending ? CloseAnswer::asks_as_escape : CloseAnswer::asks_when_entry_edited;
    wait.field_entry = [this, &typed](Driver&) {
        // Comparing whole records means that an entry which leaves the item as it was, such as the
        // same text typed again, does not count as a change.
        const ItemRecord before = item_;
        const EntryResult result = edit_current_field(d_, layout_, state_.field, buffers_);
        entry_length_ = result.length;
        typed = !(item_ == before);
        Command command{CommandSource::entry, result.code};
        command.entry = result;
        return command;
    };
    return wait_item_screen(d_, wait);
}

// The layout follows the record after a load or an undo; a current field
// the new layout does not have becomes its last one, so that no entry is
// run for a field that is not on the screen.
void ChangeEditor::take_layout_from_record() {
    // The layout comes first because fields() counts by it. Going from an icon-button item with
    // field 5 current to a text-button item, which has four fields, makes field 4 current.
    layout_ = layout_of_record(item_);
    state_.field = std::min(state_.field, fields());
}

void ChangeEditor::enter() {
    const ChangeEnterOutcome outcome =
        change_editor_enter(layout_, state_.field, entry_length_ == 0);
    state_.field = outcome.field;
    if (!outcome.switch_layout) return;
    // Only the form changes here; the record is fitted to the layout later, when save() calls
    // keep_layout_fields.
    layout_ = other_layout(layout_);
    show_stored_item(d_, own_, layout_);
}

void ChangeEditor::erase() {
    // The same field number can hold a different value in each layout, so the form's rule picks
    // the member to empty.
    switch (form_field_rule(layout_, state_.field).value) {
        case FieldValue::button_text:
            item_.button_text.clear();
            break;
        case FieldValue::icon_path:
            item_.icon_path.clear();
            break;
        case FieldValue::item_path:
            item_.item_path.clear();
            break;
        case FieldValue::item_name:
            item_.item_name.clear();
            break;
        case FieldValue::actuation_char:
            // This value also has its text in buffers_, as has the starting line below; clearing
            // only the record would leave the old text there.
            item_.actuation_char = 0;
            buffers_.actuation.clear();
            break;
        case FieldValue::report_start_line:
            item_.report_start_line = 0;
            buffers_.report_line.clear();
            break;
    }
    const EraseSpan span = erase_span(layout_, state_.field);
    d_.driver.clear_area(span.row, 6, span.cols, 1);
}

void ChangeEditor::view() {
    view_item(d_, own_, ViewOptions{});
    draw_item_header(d_, mode_text);
    show_item_number(d_, item_.item_number);
    // Drawn with layout_ and not from the record, so that a layout switched but not yet saved
    // survives the view.
    show_stored_item(d_, own_, layout_);
}

// After "   Up   ", "  Down  " and " Search ": the item in the current item
// record is the one being changed now.
void ChangeEditor::load_new_item() {
    // From here undo and abandoning restore this item, no longer the one shown before it.
    undo_copy_ = item_;
    buffers_ = buffers_from_record(item_);
    show_item_number(d_, item_.item_number);
    show_stored_item(d_, own_, ItemLayout::from_record);
    take_layout_from_record();
}

void ChangeEditor::save() {
    // A missing entry makes its field current and returns before the record is trimmed or written,
    // so the changes stay pending.
    if (const std::optional<MissingEntry> missing = missing_entry(item_, layout_)) {
        state_.field = missing->field;
        message_box(d_.screen, caller(own_),
                    {missing->message, " ", "(Press ESCAPE to continue.)"});
        return;
    }
    // Has to come before the write, so that the stored record is the one fitted to the chosen
    // layout.
    keep_layout_fields(item_, layout_);
    // A write that failed has shown its dialog; the changes stay pending so
    // that leaving still asks, instead of passing the edit off as stored.
    if (!rewrite_item(d_, caller_buffer_)) return;
    // Moved on only after a successful write; after a failed one, undo still brings back the item
    // as it was before the edits.
    undo_copy_ = item_;
    // The fields show what was stored (a starting line typed as letters is
    // stored, and shown, as 0).
    buffers_ = buffers_from_record(item_);
    show_stored_item(d_, own_, layout_);
    state_.field_mode = false;
    // Brings Up, Down and Search back to the bar and lets the editor leave without asking.
    state_.pending = false;
}

// With changes pending the user may stay; abandoning brings the item back.
bool ChangeEditor::leave_confirmed() {
    if (!state_.pending) return true;
    if (abandon_changes_confirmation(d_.screen, caller(own_)) == AbandonAnswer::stay) return false;
    // The browse screen goes on with this same record, so the abandoned edits must be removed from
    // it. The file needs no repair, as they were not written.
    item_ = undo_copy_;
    show_stored_item(d_, own_, ItemLayout::from_record);
    return true;
}

void ChangeEditor::run() {
    const Geometry& g = d_.screen.geometry;
    d_.driver.write_text(0, g.C - 13, mode_text);
    layout_ = layout_of_record(item_);
    undo_copy_ = item_;
    buffers_ = buffers_from_record(item_);

    for (;;) {
        bool typed = false;
        const Command command = next_command(typed);
        const ChangeStep step = change_editor_step(state_, command.code, typed, fields());
        // Stored before the action runs, because enter, save and a layout change adjust state_
        // further and would otherwise be overwritten.
        state_ = step.state;
        switch (step.action) {
            case ChangeAction::enter:
                enter();
                break;
            case ChangeAction::undo:
                item_ = undo_copy_;
                buffers_ = buffers_from_record(item_);
                show_stored_item(d_, own_, ItemLayout::from_record);
                take_layout_from_record();
                break;
            case ChangeAction::erase:
                erase();
                break;
            case ChangeAction::view:
                view();
                break;
            case ChangeAction::up:
                fault_already_shown(step_to_previous_live(d_, own_));
                load_new_item();
                break;
            case ChangeAction::down:
                fault_already_shown(step_to_next_live(d_, own_));
                load_new_item();
                break;
            case ChangeAction::search:
                pick_item(d_, own_);
                load_new_item();
                break;
            case ChangeAction::save:
                save();
                break;
            case ChangeAction::leave:
                if (leave_confirmed()) {
                    // Blanks the 13 characters of mode_text, which the browse screen does not
                    // show.
                    d_.driver.clear_area(0, g.C - 13, 13, 1);
                    // The caller's block is set again before own_ goes away with the editor.
                    d_.driver.set_image_buffer(caller_buffer_);
                    return;
                }
                break;
            case ChangeAction::redraw:
            case ChangeAction::none:
                break;
        }
    }
}

}  // namespace

std::vector<BarButton> change_bar_buttons(std::int32_t number, std::int32_t first,
                                          std::int32_t last, bool changes_pending) {
    std::vector<BarButton> buttons;
    // Moving to another item is offered only with nothing pending. For item 5 of 3 to 9 that gives
    // eight buttons, or five once a change is pending.
    if (!changes_pending) {
        if (number > first) buttons.push_back(all_buttons[0]);
        if (number < last) buttons.push_back(all_buttons[1]);
        buttons.push_back(all_buttons[2]);
    }
    buttons.insert(buttons.end(), all_buttons.begin() + 3, all_buttons.end());
    return buttons;
}

ChangeStep change_editor_step(ChangeEditorState state, int code, bool typed, int fields) {
    // Done ahead of the switch, so typed text counts as a change whichever key ended the entry,
    // even one that only moves between fields.
    if (typed) state.pending = true;
    switch (code) {
        case item_code::enter:
            return {state, ChangeAction::enter};
        case item_code::up_key:
        case item_code::down_key:
        case item_code::home:
        case item_code::end:
            state.field = field_after_key(state.field, code, fields);
            return {state, ChangeAction::none};
        case item_code::tab:
            state.field_mode = !state.field_mode;
            // Changing the mode counts as a pending change although the record is untouched: the
            // bar shortens and leaving asks. Choosing a field area below does the same.
            state.pending = true;
            return {state, ChangeAction::redraw};
        case item_code::undo:
            return {state, ChangeAction::undo};
        case item_code::erase:
            state.pending = true;
            return {state, ChangeAction::erase};
        case item_code::view:
            return {state, ChangeAction::view};
        case item_code::up:
            return {state, ChangeAction::up};
        case item_code::down:
            return {state, ChangeAction::down};
        case item_code::search:
            return {state, ChangeAction::search};
        case item_code::save:
            return {state, ChangeAction::save};
        case item_code::escape_key:
        case item_code::escape:
            return {state, ChangeAction::leave};
        default:
            break;
    }
    // An area code for a field beyond the current layout is ignored, so the current field stays
    // within 1 to fields.
    if (const int field = field_of_area_code(code); field >= 1 && field <= fields) {
        state.field = field;
        state.field_mode = true;
        state.pending = true;
        return {state, ChangeAction::redraw};
    }
    return {state, ChangeAction::none};
}

int change_bar_code(int n, int position, bool up_shown) {
    if (n < 5 || n > 8 || position < 1 || position > n) return 0;
    // Buttons are missing only from the front, so counting from the end finds the place: on a bar
    // of five, position 1 becomes 4, Undo. A bar of seven with Up lacks Down instead, so its
    // position 1 is set to 1 while position 2 still becomes 3, Search.
    int index = position + (8 - n);
    if (n == 7 && position == 1 && up_shown) index = 1;
    return all_buttons[static_cast<std::size_t>(index - 1)].code;
}

EraseSpan erase_span(ItemLayout layout, int field) {
    // The actuation character takes two columns in the text-button layout
    // and one in the icon-button layout, as the screens have always cleared.
    static constexpr std::array<int, 4> text_cols{41, 61, 2, 11};
    static constexpr std::array<int, 5> icon_cols{61, 61, 41, 1, 11};
    const bool icon = layout == ItemLayout::icon_button;
    const int count = icon ? 5 : 4;
    // Checked before the subtraction below, as field 0 would turn into a huge unsigned index.
    if (field < 1 || field > count) return EraseSpan{};
    const auto k = static_cast<std::size_t>(field - 1);
    // Fields lie four rows apart from row 5: field 4 of the icon-button layout gives row 17 and
    // one column.
    return EraseSpan{4 * field + 1, icon ? icon_cols[k] : text_cols[k]};
}

void change_item(Designer& d, const BlockPtr& caller_buffer, std::int32_t first_live,
                 std::int32_t last_live) {
    const Geometry& g = d.screen.geometry;
    BlockPtr own = allocate_block(static_cast<std::uint16_t>((g.C - 10) * g.P * 32));
    // Without a block of its own the editor does not start, and the record and the caller's block
    // stay as they were.
    if (!own) {
        out_of_memory_dialog(d.screen, caller(caller_buffer));
        return;
    }
    ChangeEditor editor(d, caller_buffer, std::move(own), first_live, last_live);
    editor.run();
}

}  // namespace vod
