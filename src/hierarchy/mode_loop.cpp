#include "hierarchy/mode_loop.hpp"

#include "hierarchy/called_list.hpp"
#include "hierarchy/hierarchy_bars.hpp"
#include "hierarchy/hierarchy_screen.hpp"
#include "hierarchy/mode_effects.hpp"
#include "screen/dialogs.hpp"

namespace vod {
namespace {

namespace code = hierarchy_code;

// The effects both modes run the same way; nullopt for the others.
std::optional<std::optional<ModeCommand>> apply_shared(EditorScreen& d, const ModeState& s,
                                                       const Effect& e) {
    switch (e.kind) {
        case EffectKind::message_select:
            select_a_called_item_message(d);
            return std::optional<ModeCommand>{};
        case EffectKind::select_entry:
            d.lists.item_window.selected_entry = code::item_row_of(e.arg);
            highlight_item_row(d, e.arg);
            return std::optional<ModeCommand>{};
        case EffectKind::point_called:
            highlight_called_row(d, e.arg);
            d.set_list_position(d.lists.first_visible_slot, code::called_row_of(e.arg));
            return std::optional<ModeCommand>{};
        case EffectKind::unhighlight_called:
            highlight_called_row(d, 0);
            return std::optional<ModeCommand>{};
        case EffectKind::select_free:
            select_first_free_slot(d);
            return std::optional<ModeCommand>{};
        case EffectKind::redraw_highlights:
            redraw_mode_highlights(d, s);
            return std::optional<ModeCommand>{};
        case EffectKind::tab_highlight:
            if (e.arg == 0) {
                highlight_item_row(d, 0);
            } else {
                d.lists.item_window.selected_entry = 0;
                highlight_item_row(d, code::first_item_row);
            }
            return std::optional<ModeCommand>{};
        case EffectKind::move:
            run_list_move(d, ListMove{static_cast<MovedList>(e.arg2), e.arg, s.focus});
            return std::optional<ModeCommand>{
                ModeCommand::answer(Reply::moved, d.lists.highlighted_called_row != 0)};
        case EffectKind::confirm_leave:
            return std::optional<ModeCommand>{ModeCommand::answer(
                Reply::answered, abandon_changes_confirmation(d.designer.screen, caller(nullptr)) ==
                                     AbandonAnswer::abandon)};
        case EffectKind::finish:
            highlight_called_row(d, 0);
            highlight_item_row(d, 0);
            blank_mode_header(d);
            return std::optional<ModeCommand>{};
        default:
            return std::nullopt;
    }
}

std::optional<ModeCommand> apply(EditorScreen& d, const ModeState& s, const Effect& e) {
    if (auto shared = apply_shared(d, s, e)) return *shared;
    return s.kind == ModeKind::add ? apply_add_effect(d, s, e) : apply_change_effect(d, s, e);
}

class ModeLoop {
public:
    ModeLoop(EditorScreen& d, ModeState s) : d_(d), state_(s) {}

    void run() {
        while (!state_.leave) {
            if (run_step(ModeCommand::pass())) continue;
            run_step(ModeCommand::key(next_code()));
        }
    }

private:
    // Steps the command and every reply its effects give; answers whether
    // there was an effect.
    bool run_step(ModeCommand command) {
        bool any = false;
        std::optional<ModeCommand> next = command;
        while (next) {
            state_.view = mode_view(d_);
            const ModeStep s = step(state_, *next);
            state_ = s.state;
            next.reset();
            for (const Effect& e : s.effects)
                if (std::optional<ModeCommand> reply = apply(d_, state_, e)) next = reply;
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
    for (int row = 0; row < 16 && row < w; ++row)
        v.row_used[static_cast<std::size_t>(row)] = row_used(d, code::called_row_code(row));
    v.free_slot = false;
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
    if (s.kind == ModeKind::add || s.selected)
        highlight_called_row(d, code::called_row_code(d.lists.cursor_row));
}

void run_mode(EditorScreen& d, ModeState state) {
    ModeLoop loop(d, state);
    loop.run();
}

}  // namespace vod
