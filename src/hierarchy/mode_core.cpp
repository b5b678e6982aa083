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

ModeStep reply(ModeState s, const ModeCommand& c) {
    const bool add = s.kind == ModeKind::add;
    Effects e;
    switch (c.reply) {
        case Reply::pass:
            if (add) {
                if (s.store_next) {
                    s.store_next = false;
                    e.push_back({EffectKind::store});
                }
            } else {
                const bool opens =
                    s.selected && s.open && s.view.selected_node != SelectedNode::other;
                s.open = false;
                if (opens)
                    e.push_back(
                        {EffectKind::define, s.view.selected_node == SelectedNode::menu ? 1 : 0});
            }
            break;
        case Reply::placed:
            if (c.ok) s.pending = true;
            break;
        case Reply::stored:
            if (c.ok) s.pending = false;
            break;
        case Reply::saved:
            if (c.ok) {
                s.pending = false;
                s.open = false;
            }
            break;
        case Reply::defined:
            if (add) {
                if (c.ok) s.pending = false;
            } else if (c.end == DefinitionEnd::moved_up || c.end == DefinitionEnd::moved_down) {
                s.selected = false;
                s.pending = false;
            } else if (c.ok) {
                s.pending = false;
                s.open = false;
            }
            break;
        case Reply::hotspot:
            if (add) {
                if (c.outcome == HotspotOutcome::marked) {
                    s.store_next = true;
                } else if (c.outcome == HotspotOutcome::not_marked) {
                    s.store_next = false;
                    e.push_back({EffectKind::redraw_highlights});
                }
            } else if (c.outcome != HotspotOutcome::not_started) {
                if (c.ok) {
                    s.pending = false;
                    s.open = false;
                }
                e.push_back({EffectKind::redraw_highlights});
                if (s.pending && s.focus == ModeFocus::called_list) s.focus = ModeFocus::bar;
            }
            break;
        case Reply::walked:
            if (c.ok) {
                s.selected = false;
                s.focus = ModeFocus::bar;
            }
            break;
        case Reply::moved:
            if (!add) s.selected = c.ok;
            break;
        case Reply::answered:
            if (c.ok) {
                e.push_back({add ? EffectKind::abandon : EffectKind::restore});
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

ModeStep on_code(ModeState s, int c) {
    const bool add = s.kind == ModeKind::add;
    Effects e;
    if (code::is_item_row(c)) {
        e.push_back({EffectKind::select_entry, c});
        if (add)
            place(s, e, s.view.selected_free);
        else
            replace(s, e);
        return {s, e};
    }
    if (code::is_called_row(c)) {
        if (!add && s.pending) return {s, e};
        if (row_used(s.view, c)) {
            e.push_back({EffectKind::point_called, c});
            if (!add) {
                s.selected = true;
                s.open = true;
                s.focus = ModeFocus::called_list;
            }
        }
        if (add) s.focus = ModeFocus::called_list;
        return {s, e};
    }
    switch (c) {
        case code::enter:
            if (add) {
                bool selected_free = s.view.selected_free;
                if (s.focus == ModeFocus::called_list) {
                    e.push_back({EffectKind::unhighlight_called});
                    e.push_back({EffectKind::select_free});
                    if (!s.view.free_slot) return {s, e};
                    s.focus = ModeFocus::item_list;
                    selected_free = true;
                }
                if (s.focus == ModeFocus::item_list) place(s, e, selected_free);
            } else if (!s.selected) {
                e.push_back({EffectKind::message_select});
            } else if (s.focus == ModeFocus::called_list) {
                s.open = true;
            } else if (s.focus == ModeFocus::item_list) {
                replace(s, e);
            }
            return {s, e};
        case code::continue_button:
            if (add && s.pending) {
                s.store_next = false;
                e.push_back({EffectKind::store});
            }
            return {s, e};
        case code::save:
            if (!add && s.pending) e.push_back({EffectKind::save});
            return {s, e};
        case code::undo:
            if (s.pending) {
                e.push_back({add ? EffectKind::empty_slot : EffectKind::undo_change});
                s.pending = false;
            }
            return {s, e};
        case code::up:
        case code::down: {
            if (s.pending) return {s, e};
            const bool down = c == code::down;
            if (add) {
                e.push_back({EffectKind::walk, down ? 1 : 0});
                if (s.focus == ModeFocus::called_list) s.focus = ModeFocus::bar;
            } else if (down && !s.selected) {
                e.push_back({EffectKind::message_select});
            } else {
                e.push_back({EffectKind::walk, down ? 1 : 0});
            }
            return {s, e};
        }
        case code::menu:
        case code::ext_prog: {
            const int menu = c == code::menu ? 1 : 0;
            if (add) {
                e.push_back({EffectKind::select_free});
                if (!s.view.free_slot) return {s, e};
                if (s.focus == ModeFocus::called_list) s.focus = ModeFocus::item_list;
                e.push_back({EffectKind::define, menu});
            } else if (!s.selected) {
                e.push_back({EffectKind::message_select});
            } else {
                e.push_back({EffectKind::define, menu});
            }
            return {s, e};
        }
        case code::hotspot: {
            AddModeSelection selection = AddModeSelection::nothing;
            if (add) {
                if (s.pending)
                    selection = AddModeSelection::pending;
                else if (s.focus == ModeFocus::called_list && !s.view.selected_free)
                    selection = AddModeSelection::stored_item;
            }
            e.push_back({EffectKind::hotspot, static_cast<int>(selection)});
            return {s, e};
        }
        case code::tab:
            s.focus = focus_after_tab(s.focus);
            e.push_back({EffectKind::tab_highlight, s.focus == ModeFocus::item_list ? 1 : 0});
            return {s, e};
        case code::alt:
            if (s.focus == ModeFocus::called_list) {
                if (add) {
                    e.push_back({EffectKind::unhighlight_called});
                    e.push_back({EffectKind::select_free});
                }
                s.focus = ModeFocus::item_list;
                return {s, e};
            }
            if (s.focus != ModeFocus::item_list || s.pending || !s.view.row_used[0]) return {s, e};
            if (add) {
                e.push_back({EffectKind::called_top_row});
            } else if (!s.selected) {
                e.push_back({EffectKind::point_called, code::first_called_row});
                s.selected = true;
            }
            s.focus = ModeFocus::called_list;
            return {s, e};
        case code::escape_key:
        case code::escape:
            if (s.pending) {
                e.push_back({EffectKind::confirm_leave});
            } else {
                e.push_back({EffectKind::finish});
                s.leave = true;
            }
            return {s, e};
        default:
            break;
    }
    const ListMove move = list_move(s.focus, c);
    if (move.list == MovedList::none) return {s, e};
    // A pending item keeps its slot, and a pending change its called item:
    // the Called Items list stays put.
    if (move.list == MovedList::called_list && s.pending) return {s, e};
    s.focus = move.focus;
    e.push_back({EffectKind::move, move.key, static_cast<int>(move.list)});
    return {s, e};
}

}  // namespace

ModeStep step(ModeState state, const ModeCommand& command) {
    if (command.reply != Reply::none) return reply(state, command);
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
