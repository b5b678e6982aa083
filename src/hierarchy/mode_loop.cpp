/*
 * Drives add mode and change mode on the editor screen, keeping the pure step apart from the
 * drawing, dialogs and waiting it asks for. A command is stepped against a fresh view of the
 * called item table, the resulting effects run in order, and a reply from one of them becomes the
 * next command. When the start of a pass asks for nothing, the bar and active areas are worked out
 * from the state and the loop waits for a code. Effects read the state the step has just produced,
 * so that state must be stored before they run.
 */
#include "hierarchy/mode_loop.hpp"

#include <stdexcept>
#include <utility>
#include <variant>

#include "hierarchy/called_list.hpp"
#include "hierarchy/hierarchy_bars.hpp"
#include "hierarchy/hierarchy_screen.hpp"
#include "hierarchy/mode_effects.hpp"
#include "screen/dialogs.hpp"

namespace vod {
namespace {

namespace code = hierarchy_code;

namespace cmd = mode_command;
namespace fx = mode_effect;

using Reply = std::optional<ModeCommand>;

// The effects both modes run the same way; the others are the mode's own
// (mode_effects.hpp).
struct ApplyShared {
    EditorScreen& d;
    const ModeState& s;
    const Effect& effect;

    Reply operator()(const fx::MessageSelect&) const {
        select_a_called_item_message(d);
        return std::nullopt;
    }
    // The row code becomes a window entry index here, which redraw_mode_highlights later turns
    // back into a row code.
    Reply operator()(const fx::SelectEntry& e) const {
        d.lists.item_window.selected_entry = code::item_row_of(e.row_code);
        highlight_item_row(d, e.row_code);
        return std::nullopt;
    }
    Reply operator()(const fx::PointCalled& e) const {
        highlight_called_row(d, e.row_code);
        d.set_list_position(d.lists.first_visible_slot, code::called_row_of(e.row_code));
        return std::nullopt;
    }
    Reply operator()(const fx::UnhighlightCalled&) const {
        highlight_called_row(d, 0);
        return std::nullopt;
    }
    Reply operator()(const fx::SelectFree&) const {
        select_first_free_slot(d);
        return std::nullopt;
    }
    Reply operator()(const fx::RedrawHighlights&) const {
        redraw_mode_highlights(d, s);
        return std::nullopt;
    }
    Reply operator()(const fx::TabHighlight& e) const {
        if (!e.first_item_row) {
            highlight_item_row(d, 0);
        } else {
            d.lists.item_window.selected_entry = 0;
            highlight_item_row(d, code::first_item_row);
        }
        return std::nullopt;
    }
    // The step has already set the focus that list_move chose, so s.focus is the focus after the
    // move. The reply tells change mode whether a called item is still selected: row code 0 means
    // no highlight.
    Reply operator()(const fx::Move& e) const {
        run_list_move(d, ListMove{e.list, e.key, s.focus});
        return cmd::Moved{d.lists.highlighted_called_row != 0};
    }
    // Any answer but abandon gives false, which the step ignores, so the mode goes on with its
    // change still pending.
    Reply operator()(const fx::ConfirmLeave&) const {
        return cmd::Answered{abandon_changes_confirmation(d.designer.screen, caller(nullptr)) ==
                             AbandonAnswer::abandon};
    }
    Reply operator()(const fx::Finish&) const {
        highlight_called_row(d, 0);
        highlight_item_row(d, 0);
        blank_mode_header(d);
        return std::nullopt;
    }
    // Overload resolution prefers the exact non-template overloads above, so this takes every
    // effect without one. A new effect type therefore compiles without an overload here and goes
    // to the mode's own function.
    template <typename Own>
    Reply operator()(const Own&) const {
        return s.kind == ModeKind::add ? apply_add_effect(d, s, effect)
                                       : apply_change_effect(d, s, effect);
    }
};

Reply apply(EditorScreen& d, const ModeState& s, const Effect& e) {
    return std::visit(ApplyShared{d, s, e}, e);
}

class ModeLoop {
public:
    ModeLoop(EditorScreen& d, ModeState s) : d_(d), state_(s) {}

    void run() {
        while (!state_.leave) {
            // An effect here starts another pass before any wait. on_pass clears store_next or
            // open before it asks for its effect, so the same request does not repeat for ever.
            if (run_step(cmd::Pass{})) continue;
            run_step(cmd::Key{next_code()});
        }
    }

private:
    // Steps the command and every reply its effects give; answers whether
    // there was an effect.
    bool run_step(ModeCommand command) {
        bool any = false;
        std::optional<ModeCommand> next = command;
        while (next) {
            // Refreshed for replies too, since the effects just run may have changed the table.
            // Effects of one step do not see each other's changes through this view.
            state_.view = mode_view(d_);
            const ModeStep s = step(state_, *next);
            state_ = s.state;
            next.reset();
            for (const Effect& e : s.effects) {
                Reply reply = apply(d_, state_, e);
                if (!reply) continue;
                // One reply a step: a second would be lost unstepped.
                if (next) throw std::logic_error("a mode step replied twice");
                next = std::move(reply);
            }
            // For example, Escape with a change pending gives ConfirmLeave; an abandon answer is
            // stepped next and gives Restore and Finish, then no reply ends the loop with any
            // true.
            any = any || !s.effects.empty();
        }
        return any;
    }

    int next_code() {
        const bool main = is_main_screen(d_.designer.calling_item_record.key);
        const bool down =
            slot_used(d_.designer.called_item_table[0]) &&
            selected_called_item(d_).item_ref != HierarchyRecord::external_program_ref;
        const ModeDrawing drawing = draw(state_, main, down);
        HierarchyWait wait;
        wait.bar = drawing.bar;
        // The wait is built anew for each code, while focus_ belongs to the loop and lasts from
        // one wait to the next.
        wait.bar_focus = &focus_;
        wait.bar_focused = drawing.bar_focused;
        wait.called_row_areas = drawing.called_row_areas;
        wait.item_row_areas = true;
        wait.items_bar_pages = true;
        wait.bar_keys = mode_bar_keys;
        wait.list_keys = mode_list_keys;
        wait.on_close = state_.pending ? CloseAnswer::asks_as_escape : CloseAnswer::ends_run;
        return wait_hierarchy(d_, wait).code;
    }

    EditorScreen& d_;
    ModeState state_;
    BarFocus focus_{};
};

}  // namespace

ModeDrawing draw(const ModeState& s, bool at_main_screen, bool down_offered) {
    const BarContext context{at_main_screen, down_offered, s.pending};
    ModeDrawing drawing;
    drawing.bar = s.kind == ModeKind::add ? add_mode_bar(context) : change_mode_bar(context);
    drawing.bar_focused = s.focus == ModeFocus::bar;
    drawing.called_row_areas = !s.pending;
    return drawing;
}

ModeView mode_view(const EditorScreen& d) {
    ModeView v;
    const int w = editor_layout(d).W;
    const int first = d.lists.first_visible_slot;
    // Rows from W on keep the false they were initialised with, so the step treats them as unused.
    for (int row = 0; row < code::visible_called_rows && row < w; ++row)
        v.row_used[static_cast<std::size_t>(row)] = row_used(d, code::called_row_code(row));
    v.free_slot = false;
    // Slots above the first visible one do not count: with first at 5, slot 2 free and 5 to the
    // end used, free_slot stays false.
    for (int s = std::max(first, 0); s < max_called_items; ++s)
        if (slot_free(d.designer.called_item_table[static_cast<std::size_t>(s)])) {
            v.free_slot = true;
            break;
        }
    const HierarchyRecord& selected = selected_called_item(d);
    v.selected_free = slot_free(selected);
    v.selected_node = selected.item_ref == HierarchyRecord::menu_ref ? SelectedNode::menu
                      : selected.item_ref == HierarchyRecord::external_program_ref
                          ? SelectedNode::program
                          : SelectedNode::other;
    return v;
}

void redraw_mode_highlights(EditorScreen& d, const ModeState& s) {
    if (s.focus == ModeFocus::item_list)
        highlight_item_row(d, code::item_row_code(d.lists.item_window.selected_entry));
    // Add mode draws the cursor row whatever the focus; change mode needs a selected called item,
    // otherwise the cursor row would look selected.
    if (s.kind == ModeKind::add || s.selected)
        highlight_called_row(d, code::called_row_code(d.lists.cursor_row));
}

// Returns once a step sets leave; the state is copied, so the caller does not see how it ended.
void run_mode(EditorScreen& d, ModeState state) {
    ModeLoop loop(d, state);
    loop.run();
}

}  // namespace vod
