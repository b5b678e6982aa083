// The definition screens' loop. The panel saves the hierarchy editor under
// it in a block of its own; it is closed while its twin, the question of
// the conversion or the viewer has the screen, and opened again afterwards
// with the values being edited. The slot changes only on Save or Continue.

#include "hierarchy/definition_panel.hpp"

#include <array>
#include <optional>
#include <string>

#include "context/called_items.hpp"
#include "context/hierarchy_file.hpp"
#include "hierarchy/hierarchy_screen.hpp"
#include "screen/dialogs.hpp"
#include "screen/screen_wait.hpp"
#include "viewer/view_item.hpp"

namespace vod {

namespace {

// Labels, frames, entry text and click areas all start from this column, so they move together
// when it changes.
constexpr int entry_col = 6;

// The values being edited, kept apart from the slot so that leaving the screen has nothing to take
// back.
struct Buffers {
    std::string name;
    std::string icon_path;
    std::string actuation;
    std::string command;

    // Edits are detected by comparing two whole Buffers, so text that is changed and then typed
    // back counts as unedited. A member added here joins the comparison by itself.
    bool operator==(const Buffers&) const = default;

    // Answers a reference, because the entry field edits the chosen string in place.
    std::string& of(DefinitionField field) {
        switch (field) {
            case DefinitionField::name:
                return name;
            case DefinitionField::icon_path:
                return icon_path;
            case DefinitionField::actuation_char:
                return actuation;
            case DefinitionField::command:
                break;
        }
        return command;
    }
};

// The same mapping recognises a stored node in stored_values and marks a saved one in save, so the
// two agree on what a node of each kind is.
std::int32_t kind_ref(DefinitionKind kind) {
    return kind == DefinitionKind::menu ? HierarchyRecord::menu_ref
                                        : HierarchyRecord::external_program_ref;
}

// The slot's own values when it holds a stored node of this kind.
std::optional<Buffers> stored_values(const HierarchyRecord& slot, DefinitionKind kind) {
    // A slot of the other kind yields nothing, so switching from a stored menu to the external
    // program screen starts with blank entries, not with the menu's name.
    if (!slot.live() || slot.key.empty() || slot.item_ref != kind_ref(kind)) return std::nullopt;
    Buffers b;
    b.name = slot.name;
    b.icon_path = slot.icon_path;
    // A zero byte means no character and becomes an empty string; save turns it back. Thus 'M',
    // stored as 77, is edited as "M" and written as 77 again.
    if (slot.actuation_char != 0) b.actuation.assign(1, static_cast<char>(slot.actuation_char));
    if (kind == DefinitionKind::external_program) b.command = slot.command;
    return b;
}

// Every caption is eight characters wide, which keeps the buttons equal. A code without a case of
// its own is shown as Escape.
std::string_view caption_of(std::uint8_t code) {
    namespace c = definition_code;
    switch (code) {
        case c::undo:
            return "  Undo  ";
        case c::save:
            return "  Save  ";
        case c::continue_button:
            return "Continue";
        case c::hotspot:
            return "Hotspot ";
        case c::ext_prog:
            return "Ext Prog";
        case c::menu:
            return "  Menu  ";
        case c::up:
            return "   Up   ";
        case c::down:
            return "  Down  ";
        default:
            break;
    }
    return " Escape ";
}

// One run of one definition screen. In each round next_command waits, definition_step turns the
// code into a new state and an action, and a member carries the action out and answers whether the
// loop ends. The twin screen is a second instance working on the same slot while this one's panel
// is closed.
class DefinitionScreen {
public:
    DefinitionScreen(EditorScreen& d, DefinitionKind kind, const DefinitionRequest& request)
        : d_(d), kind_(kind), request_(request) {}

    DefinitionResult run();

private:
    HierarchyRecord& slot() {
        return d_.designer.called_item_table[static_cast<std::size_t>(d_.designer.selected_slot)];
    }
    DefinitionBarContext bar_context() const;
    CellBox panel_box() const;
    bool open_panel();
    void close_panel();
    void draw_entries();
    Command next_command(const std::vector<std::uint8_t>& bar);
    void undo();
    // Each answers whether the screen ends (with `end_` set).
    bool save();
    bool hotspot();
    bool switch_to_twin();
    bool name_missing();

    EditorScreen& d_;
    DefinitionKind kind_;
    DefinitionRequest request_;
    // Count changes already made by a conversion in the twin screen. They are passed on so that
    // the caller knows its item window has to be redrawn.
    ReferenceDeltas deltas_;
    // Stays not_run unless the twin external program screen reports otherwise; change mode's
    // save_change reads it to decide whether it must remove the subordinates itself.
    SubordinateRemoval subordinates_ = SubordinateRemoval::not_run;

    // What Undo goes back to; empty when the slot holds no stored node of this kind, and Undo then
    // blanks the entries.
    std::optional<Buffers> stored_;
    Buffers buffers_;
    // Set once in run and left alone afterwards; the entries are compared with it to decide
    // whether leaving has to ask.
    Buffers start_;
    DefinitionState state_{};
    BarFocus focus_{};
    // Null while the panel is closed; close_panel relies on that.
    BlockPtr block_;
    // Set after a hotspot was marked; the next round then acts as if the save button had been
    // pressed.
    bool auto_save_ = false;
    DefinitionEnd end_ = DefinitionEnd::left;
};

// Everything read here stays the same until the loop ends, as moving to another level ends it.
// That is why run can build the context once.
DefinitionBarContext DefinitionScreen::bar_context() const {
    DefinitionBarContext c;
    c.change_mode = request_.caller == DefinitionRequest::Caller::change_mode;
    c.switched = request_.switched;
    c.pending = request_.pending;
    c.at_main_screen = is_main_screen(d_.designer.calling_item_record.key);
    return c;
}

// Worked out anew for opening and for closing. Both get the same box because the kind and the
// geometry do not change in between. With C = 80 the panel is 70 columns wide, starting at column
// 5.
CellBox DefinitionScreen::panel_box() const {
    const Geometry& g = d_.designer.screen.geometry;
    const DefinitionPanelLayout panel = definition_panel(kind_);
    return CellBox{g.middle_row() + panel.top_from_middle, 5, g.C - 10, panel.rows};
}

bool DefinitionScreen::open_panel() {
    const Geometry& g = d_.designer.screen.geometry;
    const CellBox box = panel_box();
    block_ = allocate_block(static_cast<std::size_t>(box.cols) * static_cast<std::size_t>(g.P) *
                            static_cast<std::size_t>(box.rows) * cell_size_px);
    // Nothing of the panel has been drawn yet, so a failure leaves only the dialog to show, and
    // the dialog is given the caller's buffer because this screen has none.
    if (!block_) {
        out_of_memory_dialog(d_.designer.screen, caller(request_.caller_buffer));
        return false;
    }
    // The driver needs the block before open_panel, since the picture beneath the panel is saved
    // into it.
    d_.designer.driver.set_image_buffer(block_);
    d_.designer.driver.open_panel(box);
    d_.designer.driver.write_text(box.top_row + 1, 6, definition_panel(kind_).title);
    for (const DefinitionFieldLayout& f : definition_fields(kind_)) {
        const int row = g.middle_row() + f.row_from_middle;
        d_.designer.driver.draw_frame(
            PixelRect{d_.designer.screen.pixel(entry_col) - 1, d_.designer.screen.pixel(row) - 1,
                      d_.designer.screen.pixel(f.last_col + 1), d_.designer.screen.pixel(row + 1)});
        // The frame's top edge runs along the label's bottom pixel line: the
        // label goes on top of it, so that its characters stay whole.
        d_.designer.driver.write_text(row - 1, entry_col, f.label);
    }
    draw_entries();
    return true;
}

void DefinitionScreen::close_panel() {
    // Reached with no block after a saved twin or a marked hotspot, where the panel is already
    // gone; closing again would restore a picture that is no longer held.
    if (!block_) return;
    d_.designer.driver.set_image_buffer(block_);
    d_.designer.driver.close_box(panel_box());
    // The caller's buffer becomes current again before this block is released, so the driver does
    // not keep using the panel's.
    d_.designer.driver.set_image_buffer(request_.caller_buffer);
    block_.reset();
}

void DefinitionScreen::draw_entries() {
    const Geometry& g = d_.designer.screen.geometry;
    for (const DefinitionFieldLayout& f : definition_fields(kind_)) {
        const int row = g.middle_row() + f.row_from_middle;
        // The whole field is cleared first, otherwise a shorter text would leave the end of the
        // old one standing. The last column is included: columns 6 to 40 make 35 cells.
        d_.designer.driver.clear_area(row, entry_col, f.last_col - entry_col + 1, 1);
        d_.designer.driver.write_text(row, entry_col, buffers_.of(f.field));
    }
}

Command DefinitionScreen::next_command(const std::vector<std::uint8_t>& bar) {
    const Geometry& g = d_.designer.screen.geometry;
    std::vector<BarButton> buttons;
    for (std::uint8_t code : bar) buttons.push_back(BarButton{caption_of(code), code});
    const auto fields = definition_fields(kind_);
    std::vector<WaitArea> areas;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int row = g.middle_row() + fields[i].row_from_middle;
        // Field codes count downwards from first_field: field 0 has first_field itself and field 2
        // has first_field - 2. definition_step receives these codes, so the order of the fields is
        // part of its input.
        areas.push_back(cell_area(d_.designer.screen, entry_col, row, fields[i].last_col, row + 1,
                                  static_cast<std::uint8_t>(definition_code::first_field - i),
                                  false));
    }
    static constexpr std::array<std::uint8_t, 4> field_keys{
        definition_code::home, definition_code::end, definition_code::up_key,
        definition_code::down_key};
    WaitPlan plan;
    plan.bar = buttons;
    // The bar's selection lives in a member, so it outlasts the buttons, which are built again for
    // each wait.
    plan.bar_focus = &focus_;
    plan.areas = areas;
    // Leaving asks once the entries differ from what the screen started with.
    plan.on_close =
        buffers_ == start_ ? CloseAnswer::asks_when_entry_edited : CloseAnswer::asks_as_escape;
    // state_.field is used as an index without a check, so definition_step must keep it within the
    // fields of this kind. The entry wait edits buffers_ directly, and typed text is already there
    // when any command comes back.
    if (state_.focus == DefinitionFocus::fields) {
        const DefinitionFieldLayout& f = fields[static_cast<std::size_t>(state_.field)];
        plan.focus = WaitFocus::rest;
        plan.hot_keys = field_keys;
        plan.rest = entry_wait(g.middle_row() + f.row_from_middle, entry_col, f.last_col,
                               buffers_.of(f.field), 0, 3);
    }
    return wait_for_command(d_.designer.screen, plan);
}

// Shows one message at a time, the name before the command. Only a program needs a command, and
// only an empty string counts as missing, so a single blank passes.
bool DefinitionScreen::name_missing() {
    const bool program = kind_ == DefinitionKind::external_program;
    if (buffers_.name.empty()) {
        message_box(d_.designer.screen, caller(block_),
                    {program ? "Enter item name/button text." : "Enter a menu name.", " ",
                     "(Press ESCAPE to continue.)"});
        return true;
    }
    if (program && buffers_.command.empty()) {
        message_box(d_.designer.screen, caller(block_),
                    {"Enter execution command.", " ", "(Press ESCAPE to continue.)"});
        return true;
    }
    return false;
}

bool DefinitionScreen::save() {
    // Refusing before the slot is touched keeps it unchanged while the loop goes on with the same
    // entries.
    if (name_missing()) return false;
    HierarchyRecord& s = slot();
    s.name = buffers_.name;
    s.icon_path = buffers_.icon_path;
    s.actuation_char =
        buffers_.actuation.empty() ? 0 : static_cast<std::uint8_t>(buffers_.actuation[0]);
    // A menu leaves the slot's command and spare as they were; stored_values does not read the
    // command for a menu.
    if (kind_ == DefinitionKind::external_program) {
        s.command = buffers_.command;
        s.spare.clear();
    }
    // Only the table's slot has changed at this point and its key is untouched. Add mode appends
    // the record and change mode rewrites it once they see DefinitionEnd::saved.
    s.item_ref = kind_ref(kind_);
    end_ = DefinitionEnd::saved;
    return true;
}

// The entries are cleared and written again by draw_entries.
void DefinitionScreen::undo() {
    buffers_ = stored_.value_or(Buffers{});
    draw_entries();
    // Only the field index is reset; the focus stays where definition_step put it.
    state_.field = 0;
}

bool DefinitionScreen::hotspot() {
    // Marking is followed by a save without another question, so the entries must be complete
    // before the viewer opens.
    if (name_missing()) return false;
    // An item_ref above 0 is a viewable item, which has a picture to mark; a menu or an external
    // program has none.
    if (d_.designer.calling_item_record.item_ref <= 0) {
        message_box(d_.designer.screen, caller(block_),
                    {"The calling item must be a viewable", "item to define hotspots.",
                     "(Press ESCAPE to continue.)"});
        return false;
    }
    const bool save_button = saves_with_save_button(bar_context());
    // Starts at 0 and is filled in by the viewer through result_flag; 1 is the value that leads to
    // the automatic save.
    std::int16_t result = 0;
    ViewOptions options;
    options.mode = ViewMode::hotspot_marking;
    options.end_button =
        save_button ? MarkingEndButton::save_button : MarkingEndButton::continue_button;
    options.result_flag = &result;
    // The viewer takes the whole screen; the panel's block goes with it.
    block_.reset();
    mark_hotspot(d_, options);
    // The viewer covered the editor, so the screen and its header are drawn again before any panel
    // opens and saves what lies beneath it. The header follows the same test as the viewer's end
    // button.
    draw_hierarchy_screen(d_);
    write_mode_header(d_, save_button ? ModeHeader::change : ModeHeader::add);
    if (result == 1) {
        // The panel stays closed here. The next round takes the save before it waits for input,
        // and the save cannot be refused because name_missing has already passed.
        auto_save_ = true;
        return false;
    }
    // The panel is drawn from buffers_, so entries typed before the viewer opened are shown again.
    if (!open_panel()) {
        end_ = DefinitionEnd::no_memory;
        return true;
    }
    return false;
}

bool DefinitionScreen::switch_to_twin() {
    // Closed first, so that the twin saves the editor beneath its own panel and not this one.
    close_panel();
    DefinitionRequest twin = request_;
    // With this caller the twin's bar context has change_mode false, even when the screen itself
    // was opened from change mode.
    twin.caller = DefinitionRequest::Caller::add_mode;
    twin.switched = true;
    DefinitionEnd twin_end = DefinitionEnd::left;
    if (kind_ == DefinitionKind::menu) {
        // A menu may have subordinates, so this goes through the variant that asks about them and
        // converts the node after a save.
        const DefinitionResult program = define_as_external_program(d_, twin);
        twin_end = program.end;
        // Added to what is there, because the twin can be opened more than once before this screen
        // ends.
        for (const ReferenceDelta& change : program.deltas.entries())
            deltas_.add(change.item_number, change.delta);
        subordinates_ = program.subordinates;
    } else {
        // An external program has no subordinates: no question.
        twin_end = define_menu(d_, twin).end;
    }
    // The slot already holds the twin's values, so this screen ends as saved without writing its
    // own entries. Any other end brings this panel back with its entries as they were.
    if (twin_end == DefinitionEnd::saved) {
        end_ = DefinitionEnd::saved;
        return true;
    }
    if (!open_panel()) {
        end_ = DefinitionEnd::no_memory;
        return true;
    }
    return false;
}

DefinitionResult DefinitionScreen::run() {
    if (d_.designer.selected_slot < 0 || d_.designer.selected_slot >= max_called_items) return {};
    // The entries must be filled before open_panel, which draws them, and start_ is taken before
    // the user can edit anything.
    stored_ = stored_values(slot(), kind_);
    buffers_ = stored_.value_or(Buffers{});
    start_ = buffers_;
    if (!open_panel()) return {DefinitionEnd::no_memory, {}};

    const DefinitionBarContext context = bar_context();
    for (;;) {
        int code = 0;
        // The code stands in for a button press and goes through definition_step like any other,
        // so an automatic save follows the same path as a chosen one.
        if (auto_save_) {
            auto_save_ = false;
            code = saves_with_save_button(context) ? definition_code::save
                                                   : definition_code::continue_button;
        } else {
            code = next_command(definition_bar(kind_, context)).code;
        }
        const DefinitionStep step = definition_step(kind_, state_, code);
        // The new state is stored before the action runs, so that a change made by the action,
        // such as Undo's return to field 0, is not overwritten.
        state_ = step.state;
        bool ends = false;
        switch (step.action) {
            case DefinitionAction::none:
                break;
            case DefinitionAction::leave:
                // Unedited entries end the screen at once. Otherwise the question decides, and any
                // answer but abandon keeps the loop running with the entries intact.
                ends = buffers_ == start_ ||
                       abandon_changes_confirmation(d_.designer.screen, caller(block_)) ==
                           AbandonAnswer::abandon;
                if (ends) end_ = DefinitionEnd::left;
                break;
            case DefinitionAction::save:
                ends = save();
                break;
            case DefinitionAction::undo:
                undo();
                break;
            case DefinitionAction::move_up:
                // The level changes while the panel is still open, using its block. The end value
                // tells change mode to draw the new level from the top and to refresh its saved
                // table.
                ascend_to_calling_item(d_, block_);
                end_ = DefinitionEnd::moved_up;
                ends = true;
                break;
            case DefinitionAction::move_down:
                descend_to_called_item(d_, block_);
                end_ = DefinitionEnd::moved_down;
                ends = true;
                break;
            case DefinitionAction::hotspot:
                ends = hotspot();
                break;
            case DefinitionAction::switch_to_twin:
                ends = switch_to_twin();
                break;
        }
        if (ends) break;
    }
    // All ends of the loop come through here, with or without an open panel.
    close_panel();
    return {end_, deltas_, subordinates_};
}

}  // namespace

DefinitionResult run_definition_screen(EditorScreen& editor, DefinitionKind kind,
                                       const DefinitionRequest& request) {
    return DefinitionScreen(editor, kind, request).run();
}

// Opens the screen without a question about subordinates, as turning a node into a menu removes
// none.
DefinitionResult define_menu(EditorScreen& editor, const DefinitionRequest& request) {
    return run_definition_screen(editor, DefinitionKind::menu, request);
}

// The bare screen, without question or conversion. define_as_external_program wraps it for a node
// that may have subordinates.
DefinitionResult define_external_program(EditorScreen& editor, const DefinitionRequest& request) {
    return run_definition_screen(editor, DefinitionKind::external_program, request);
}

}  // namespace vod
