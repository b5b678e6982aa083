#include "hierarchy/mode_core.hpp"

#include "hierarchy/hierarchy_codes.hpp"

namespace vod {
namespace {

namespace code = hierarchy_code;

using Effects = std::vector<Effect>;

bool row_used(const ModeView& view, int row_code) {
    const int row = code::called_row_of(row_code);
    return row >= 0 && row < 16 && view.row_used[static_cast<std::size_t>(row)];
}

// Add mode: the selected entry becomes the pending item, in the first
// free slot (the selection may be on a stored node the user pointed at).
void place(ModeState& s, Effects& e, bool selected_free) {
    if (s.focus == ModeFocus::called_list || !selected_free) {
        e.push_back({EffectKind::select_free});
        if (!s.view.free_slot) return;
        if (s.focus == ModeFocus::called_list) s.focus = ModeFocus::item_list;
    }
    e.push_back({EffectKind::place_item});
}

// Change mode: the selected entry replaces the selected called item.
void replace(const ModeState& s, Effects& e) {
    e.push_back({s.selected ? EffectKind::replace_item : EffectKind::message_select});
}

// The start of a pass: add mode stores an item whose hotspot was marked;
// change mode opens a menu or a program just selected.
void on_pass(ModeState& s, Effects& e) {
    if (s.kind == ModeKind::add) {
        if (!s.store_next) return;
        s.store_next = false;
        e.push_back({EffectKind::store});
        return;
    }
    const bool opens = s.selected && s.open && s.view.selected_node != SelectedNode::other;
    s.open = false;
    if (opens)
        e.push_back({EffectKind::define, s.view.selected_node == SelectedNode::menu ? 1 : 0});
}

// A change written: nothing pending, nothing to open.
void written(ModeState& s) {
    s.pending = false;
    s.open = false;
}

// Change mode: the slot took a change (a definition saved, a hotspot
// marked) and the effect tried to write it. One that did not reach the
// file stays pending, as after a failed "  Save  ": Undo and Save stay
// on the bar and leaving asks. The called list, which a pending change
// keeps still, gives up the focus.
void change_taken(ModeState& s, bool written_to_file) {
    if (written_to_file) {
        written(s);
        return;
    }
    s.pending = true;
    if (s.focus == ModeFocus::called_list) s.focus = ModeFocus::bar;
}

void on_defined(ModeState& s, const ModeCommand& c) {
    if (s.kind == ModeKind::add) {
        if (c.ok) s.pending = false;
    } else if (c.end == DefinitionEnd::moved_up || c.end == DefinitionEnd::moved_down) {
        s.selected = false;
        s.pending = false;
    } else if (c.end == DefinitionEnd::saved) {
        change_taken(s, c.ok);
    }
}

void on_hotspot(ModeState& s, Effects& e, const ModeCommand& c) {
    if (c.outcome == HotspotOutcome::not_started) return;
    if (s.kind == ModeKind::add) {
        s.store_next = c.outcome == HotspotOutcome::marked;
        if (!s.store_next) e.push_back({EffectKind::redraw_highlights});
        return;
    }
    if (c.outcome == HotspotOutcome::marked) change_taken(s, c.ok);
    e.push_back({EffectKind::redraw_highlights});
    if (s.pending && s.focus == ModeFocus::called_list) s.focus = ModeFocus::bar;
}

ModeStep on_reply(ModeState s, const ModeCommand& c) {
    Effects e;
    switch (c.reply) {
        case Reply::pass:
            on_pass(s, e);
            break;
        case Reply::placed:
            if (c.ok) s.pending = true;
            break;
        case Reply::stored:
            if (c.ok) s.pending = false;
            break;
        case Reply::saved:
            if (c.ok) written(s);
            break;
        case Reply::defined:
            on_defined(s, c);
            break;
        case Reply::hotspot:
            on_hotspot(s, e, c);
            break;
        case Reply::walked:
            if (c.ok) {
                s.selected = false;
                s.focus = ModeFocus::bar;
            }
            break;
        case Reply::moved:
            if (s.kind == ModeKind::change) s.selected = c.ok;
            break;
        case Reply::answered:
            if (c.ok) {
                e.push_back({s.kind == ModeKind::add ? EffectKind::abandon : EffectKind::restore});
                e.push_back({EffectKind::finish});
                s.pending = false;
                s.leave = true;
            }
            break;
        case Reply::none:
            break;
    }
    return {s, e};
}

void on_item_row(ModeState& s, Effects& e, int c) {
    e.push_back({EffectKind::select_entry, c});
    if (s.kind == ModeKind::add)
        place(s, e, s.view.selected_free);
    else
        replace(s, e);
}

// Only a used row is pointed at; change mode selects it (and opens a menu
// or a program), never with a change pending.
void on_called_row(ModeState& s, Effects& e, int c) {
    const bool add = s.kind == ModeKind::add;
    if (!add && s.pending) return;
    if (row_used(s.view, c)) {
        e.push_back({EffectKind::point_called, c});
        if (!add) {
            s.selected = true;
            s.open = true;
        }
    }
    if (add || row_used(s.view, c)) s.focus = ModeFocus::called_list;
}

void on_enter(ModeState& s, Effects& e) {
    if (s.kind == ModeKind::change) {
        if (!s.selected)
            e.push_back({EffectKind::message_select});
        else if (s.focus == ModeFocus::called_list)
            s.open = true;
        else if (s.focus == ModeFocus::item_list)
            replace(s, e);
        return;
    }
    bool selected_free = s.view.selected_free;
    if (s.focus == ModeFocus::called_list) {
        e.push_back({EffectKind::unhighlight_called});
        e.push_back({EffectKind::select_free});
        if (!s.view.free_slot) return;
        s.focus = ModeFocus::item_list;
        selected_free = true;
    }
    if (s.focus == ModeFocus::item_list) place(s, e, selected_free);
}

// "Continue" stores a pending item, "  Save  " writes a pending change,
// "  Undo  " takes either back.
void on_pending_button(ModeState& s, Effects& e, int c) {
    const bool add = s.kind == ModeKind::add;
    if (!s.pending) return;
    if (c == code::continue_button && add) {
        s.store_next = false;
        e.push_back({EffectKind::store});
    } else if (c == code::save && !add) {
        e.push_back({EffectKind::save});
    } else if (c == code::undo) {
        e.push_back({add ? EffectKind::empty_slot : EffectKind::undo_change});
        s.pending = false;
    }
}

// Up and Down, never with anything pending.
void on_walk(ModeState& s, Effects& e, bool down) {
    if (s.pending) return;
    if (s.kind == ModeKind::change && down && !s.selected) {
        e.push_back({EffectKind::message_select});
        return;
    }
    e.push_back({EffectKind::walk, down ? 1 : 0});
    if (s.kind == ModeKind::add && s.focus == ModeFocus::called_list) s.focus = ModeFocus::bar;
}

// "  Menu  " and "Ext Prog": add mode defines a new node in the first
// free slot, change mode the selected called item.
void on_define(ModeState& s, Effects& e, bool menu) {
    if (s.kind == ModeKind::change) {
        e.push_back({s.selected ? Effect{EffectKind::define, menu ? 1 : 0}
                                : Effect{EffectKind::message_select}});
        return;
    }
    e.push_back({EffectKind::select_free});
    if (!s.view.free_slot) return;
    if (s.focus == ModeFocus::called_list) s.focus = ModeFocus::item_list;
    e.push_back({EffectKind::define, menu ? 1 : 0});
}

void on_hotspot_button(const ModeState& s, Effects& e) {
    AddModeSelection selection = AddModeSelection::nothing;
    if (s.kind == ModeKind::add) {
        if (s.pending)
            selection = AddModeSelection::pending;
        else if (s.focus == ModeFocus::called_list && !s.view.selected_free)
            selection = AddModeSelection::stored_item;
    }
    e.push_back({EffectKind::hotspot, static_cast<int>(selection)});
}

// The key with scan code 38h: between the two lists.
void on_alt(ModeState& s, Effects& e) {
    const bool add = s.kind == ModeKind::add;
    if (s.focus == ModeFocus::called_list) {
        if (add) {
            e.push_back({EffectKind::unhighlight_called});
            e.push_back({EffectKind::select_free});
        }
        s.focus = ModeFocus::item_list;
        return;
    }
    if (s.focus != ModeFocus::item_list || s.pending || !s.view.row_used[0]) return;
    if (add) {
        e.push_back({EffectKind::called_top_row});
    } else if (!s.selected) {
        e.push_back({EffectKind::point_called, code::first_called_row});
        s.selected = true;
    }
    s.focus = ModeFocus::called_list;
}

void on_leave(ModeState& s, Effects& e) {
    if (s.pending) {
        e.push_back({EffectKind::confirm_leave});
        return;
    }
    e.push_back({EffectKind::finish});
    s.leave = true;
}

void on_movement(ModeState& s, Effects& e, int c) {
    const ListMove move = list_move(s.focus, c);
    if (move.list == MovedList::none) return;
    // A pending item keeps its slot, and a pending change its called item:
    // the Called Items list stays put.
    if (move.list == MovedList::called_list && s.pending) return;
    s.focus = move.focus;
    e.push_back({EffectKind::move, move.key, static_cast<int>(move.list)});
}

ModeStep on_code(ModeState s, int c) {
    Effects e;
    if (code::is_item_row(c)) {
        on_item_row(s, e, c);
    } else if (code::is_called_row(c)) {
        on_called_row(s, e, c);
    } else {
        switch (c) {
            case code::enter:
                on_enter(s, e);
                break;
            case code::continue_button:
            case code::save:
            case code::undo:
                on_pending_button(s, e, c);
                break;
            case code::up:
            case code::down:
                on_walk(s, e, c == code::down);
                break;
            case code::menu:
            case code::ext_prog:
                on_define(s, e, c == code::menu);
                break;
            case code::hotspot:
                on_hotspot_button(s, e);
                break;
            case code::tab:
                s.focus = focus_after_tab(s.focus);
                e.push_back({EffectKind::tab_highlight, s.focus == ModeFocus::item_list ? 1 : 0});
                break;
            case code::alt:
                on_alt(s, e);
                break;
            case code::escape_key:
            case code::escape:
                on_leave(s, e);
                break;
            default:
                on_movement(s, e, c);
                break;
        }
    }
    return {s, e};
}

}  // namespace

ModeStep step(ModeState state, const ModeCommand& command) {
    if (command.reply != Reply::none) return on_reply(state, command);
    return on_code(state, command.code);
}

ModeState start_state(ModeKind kind, bool highlighted_row_used) {
    ModeState s;
    s.kind = kind;
    if (kind == ModeKind::change && highlighted_row_used) {
        s.selected = true;
        s.open = true;
    }
    return s;
}

}  // namespace vod
