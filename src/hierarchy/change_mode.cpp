#include "hierarchy/change_mode.hpp"

#include "context/hierarchy_file.hpp"
#include "context/hierarchy_keys.hpp"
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

// The index is not checked here: callers need a selected slot inside the table.
HierarchyRecord& slot(EditorScreen& d) {
    return d.designer.called_item_table[static_cast<std::size_t>(d.designer.selected_slot)];
}
int row(const EditorScreen& d) {
    return code::called_row_code(d.lists.cursor_row);
}

void redraw_item_window(EditorScreen& d) {
    const int item_row = d.lists.highlighted_item_row;
    draw_item_window(d);
    highlight_item_row(d, item_row);
}

void window_counts(EditorScreen& d, const ReferenceDeltas& deltas) {
    if (deltas.empty()) return;
    for (const ReferenceDelta& delta : deltas.entries())
        adjust_window_count(d, delta.item_number, delta.delta);
    redraw_item_window(d);
}

// A stored viewable item node or menu saved as an external program: its
// subordinates must leave the file before it is written as one.
bool becomes_program(const HierarchyRecord& saved, const HierarchyRecord& now) {
    return saved.item_ref >= HierarchyRecord::menu_ref &&
           now.item_ref == HierarchyRecord::external_program_ref &&
           classify_key(now.key) == KeyKind::node;
}

// The selected entry into the selected slot; answers whether it changed.
bool replace_selected_item(EditorScreen& d) {
    // Only the reference and the name change. The key stays, so a later save still concerns the
    // same node, and nothing reaches the file yet. An empty entry in the item window leaves the
    // slot untouched and answers false.
    const ItemWindow& w = d.lists.item_window;
    const ItemWindowEntry& entry = w.entries[static_cast<std::size_t>(w.selected_entry)];
    if (!entry.used()) return false;
    slot(d).item_ref = entry.item_number;
    clear_called_row(d, row(d));
    slot(d).name = "VIEWABLE ITEM";
    draw_called_items(d, d.lists.first_visible_slot);
    highlight_called_row(d, row(d));
    return true;
}

// Rewrites the selected slot; answers whether the record was written. The
// counts follow the record the file held and the slot (see
// rewrite_called_item), so that they stay right even when the file was
// changed behind the saved table. A change that did not reach the file
// stays pending, so that leaving still asks.
//
// A node turned into an external program is written only once its
// subordinates are gone. The definition screen removes them as it saves;
// when it did not (a conversion that failed before, saved again), they
// are removed here first, behind the same notice.
bool save_change(EditorScreen& d, SubordinateRemoval removal) {
    const HierarchyRecord& saved =
        d.designer.hierarchy
            .saved_called_item_table[static_cast<std::size_t>(d.designer.selected_slot)];
    const std::int32_t old_ref = saved.item_ref;
    const std::int32_t new_ref = slot(d).item_ref;
    if (removal == SubordinateRemoval::failed) return false;
    if (removal == SubordinateRemoval::not_run && becomes_program(saved, slot(d))) {
        const ConversionResult conversion = convert_to_external_program(d);
        // The conversion lowered the item window's counts itself.
        if (!conversion.deltas.empty()) redraw_item_window(d);
        if (conversion.status != ConversionStatus::converted) return false;
    }
    const NodeWrite<RewriteStatus> w = rewrite_called_item(d);
    if (!w) return false;
    window_counts(d, *w);
    backup_called_items(d);
    // A viewable item node that became a menu or a program: its called
    // items' hotspots would lie on a picture no longer shown.
    if (old_ref >= 1 && new_ref <= 0) clear_subitem_hotspots(d);
    return true;
}

mode_command::Defined define_node(EditorScreen& d, const ModeState& s, bool menu) {
    highlight_called_row(d, 0);
    if (s.focus == ModeFocus::item_list) highlight_item_row(d, 0);
    const DefinitionRequest request{DefinitionRequest::Caller::change_mode, s.pending, false,
                                    nullptr};
    const DefinitionResult definition =
        menu ? define_menu(d, request) : define_as_external_program(d, request);
    // A conversion lowered the item window's counts itself.
    if (!definition.deltas.empty()) redraw_item_window(d);
    mode_command::Defined reply{definition.end};
    if (definition.end == DefinitionEnd::moved_up || definition.end == DefinitionEnd::moved_down) {
        d.set_list_position(0, 0);
        draw_calling_item_area(d, 0);
        backup_called_items(d);
        return reply;
    }
    if (definition.end == DefinitionEnd::saved) {
        reply.ok = save_change(d, definition.subordinates);
        draw_called_items(d, d.lists.first_visible_slot);
    }
    redraw_mode_highlights(d, s);
    return reply;
}

// Only a descent that did not happen answers false, and it returns before the backup, so the saved
// table still belongs to the level on display.
bool walk(EditorScreen& d, bool down) {
    highlight_called_row(d, 0);
    if (down) {
        if (descend_to_called_item(d, Redraw::yes) != LevelMove::descended) return false;
    } else {
        ascend_to_calling_item(d, Redraw::yes);
    }
    backup_called_items(d);
    d.set_list_position(d.lists.first_visible_slot, 0);
    return true;
}

namespace cmd = mode_command;
namespace fx = mode_effect;

struct ApplyChange {
    EditorScreen& d;
    const ModeState& s;
    std::optional<ModeCommand> operator()(const fx::ReplaceItem&) const {
        return cmd::Placed{replace_selected_item(d)};
    }
    std::optional<ModeCommand> operator()(const fx::Save&) const {
        const bool written = save_change(d, SubordinateRemoval::not_run);
        draw_called_items(d, d.lists.first_visible_slot);
        redraw_mode_highlights(d, s);
        return cmd::Saved{written};
    }
    std::optional<ModeCommand> operator()(const fx::UndoChange&) const {
        highlight_called_row(d, 0);
        slot(d) = d.designer.hierarchy
                      .saved_called_item_table[static_cast<std::size_t>(d.designer.selected_slot)];
        draw_called_items(d, d.lists.first_visible_slot);
        highlight_called_row(d, row(d));
        return std::nullopt;
    }
    std::optional<ModeCommand> operator()(const fx::Define& e) const {
        return define_node(d, s, e.menu);
    }
    std::optional<ModeCommand> operator()(const fx::Hotspot&) const {
        cmd::HotspotEnded reply{hotspot_in_change_mode(d, s.selected)};
        if (reply.outcome == HotspotOutcome::marked)
            reply.ok = save_change(d, SubordinateRemoval::not_run);
        return reply;
    }
    std::optional<ModeCommand> operator()(const fx::Walk& e) const {
        return cmd::Walked{walk(d, e.down)};
    }
    std::optional<ModeCommand> operator()(const fx::Restore&) const {
        restore_called_items(d);
        draw_called_items(d, d.lists.first_visible_slot);
        return std::nullopt;
    }
    // Add mode's own effects are never stepped here.
    std::optional<ModeCommand> operator()(const auto&) const { return std::nullopt; }
};

}  // namespace

std::optional<ModeCommand> apply_change_effect(EditorScreen& d, const ModeState& s,
                                               const Effect& e) {
    return std::visit(ApplyChange{d, s}, e);
}

void change_called_items(EditorScreen& d, int highlighted) {
    if (!reopen_item_file(d, ItemFileMode::update)) return;
    if (!reopen_hierarchy_file(d, HierarchyFileMode::update)) return;
    write_mode_header(d, ModeHeader::change);
    backup_called_items(d);
    const bool used = highlighted != 0 && row_used(d, highlighted);
    if (used) {
        d.set_list_position(d.lists.first_visible_slot, code::called_row_of(highlighted));
        highlight_called_row(d, highlighted);
    }
    run_mode(d, start_state(ModeKind::change, used));
}

}  // namespace vod
