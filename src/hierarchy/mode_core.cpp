#include "hierarchy/mode_core.hpp"

#include "hierarchy/hierarchy_codes.hpp"

namespace vod {
namespace {

namespace code = hierarchy_code;

namespace cmd = mode_command;
namespace fx = mode_effect;
using Effects = std::vector<Effect>;

bool row_used(const ModeView& view, int row_code) {
    const int row = code::called_row_of(row_code);
    return row >= 0 && row < code::visible_called_rows &&
           view.row_used[static_cast<std::size_t>(row)];
}

// Add mode: the selected entry becomes the pending item, in the first
// free slot (the selection may be on a stored node the user pointed at).
void place(ModeState& s, Effects& e, bool selected_free) {
    if (s.focus == ModeFocus::called_list || !selected_free) {
        e.push_back(fx::SelectFree{});
        if (!s.view.free_slot) return;
        if (s.focus == ModeFocus::called_list) s.focus = ModeFocus::item_list;
    }
    e.push_back(fx::PlaceItem{});
}

// Change mode: the selected entry replaces the selected called item.
void replace(const ModeState& s, Effects& e) {
    if (s.selected)
        e.push_back(fx::ReplaceItem{});
    else
        e.push_back(fx::MessageSelect{});
}

// The start of a pass: add mode stores an item whose hotspot was marked;
// change mode opens a menu or a program just selected.
void on_pass(ModeState& s, Effects& e) {
    if (s.kind == ModeKind::add) {
        if (!s.store_next) return;
        s.store_next = false;
        e.push_back(fx::Store{});
        return;
    }
    const bool opens = s.selected && s.open && s.view.selected_node != SelectedNode::other;
    s.open = false;
    if (opens) e.push_back(fx::Define{s.view.selected_node == SelectedNode::menu});
}

// A change written: nothing pending, nothing to open.
void written(ModeState& s) {
    // The called item stays selected after its change is written, so it can be changed again at
    // once.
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

void on_defined(ModeState& s, const cmd::Defined& c) {
    if (s.kind == ModeKind::add) {
        if (c.ok) s.pending = false;
    } else if (c.end == DefinitionEnd::moved_up || c.end == DefinitionEnd::moved_down) {
        s.selected = false;
        s.pending = false;
    } else if (c.end == DefinitionEnd::saved) {
        change_taken(s, c.ok);
    }
}

void on_hotspot(ModeState& s, Effects& e, const cmd::HotspotEnded& c) {
    if (c.outcome == HotspotOutcome::not_started) return;
    if (s.kind == ModeKind::add) {
        s.store_next = c.outcome == HotspotOutcome::marked;
        if (!s.store_next) e.push_back(fx::RedrawHighlights{});
        return;
    }
    if (c.outcome == HotspotOutcome::marked) change_taken(s, c.ok);
    e.push_back(fx::RedrawHighlights{});
    if (s.pending && s.focus == ModeFocus::called_list) s.focus = ModeFocus::bar;
}

// The replies, one overload each: what an effect's outcome changes.
struct OnReply {
    ModeState& s;
    Effects& e;

    void operator()(const cmd::Key&) const {}
    void operator()(const cmd::Pass&) const { on_pass(s, e); }
    void operator()(const cmd::Placed& c) const {
        if (c.ok) s.pending = true;
    }
    void operator()(const cmd::Stored& c) const {
        if (c.ok) s.pending = false;
    }
    void operator()(const cmd::Saved& c) const {
        if (c.ok) written(s);
    }
    void operator()(const cmd::Defined& c) const { on_defined(s, c); }
    void operator()(const cmd::HotspotEnded& c) const { on_hotspot(s, e, c); }
    void operator()(const cmd::Walked& c) const {
        if (c.ok) {
            s.selected = false;
            s.focus = ModeFocus::bar;
        }
    }
    void operator()(const cmd::Moved& c) const {
        if (s.kind == ModeKind::change) s.selected = c.called_row_highlighted;
    }
    void operator()(const cmd::Answered& c) const {
        if (!c.abandon) return;
        if (s.kind == ModeKind::add)
            e.push_back(fx::Abandon{});
        else
            e.push_back(fx::Restore{});
        e.push_back(fx::Finish{});
        s.pending = false;
        s.leave = true;
    }
};

void on_item_row(ModeState& s, Effects& e, int c) {
    e.push_back(fx::SelectEntry{c});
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
        e.push_back(fx::PointCalled{c});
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
            e.push_back(fx::MessageSelect{});
        else if (s.focus == ModeFocus::called_list)
            s.open = true;
        else if (s.focus == ModeFocus::item_list)
            replace(s, e);
        return;
    }
    bool selected_free = s.view.selected_free;
    if (s.focus == ModeFocus::called_list) {
        e.push_back(fx::UnhighlightCalled{});
        e.push_back(fx::SelectFree{});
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
        e.push_back(fx::Store{});
    } else if (c == code::save && !add) {
        e.push_back(fx::Save{});
    } else if (c == code::undo) {
        if (add)
            e.push_back(fx::EmptySlot{});
        else
            e.push_back(fx::UndoChange{});
        s.pending = false;
    }
}

// Up and Down, never with anything pending.
void on_walk(ModeState& s, Effects& e, bool down) {
    if (s.pending) return;
    if (s.kind == ModeKind::change && down && !s.selected) {
        e.push_back(fx::MessageSelect{});
        return;
    }
    e.push_back(fx::Walk{down});
    if (s.kind == ModeKind::add && s.focus == ModeFocus::called_list) s.focus = ModeFocus::bar;
}

// "  Menu  " and "Ext Prog": add mode defines a new node in the first
// free slot, change mode the selected called item.
void on_define(ModeState& s, Effects& e, bool menu) {
    if (s.kind == ModeKind::change) {
        e.push_back(s.selected ? Effect{fx::Define{menu}} : Effect{fx::MessageSelect{}});
        return;
    }
    e.push_back(fx::SelectFree{});
    if (!s.view.free_slot) return;
    if (s.focus == ModeFocus::called_list) s.focus = ModeFocus::item_list;
    e.push_back(fx::Define{menu});
}

void on_hotspot_button(const ModeState& s, Effects& e) {
    AddModeSelection selection = AddModeSelection::nothing;
    if (s.kind == ModeKind::add) {
        if (s.pending)
            selection = AddModeSelection::pending;
        else if (s.focus == ModeFocus::called_list && !s.view.selected_free)
            selection = AddModeSelection::stored_item;
    }
    e.push_back(fx::Hotspot{selection});
}

// The key with scan code 38h: between the two lists.
void on_alt(ModeState& s, Effects& e) {
    const bool add = s.kind == ModeKind::add;
    if (s.focus == ModeFocus::called_list) {
        if (add) {
            e.push_back(fx::UnhighlightCalled{});
            e.push_back(fx::SelectFree{});
        }
        s.focus = ModeFocus::item_list;
        return;
    }
    if (s.focus != ModeFocus::item_list || s.pending || !s.view.row_used[0]) return;
    if (add) {
        e.push_back(fx::CalledTopRow{});
    } else if (!s.selected) {
        e.push_back(fx::PointCalled{code::first_called_row});
        s.selected = true;
    }
    s.focus = ModeFocus::called_list;
}

void on_leave(ModeState& s, Effects& e) {
    if (s.pending) {
        e.push_back(fx::ConfirmLeave{});
        return;
    }
    e.push_back(fx::Finish{});
    s.leave = true;
}

void on_movement(ModeState& s, Effects& e, int c) {
    const ListMove move = list_move(s.focus, c);
    if (move.list == MovedList::none) return;
    // A pending item keeps its slot, and a pending change its called item:
    // the Called Items list stays put.
    if (move.list == MovedList::called_list && s.pending) return;
    s.focus = move.focus;
    e.push_back(fx::Move{move.list, move.key});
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
                e.push_back(fx::TabHighlight{s.focus == ModeFocus::item_list});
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
    if (const auto* key = std::get_if<cmd::Key>(&command)) return on_code(state, key->code);
    Effects e;
    std::visit(OnReply{state, e}, command);
    return {state, e};
}

ModeState start_state(ModeKind kind, bool highlighted_row_used) {
    ModeState s;
    s.kind = kind;
    if (kind == ModeKind::change && highlighted_row_used) {
        s.selected = true;
        // Set together with the selection, so that the first pass opens the definition if the view
        // then shows a menu or a program. The view itself starts with its defaults.
        s.open = true;
    }
    return s;
}

}  // namespace vod
