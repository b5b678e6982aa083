#include "hierarchy/add_mode.hpp"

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

class AddMode {
public:
    explicit AddMode(Designer& d) : d_(d) {}
    void run();

private:
    HierarchyRecord& slot() {
        return d_.called_item_table[static_cast<std::size_t>(d_.selected_slot)];
    }
    bool slot_is_free() const {
        const HierarchyRecord& s = selected_called_item(d_);
        return s.key.empty() || s.key[0] == deleted_mark;
    }
    Command next_command();
    void place_viewable_item();
    bool append_selected();
    void after_store();
    void store_pending();
    void define_node(bool menu);
    void hotspot();
    void walk(bool down);
    void alt();
    bool leave_confirmed();
    void redraw_highlights();

    Designer& d_;
    AddModeState state_{};
    bool store_next_ = false;
    BarFocus focus_{};
};

Command AddMode::next_command() {
    const bool main = is_main_screen(d_.calling_item_record.key);
    const bool down = slot_used(d_.called_item_table[0]) &&
                      selected_called_item(d_).item_ref != HierarchyRecord::external_program_ref;
    const std::vector<BarButton> bar = add_mode_bar({main, down, state_.pending});
    HierarchyWait wait;
    wait.bar = bar;
    wait.bar_focus = &focus_;
    wait.bar_focused = state_.focus == ModeFocus::bar;
    wait.called_row_areas = !state_.pending;
    wait.item_row_areas = true;
    wait.items_bar_pages = true;
    wait.bar_keys = mode_bar_keys;
    wait.list_keys = mode_list_keys;
    return wait_hierarchy(d_, wait);
}

void AddMode::redraw_highlights() {
    if (state_.focus == ModeFocus::item_list)
        highlight_item_row(d_, code::item_row_code(d_.hierarchy.item_window.selected_entry));
    highlight_called_row(d_, code::called_row_code(d_.hierarchy.cursor_row));
}

void AddMode::place_viewable_item() {
    // A pending item lives in the first free slot; the selection may have
    // been moved onto a stored one by pointing at it.
    if (state_.focus == ModeFocus::called_list || !slot_is_free()) {
        if (select_first_free_slot(d_) == 0) return;
        if (state_.focus == ModeFocus::called_list) state_.focus = ModeFocus::item_list;
    }
    if (!state_.pending && slot_used(d_.called_item_table[max_called_items - 1])) {
        called_item_limit_message(d_);
        return;
    }
    const ItemWindow& w = d_.hierarchy.item_window;
    const ItemWindowEntry& entry = w.entries[static_cast<std::size_t>(w.selected_entry)];
    if (!entry.used()) return;
    if (key_level(d_.calling_item_record.key) >= max_key_length) {
        level_limit_message(d_);
        return;
    }
    const int row = code::called_row_code(d_.hierarchy.cursor_row);
    HierarchyRecord& s = slot();
    s.item_ref = entry.item_number;
    clear_called_row(d_, row);
    s.name = "VIEWABLE ITEM";
    draw_called_items(d_, d_.hierarchy.first_visible_slot);
    highlight_called_row(d_, row);
    state_.pending = true;
}

// Appends the selected slot; answers whether it was written.
bool AddMode::append_selected() {
    const NodeWrite w = append_called_item(d_);
    if (w.append == AppendStatus::calling_item_too_deep) level_limit_message(d_);
    if (!w.written()) return false;
    for (const ReferenceDelta& delta : w.deltas.entries())
        adjust_window_count(d_, delta.item_number, delta.delta);
    d_.hierarchy_present = true;
    return true;
}

void AddMode::after_store() {
    state_.pending = false;
    highlight_called_row(d_, 0);
    draw_item_window(d_);
    if (state_.focus == ModeFocus::item_list)
        highlight_item_row(d_, code::item_row_code(d_.hierarchy.item_window.selected_entry));
    draw_called_items(d_, d_.hierarchy.first_visible_slot);
    ++d_.hierarchy.called_item_count;
    select_first_free_slot(d_);
    set_up_called_bar(d_);
}

void AddMode::store_pending() {
    store_next_ = false;
    if (!slot_used(selected_called_item(d_))) return;
    if (!append_selected()) return;
    after_store();
}

void AddMode::define_node(bool menu) {
    if (select_first_free_slot(d_) == 0) return;
    if (state_.focus == ModeFocus::called_list) state_.focus = ModeFocus::item_list;
    if (key_level(d_.calling_item_record.key) >= max_key_length) {
        level_limit_message(d_);
        return;
    }
    const DefinitionRequest request{DefinitionRequest::Caller::add_mode, state_.pending, false,
                                    nullptr};
    DefinitionEnd end = DefinitionEnd::left;
    if (menu) {
        const DefinitionResult definition = define_menu(d_, request);
        end = definition.end;
        for (const ReferenceDelta& delta : definition.deltas.entries())
            adjust_window_count(d_, delta.item_number, delta.delta);
    } else {
        const DefinitionResult definition = define_as_external_program(d_, request);
        end = definition.end;
        for (const ReferenceDelta& delta : definition.deltas.entries())
            adjust_window_count(d_, delta.item_number, delta.delta);
    }
    if (end != DefinitionEnd::saved) {
        redraw_highlights();
        return;
    }
    if (!append_selected()) {
        redraw_highlights();
        return;
    }
    after_store();
}

void AddMode::hotspot() {
    AddModeSelection selection = AddModeSelection::nothing;
    if (state_.pending)
        selection = AddModeSelection::pending;
    else if (state_.focus == ModeFocus::called_list && !slot_is_free())
        selection = AddModeSelection::stored_item;
    switch (hotspot_in_add_mode(d_, selection)) {
        case HotspotOutcome::marked:
            store_next_ = true;
            break;
        case HotspotOutcome::not_marked:
            store_next_ = false;
            redraw_highlights();
            break;
        case HotspotOutcome::not_started:
            break;
    }
}

void AddMode::walk(bool down) {
    if (down) {
        highlight_called_row(d_, 0);
        descend_to_called_item(d_, Redraw::yes);
    } else {
        ascend_to_calling_item(d_, Redraw::yes);
    }
    select_first_free_slot(d_);
    set_up_called_bar(d_);
    if (state_.focus == ModeFocus::called_list) state_.focus = ModeFocus::bar;
}

void AddMode::alt() {
    if (state_.focus == ModeFocus::called_list) {
        highlight_called_row(d_, 0);
        select_first_free_slot(d_);
        state_.focus = ModeFocus::item_list;
        return;
    }
    if (state_.focus != ModeFocus::item_list || state_.pending) return;
    if (!slot_used(d_.called_item_table[static_cast<std::size_t>(d_.hierarchy.first_visible_slot)]))
        return;
    highlight_called_row(d_, 0);
    if (d_.hierarchy.first_visible_slot > 0) {
        d_.set_list_position(d_.hierarchy.first_visible_slot - 1, 0);
        draw_called_items(d_, d_.hierarchy.first_visible_slot);
        set_up_called_bar(d_);
    } else {
        d_.set_list_position(0, 0);
    }
    highlight_called_row(d_, code::first_called_row);
    state_.focus = ModeFocus::called_list;
}

bool AddMode::leave_confirmed() {
    if (!state_.pending) return true;
    if (abandon_changes_confirmation(d_.screen, caller(nullptr)) == 0) return false;
    const int row = code::called_row_code(d_.hierarchy.cursor_row);
    clear_called_row(d_, row);
    slot().name.clear();
    slot().key = std::string(main_screen_key);
    state_.pending = false;
    return true;
}

void AddMode::run() {
    if (reopen_item_file(d_, ItemFileMode::update) != FileStatus::ok) return;
    if (reopen_hierarchy_file(d_, HierarchyFileMode::append) != FileStatus::ok) return;
    write_mode_header(d_, ModeHeader::add);
    d_.set_list_position(0, d_.hierarchy.cursor_row);
    select_first_free_slot(d_);
    for (;;) {
        if (store_next_) {
            store_pending();
            continue;
        }
        const Command command = next_command();
        switch (add_mode_action(state_, command.code)) {
            case AddAction::place_row:
                d_.hierarchy.item_window.selected_entry = code::item_row_of(command.code);
                highlight_item_row(d_, command.code);
                place_viewable_item();
                break;
            case AddAction::enter:
                if (state_.focus == ModeFocus::called_list) {
                    highlight_called_row(d_, 0);
                    if (select_first_free_slot(d_) == 0) break;
                    state_.focus = ModeFocus::item_list;
                }
                if (state_.focus == ModeFocus::item_list) place_viewable_item();
                break;
            case AddAction::called_row:
                if (row_used(d_, command.code)) {
                    highlight_called_row(d_, command.code);
                    d_.set_list_position(d_.hierarchy.first_visible_slot,
                                         code::called_row_of(command.code));
                }
                state_.focus = ModeFocus::called_list;
                break;
            case AddAction::store:
                store_pending();
                break;
            case AddAction::undo: {
                const int row = code::called_row_code(d_.hierarchy.cursor_row);
                clear_called_row(d_, row);
                slot() = empty_called_item();
                state_.pending = false;
                break;
            }
            case AddAction::up:
                walk(false);
                break;
            case AddAction::down:
                walk(true);
                break;
            case AddAction::menu:
                define_node(true);
                break;
            case AddAction::ext_prog:
                define_node(false);
                break;
            case AddAction::hotspot:
                hotspot();
                break;
            case AddAction::tab:
                take_tab(d_, state_.focus);
                break;
            case AddAction::alt:
                alt();
                break;
            case AddAction::move: {
                const ListMove move = list_move(state_.focus, command.code);
                // The pending item keeps its slot: the called items stay put.
                if (move.list == MovedList::called_list && state_.pending) break;
                state_.focus = move.focus;
                run_list_move(d_, move);
                break;
            }
            case AddAction::leave:
                if (!leave_confirmed()) break;
                highlight_called_row(d_, 0);
                highlight_item_row(d_, 0);
                blank_mode_header(d_);
                return;
            case AddAction::none:
                break;
        }
    }
}

}  // namespace

AddAction add_mode_action(const AddModeState& state, int c) {
    if (code::is_item_row(c)) return AddAction::place_row;
    if (code::is_called_row(c)) return AddAction::called_row;
    switch (c) {
        case code::enter:
            return AddAction::enter;
        case code::continue_button:
            return state.pending ? AddAction::store : AddAction::none;
        case code::undo:
            return state.pending ? AddAction::undo : AddAction::none;
        case code::up:
            return state.pending ? AddAction::none : AddAction::up;
        case code::down:
            return state.pending ? AddAction::none : AddAction::down;
        case code::menu:
            return AddAction::menu;
        case code::ext_prog:
            return AddAction::ext_prog;
        case code::hotspot:
            return AddAction::hotspot;
        case code::tab:
            return AddAction::tab;
        case code::alt:
            return AddAction::alt;
        case code::escape_key:
        case code::escape:
            return AddAction::leave;
        default:
            break;
    }
    if (list_move(state.focus, c).list != MovedList::none) return AddAction::move;
    return AddAction::none;
}

void add_called_items(Designer& designer) {
    AddMode mode(designer);
    mode.run();
}

}  // namespace vod
