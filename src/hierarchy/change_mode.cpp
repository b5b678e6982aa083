#include "hierarchy/change_mode.hpp"

#include "context/hierarchy_file.hpp"
#include "context/item_file.hpp"
#include "hierarchy/called_list.hpp"
#include "hierarchy/definition_screens.hpp"
#include "hierarchy/hierarchy_bars.hpp"
#include "hierarchy/hierarchy_screen.hpp"
#include "hierarchy/hotspots.hpp"
#include "hierarchy/item_window.hpp"
#include "screen/dialogs.hpp"

namespace vod {
namespace {

namespace code = hierarchy_code;

class ChangeMode {
public:
    ChangeMode(Designer& d, int highlighted) : d_(d), highlighted_(highlighted) {}
    void run();

private:
    HierarchyRecord& slot() {
        return d_.called_item_table[static_cast<std::size_t>(d_.selected_slot)];
    }
    int row() const { return code::called_row_code(d_.hierarchy.cursor_row); }
    Command next_command();
    void replace_selected_item();
    void save_change();
    void define_node(bool menu);
    void hotspot();
    void walk(bool down);
    void alt();
    void undo();
    bool leave_confirmed();
    void redraw_highlights();
    void window_counts(const ReferenceDeltas& deltas);

    Designer& d_;
    int highlighted_ = 0;
    ChangeModeState state_{};
    bool open_ = false;
    BarFocus focus_{};
};

Command ChangeMode::next_command() {
    const bool main = is_main_screen(d_.calling_item_record.key);
    const bool down = slot_used(d_.called_item_table[0]) &&
                      selected_called_item(d_).item_ref != HierarchyRecord::external_program_ref;
    const std::vector<BarButton> bar = change_mode_bar({main, down, state_.changes});
    HierarchyWait wait;
    wait.bar = bar;
    wait.bar_focus = &focus_;
    wait.bar_focused = state_.focus == ModeFocus::bar;
    wait.called_row_areas = !state_.changes;
    wait.item_row_areas = true;
    wait.items_bar_pages = true;
    wait.bar_keys = mode_bar_keys;
    wait.list_keys = mode_list_keys;
    return wait_hierarchy(d_, wait);
}

void ChangeMode::redraw_highlights() {
    if (state_.focus == ModeFocus::item_list)
        highlight_item_row(d_, code::item_row_code(d_.hierarchy.item_window.selected_entry));
    if (state_.selected) highlight_called_row(d_, row());
}

void ChangeMode::window_counts(const ReferenceDeltas& deltas) {
    if (deltas.empty()) return;
    for (const ReferenceDelta& delta : deltas.entries())
        adjust_window_count(d_, delta.item_number, delta.delta);
    const int item_row = d_.hierarchy.highlighted_item_row;
    draw_item_window(d_);
    highlight_item_row(d_, item_row);
}

void ChangeMode::replace_selected_item() {
    if (!state_.selected) {
        select_a_called_item_message(d_);
        return;
    }
    const ItemWindow& w = d_.hierarchy.item_window;
    const ItemWindowEntry& entry = w.entries[static_cast<std::size_t>(w.selected_entry)];
    if (!entry.used()) return;
    slot().item_ref = entry.item_number;
    clear_called_row(d_, row());
    slot().name = "VIEWABLE ITEM";
    draw_called_items(d_, d_.hierarchy.first_visible_slot);
    highlight_called_row(d_, row());
    state_.changes = true;
}

// The counts follow the record the file held and the slot (see
// rewrite_called_item), so that they stay right even when the file was
// changed behind the saved table.
void ChangeMode::save_change() {
    const std::int32_t old_ref =
        d_.hierarchy.saved_called_item_table[static_cast<std::size_t>(d_.selected_slot)].item_ref;
    const std::int32_t new_ref = slot().item_ref;
    const NodeWrite w = rewrite_called_item(d_);
    window_counts(w.deltas);
    // A change that did not reach the file stays pending, so that leaving
    // still asks.
    if (!w.written()) return;
    backup_called_items(d_);
    if (old_ref >= 1 && new_ref <= 0) {
        clear_subitem_hotspots(d_);
    }
    state_.changes = false;
    open_ = false;
}

void ChangeMode::define_node(bool menu) {
    if (!state_.selected) {
        select_a_called_item_message(d_);
        return;
    }
    highlight_called_row(d_, 0);
    if (state_.focus == ModeFocus::item_list) highlight_item_row(d_, 0);
    const DefinitionRequest request{DefinitionRequest::Caller::change_mode, state_.changes, false,
                                    nullptr};
    DefinitionEnd end = DefinitionEnd::left;
    if (menu) {
        const DefinitionResult definition = define_menu(d_, request);
        end = definition.end;
        window_counts(definition.deltas);
    } else {
        const DefinitionResult definition = define_as_external_program(d_, request);
        end = definition.end;
        window_counts(definition.deltas);
    }
    if (end == DefinitionEnd::moved_up || end == DefinitionEnd::moved_down) {
        d_.set_list_position(0, 0);
        draw_calling_item_area(d_, 0);
        backup_called_items(d_);
        state_.selected = false;
        state_.changes = false;
        return;
    }
    if (end == DefinitionEnd::saved) {
        save_change();
        draw_called_items(d_, d_.hierarchy.first_visible_slot);
    }
    redraw_highlights();
}

void ChangeMode::hotspot() {
    const HotspotOutcome outcome = hotspot_in_change_mode(d_, state_.selected);
    if (outcome == HotspotOutcome::not_started) return;
    if (outcome == HotspotOutcome::marked) save_change();
    redraw_highlights();
    if (state_.changes && state_.focus == ModeFocus::called_list) state_.focus = ModeFocus::bar;
}

void ChangeMode::walk(bool down) {
    if (down) {
        if (!state_.selected) {
            select_a_called_item_message(d_);
            return;
        }
        highlight_called_row(d_, 0);
        if (descend_to_called_item(d_, Redraw::yes) != LevelMove::descended) return;
    } else {
        highlight_called_row(d_, 0);
        ascend_to_calling_item(d_, Redraw::yes);
    }
    backup_called_items(d_);
    d_.set_list_position(d_.hierarchy.first_visible_slot, 0);
    state_.selected = false;
    state_.focus = ModeFocus::bar;
}

void ChangeMode::alt() {
    if (state_.focus == ModeFocus::called_list) {
        state_.focus = ModeFocus::item_list;
        return;
    }
    if (state_.focus != ModeFocus::item_list || state_.changes) return;
    if (!slot_used(d_.called_item_table[static_cast<std::size_t>(d_.hierarchy.first_visible_slot)]))
        return;
    if (!state_.selected) {
        d_.set_list_position(d_.hierarchy.first_visible_slot, 0);
        highlight_called_row(d_, code::first_called_row);
        state_.selected = true;
    }
    state_.focus = ModeFocus::called_list;
}

void ChangeMode::undo() {
    highlight_called_row(d_, 0);
    slot() = d_.hierarchy.saved_called_item_table[static_cast<std::size_t>(d_.selected_slot)];
    draw_called_items(d_, d_.hierarchy.first_visible_slot);
    highlight_called_row(d_, row());
    state_.changes = false;
}

bool ChangeMode::leave_confirmed() {
    if (!state_.changes) return true;
    if (abandon_changes_confirmation(d_.screen, caller(nullptr)) == AbandonAnswer::stay)
        return false;
    restore_called_items(d_);
    draw_called_items(d_, d_.hierarchy.first_visible_slot);
    return true;
}

void ChangeMode::run() {
    if (reopen_item_file(d_, ItemFileMode::update) != FileStatus::ok) return;
    if (reopen_hierarchy_file(d_, HierarchyFileMode::update) != FileStatus::ok) return;
    write_mode_header(d_, ModeHeader::change);
    backup_called_items(d_);
    if (highlighted_ != 0 && row_used(d_, highlighted_)) {
        d_.set_list_position(d_.hierarchy.first_visible_slot, code::called_row_of(highlighted_));
        highlight_called_row(d_, highlighted_);
        state_.selected = true;
        open_ = true;
    }
    for (;;) {
        const std::int32_t ref = selected_called_item(d_).item_ref;
        if (state_.selected && open_ &&
            (ref == HierarchyRecord::menu_ref || ref == HierarchyRecord::external_program_ref)) {
            open_ = false;
            define_node(ref == HierarchyRecord::menu_ref);
            continue;
        }
        open_ = false;
        const Command command = next_command();
        switch (change_mode_action(state_, command.code)) {
            case ChangeModeAction::called_row:
                if (row_used(d_, command.code)) {
                    highlight_called_row(d_, command.code);
                    d_.set_list_position(d_.hierarchy.first_visible_slot,
                                         code::called_row_of(command.code));
                    state_.selected = true;
                    open_ = true;
                    state_.focus = ModeFocus::called_list;
                }
                break;
            case ChangeModeAction::replace_row:
                d_.hierarchy.item_window.selected_entry = code::item_row_of(command.code);
                highlight_item_row(d_, command.code);
                replace_selected_item();
                break;
            case ChangeModeAction::enter:
                if (state_.focus == ModeFocus::called_list)
                    open_ = true;
                else if (state_.focus == ModeFocus::item_list)
                    replace_selected_item();
                break;
            case ChangeModeAction::save:
                if (state_.changes) save_change();
                draw_called_items(d_, d_.hierarchy.first_visible_slot);
                redraw_highlights();
                break;
            case ChangeModeAction::undo:
                undo();
                break;
            case ChangeModeAction::up:
                walk(false);
                break;
            case ChangeModeAction::down:
                walk(true);
                break;
            case ChangeModeAction::menu:
                define_node(true);
                break;
            case ChangeModeAction::ext_prog:
                define_node(false);
                break;
            case ChangeModeAction::hotspot:
                hotspot();
                break;
            case ChangeModeAction::tab:
                take_tab(d_, state_.focus);
                break;
            case ChangeModeAction::alt:
                alt();
                break;
            case ChangeModeAction::move: {
                const ListMove move = list_move(state_.focus, command.code);
                // The called items stay put while a change is pending.
                if (move.list == MovedList::called_list && state_.changes) break;
                state_.focus = move.focus;
                run_list_move(d_, move);
                if (move.list == MovedList::called_list)
                    state_.selected = d_.hierarchy.highlighted_called_row != 0;
                break;
            }
            case ChangeModeAction::select_message:
                select_a_called_item_message(d_);
                break;
            case ChangeModeAction::leave:
                if (!leave_confirmed()) break;
                highlight_called_row(d_, 0);
                highlight_item_row(d_, 0);
                blank_mode_header(d_);
                return;
            case ChangeModeAction::none:
                break;
        }
    }
}

}  // namespace

ChangeModeAction change_mode_action(const ChangeModeState& state, int c) {
    if (code::is_item_row(c)) return ChangeModeAction::replace_row;
    if (code::is_called_row(c))
        return state.changes ? ChangeModeAction::none : ChangeModeAction::called_row;
    switch (c) {
        case code::enter:
            return state.selected ? ChangeModeAction::enter : ChangeModeAction::select_message;
        case code::save:
            return state.changes ? ChangeModeAction::save : ChangeModeAction::none;
        case code::undo:
            return state.changes ? ChangeModeAction::undo : ChangeModeAction::none;
        case code::up:
            return state.changes ? ChangeModeAction::none : ChangeModeAction::up;
        case code::down:
            return state.changes ? ChangeModeAction::none : ChangeModeAction::down;
        case code::menu:
            return ChangeModeAction::menu;
        case code::ext_prog:
            return ChangeModeAction::ext_prog;
        case code::hotspot:
            return ChangeModeAction::hotspot;
        case code::tab:
            return ChangeModeAction::tab;
        case code::alt:
            return ChangeModeAction::alt;
        case code::escape_key:
        case code::escape:
            return ChangeModeAction::leave;
        default:
            break;
    }
    if (list_move(state.focus, c).list != MovedList::none) return ChangeModeAction::move;
    return ChangeModeAction::none;
}

void change_called_items(Designer& designer, int highlighted_row) {
    ChangeMode mode(designer, highlighted_row);
    mode.run();
}

}  // namespace vod
