// Turning a node into an external program: the question, the removal of
// the node's subordinates behind the "Please wait." notice, and the
// caller's sequence of both around the external program screen.
//
// The subordinates go in one pass that leaves the node itself and renumbers
// nothing (context/hierarchy_removal.hpp): the same records as removing the
// node's called items from the last to the first, rewritten in one
// replacement of the file, so that a kill never leaves part of them gone.

#include <array>

#include "hierarchy/definition_panel.hpp"
#include "hierarchy/deletion.hpp"
#include "screen/dialogs.hpp"
#include "screen/yes_question.hpp"

namespace vod {

ConversionAnswer confirm_conversion(EditorScreen& d) {
    ScreenLayer& screen = d.designer.screen;
    const Geometry& g = screen.geometry;
    const int w = screen.button_width;
    const CellBox box{g.middle_row() - 4, 13, g.C - 26, 9};
    BlockPtr save =
        allocate_block(static_cast<std::size_t>(g.C - 26) * static_cast<std::size_t>(g.P) * 72);
    if (!save) {
        out_of_memory_dialog(screen, caller(nullptr));
        return ConversionAnswer::no;
    }
    d.designer.driver.set_image_buffer(save);
    d.designer.driver.open_message_box(box);
    d.designer.driver.write_text(g.middle_row() - 2, 23,
                                 "Changing this item to an external program");
    d.designer.driver.write_text(g.middle_row() - 1, 23,
                                 "will cause the subordinates to be deleted.");
    d.designer.driver.write_text(g.middle_row(), 23, "Do you wish to continue?");
    d.designer.driver.write_text(g.middle_row() + 1, 23, " ");
    d.designer.driver.write_text(g.middle_row() + 2, 23, " ");

    // The area of "  Yes   " covers its own cells.
    const int yes_col = 13 + (g.C - 26) / 2 - (w + 2) / 2;
    const YesButton yes{g.middle_row() + 2, yes_col, yes_col + w, g.middle_row() + 3,
                        definition_code::yes};
    const ConversionAnswer answer =
        ask_yes_or_escape(screen, yes, definition_code::escape) == QuestionAnswer::yes
            ? ConversionAnswer::yes
            : ConversionAnswer::no;
    d.designer.driver.close_box(box);
    d.designer.driver.set_image_buffer(nullptr);
    return answer;
}

ConversionResult convert_to_external_program(EditorScreen& d) {
    ConversionResult result;
    if (d.designer.selected_slot < 0 || d.designer.selected_slot >= max_called_items) return result;
    ScreenLayer& screen = d.designer.screen;
    const Geometry& g = screen.geometry;
    BlockPtr save =
        allocate_block(static_cast<std::size_t>(g.C - 26) * static_cast<std::size_t>(g.P) * 56);
    if (!save) {
        out_of_memory_dialog(screen, caller(nullptr));
        result.status = ConversionStatus::no_memory;
        return result;
    }
    const CellBox box = message_box_geometry(g);
    d.designer.driver.set_image_buffer(save);
    d.designer.driver.open_notice_box(box);
    d.designer.driver.write_text(g.middle_row() - 1, 23, "Converting to an external program.");
    d.designer.driver.write_text(g.middle_row(), 23, " ");
    d.designer.driver.write_text(g.middle_row() + 1, 23, "Please wait.");

    HierarchyRecord& slot =
        d.designer.called_item_table[static_cast<std::size_t>(d.designer.selected_slot)];
    const HierarchyRecord converted = slot;
    // A node never stored (its key starts with "0", as in add mode) has no
    // subordinates; nothing else is looked at for it.
    if (classify_key(converted.key) == KeyKind::node) {
        const RemovalReport removal = remove_called_item(d, converted.key, RemovalNotice::none,
                                                         RemovalScope::subordinates_only);
        if (removal.outcome == RemovalOutcome::file_trouble)
            result.status = ConversionStatus::file_trouble;
        result.deltas = removal.deltas;
    }
    slot = converted;

    d.designer.driver.set_image_buffer(save);
    d.designer.driver.close_box(box);
    d.designer.driver.set_image_buffer(nullptr);
    return result;
}

DefinitionResult define_as_external_program(EditorScreen& d, const DefinitionRequest& request) {
    if (d.designer.selected_slot < 0 || d.designer.selected_slot >= max_called_items) return {};
    const HierarchyRecord& slot =
        d.designer.called_item_table[static_cast<std::size_t>(d.designer.selected_slot)];
    // A free slot (add mode's) is asked about only with a viewable item
    // pending in it: an abandoned item leaves its item_ref behind, and that
    // is no node to convert.
    const bool new_node = slot_free(slot) && !request.pending;
    if (slot.item_ref < 0 || new_node) return define_external_program(d, request);
    if (confirm_conversion(d) == ConversionAnswer::no) return {};
    DefinitionResult result = define_external_program(d, request);
    if (result.end != DefinitionEnd::saved) return result;
    const ConversionResult conversion = convert_to_external_program(d);
    for (const ReferenceDelta& change : conversion.deltas.entries())
        result.deltas.add(change.item_number, change.delta);
    result.subordinates = conversion.status == ConversionStatus::converted
                              ? SubordinateRemoval::done
                              : SubordinateRemoval::failed;
    return result;
}

}  // namespace vod
