#include "hierarchy/add_mode.hpp"

#include "context/hierarchy_file.hpp"
#include "context/item_file.hpp"
#include "hierarchy/called_list.hpp"
#include "hierarchy/definition_screens.hpp"
#include "hierarchy/hierarchy_screen.hpp"
#include "hierarchy/hotspots.hpp"
#include "hierarchy/item_window.hpp"
#include "hierarchy/mode_effects.hpp"
#include "hierarchy/mode_loop.hpp"

namespace vod {
namespace {

namespace code = hierarchy_code;

// A reference into the table itself, so assigning through it changes the slot. selected_slot must
// be a valid index.
HierarchyRecord& slot(EditorScreen& d) {
    return d.designer.called_item_table[static_cast<std::size_t>(d.designer.selected_slot)];
}

// The selected entry into the selected (free) slot, pending. The selection
// is on a stored node only when no slot from the first visible one on is
// free; a free slot anywhere, even with slot 34 used, takes the item.
bool place_viewable_item(EditorScreen& d, const ModeState& s) {
    if (!s.pending && !slot_free(slot(d))) {
        called_item_limit_message(d);
        return false;
    }
    const ItemWindow& w = d.lists.item_window;
    const ItemWindowEntry& entry = w.entries[static_cast<std::size_t>(w.selected_entry)];
    if (!entry.used()) return false;
    if (key_level(d.designer.calling_item_record.key) >= max_key_length) {
        level_limit_message(d);
        return false;
    }
    const int row = code::called_row_code(d.lists.cursor_row);
    HierarchyRecord& pending = slot(d);
    pending.item_ref = entry.item_number;
    clear_called_row(d, row);
    pending.name = "VIEWABLE ITEM";
    draw_called_items(d, d.lists.first_visible_slot);
    highlight_called_row(d, row);
    return true;
}

// Appends the selected slot; answers whether it was written.
bool append_selected(EditorScreen& d) {
    const NodeWrite<AppendStatus> w = append_called_item(d);
    if (!w) {
        if (w.error() == NodeNotWritten<AppendStatus>{AppendStatus::calling_item_too_deep})
            level_limit_message(d);
        return false;
    }
    for (const ReferenceDelta& delta : w->entries())
        adjust_window_count(d, delta.item_number, delta.delta);
    d.designer.hierarchy_present = true;
    return true;
}

// To be called once per successful append, since it raises called_item_count. The item window is
// redrawn after append_selected has adjusted its counts, and its row highlight is put back only if
// the item list has the focus. The next free slot is chosen last, ready for another item.
void after_store(EditorScreen& d, const ModeState& s) {
    highlight_called_row(d, 0);
    draw_item_window(d);
    if (s.focus == ModeFocus::item_list)
        highlight_item_row(d, code::item_row_code(d.lists.item_window.selected_entry));
    draw_called_items(d, d.lists.first_visible_slot);
    ++d.designer.hierarchy.called_item_count;
    select_first_free_slot(d);
    set_up_called_bar(d);
}

bool store_pending(EditorScreen& d, const ModeState& s) {
    // An empty slot is not an error to report: nothing is written and the answer is false.
    if (!slot_used(selected_called_item(d))) return false;
    if (!append_selected(d)) return false;
    after_store(d, s);
    return true;
}

// The definition screen for the free slot; answers whether the new node
// was stored.
bool define_node(EditorScreen& d, const ModeState& s, bool menu) {
    if (key_level(d.designer.calling_item_record.key) >= max_key_length) {
        level_limit_message(d);
        return false;
    }
    const DefinitionRequest request{DefinitionRequest::Caller::add_mode, s.pending, false, nullptr};
    const DefinitionResult definition =
        menu ? define_menu(d, request) : define_as_external_program(d, request);
    // The slot is free: a conversion here has no subordinates to remove
    // and lowers no count.
    if (definition.end != DefinitionEnd::saved || !append_selected(d)) {
        redraw_mode_highlights(d, s);
        return false;
    }
    after_store(d, s);
    return true;
}

// Both directions change which called items are listed, so the free slot and the bar are worked
// out again afterwards.
void walk(EditorScreen& d, bool down) {
    if (down) {
        highlight_called_row(d, 0);
        descend_to_called_item(d, Redraw::yes);
    } else {
        ascend_to_calling_item(d, Redraw::yes);
    }
    select_first_free_slot(d);
    set_up_called_bar(d);
}

// Alt from the item list: the Called Items list up one row (when it can
// go up) and its first row highlighted.
void called_top_row(EditorScreen& d) {
    highlight_called_row(d, 0);
    // With first_visible_slot at 3 the list moves to 2 with the cursor on row 0. At 0 the visible
    // slots stay the same, so only the position is reset and no redraw is needed.
    if (d.lists.first_visible_slot > 0) {
        d.set_list_position(d.lists.first_visible_slot - 1, 0);
        draw_called_items(d, d.lists.first_visible_slot);
        set_up_called_bar(d);
    } else {
        d.set_list_position(0, 0);
    }
    highlight_called_row(d, code::first_called_row);
}

namespace cmd = mode_command;
namespace fx = mode_effect;

struct ApplyAdd {
    EditorScreen& d;
    const ModeState& s;
    std::optional<ModeCommand> operator()(const fx::PlaceItem&) const {
        return cmd::Placed{place_viewable_item(d, s)};
    }
    std::optional<ModeCommand> operator()(const fx::Store&) const {
        return cmd::Stored{store_pending(d, s)};
    }
    std::optional<ModeCommand> operator()(const fx::EmptySlot&) const {
        clear_called_row(d, code::called_row_code(d.lists.cursor_row));
        slot(d) = empty_called_item();
        return std::nullopt;
    }
    std::optional<ModeCommand> operator()(const fx::Define& e) const {
        // An add mode definition answers only whether it was stored.
        return cmd::Defined{DefinitionEnd::left, define_node(d, s, e.menu)};
    }
    std::optional<ModeCommand> operator()(const fx::Hotspot& e) const {
        return cmd::HotspotEnded{hotspot_in_add_mode(d, e.selection)};
    }
    std::optional<ModeCommand> operator()(const fx::Walk& e) const {
        walk(d, e.down);
        return std::nullopt;
    }
    std::optional<ModeCommand> operator()(const fx::CalledTopRow&) const {
        called_top_row(d);
        return std::nullopt;
    }
    std::optional<ModeCommand> operator()(const fx::Abandon&) const {
        clear_called_row(d, code::called_row_code(d.lists.cursor_row));
        slot(d).name.clear();
        slot(d).key = std::string(main_screen_key);
        return std::nullopt;
    }
    // Change mode's own effects are never stepped here.
    std::optional<ModeCommand> operator()(const auto&) const { return std::nullopt; }
};

}  // namespace

std::optional<ModeCommand> apply_add_effect(EditorScreen& d, const ModeState& s, const Effect& e) {
    return std::visit(ApplyAdd{d, s}, e);
}

void add_called_items(EditorScreen& d) {
    if (!reopen_item_file(d, ItemFileMode::update)) return;
    if (!reopen_hierarchy_file(d, HierarchyFileMode::append)) return;
    write_mode_header(d, ModeHeader::add);
    d.set_list_position(0, d.lists.cursor_row);
    select_first_free_slot(d);
    run_mode(d, start_state(ModeKind::add, false));
}

}  // namespace vod
