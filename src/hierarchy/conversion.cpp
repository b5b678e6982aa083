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
#include "screen/screen_wait.hpp"

namespace vod {

namespace {

// A button inside a box or on the bar, waited on alone when it has the focus.
struct BoxButton {
    int row = 0;
    int col = 0;
    std::uint8_t code = 0;
};

}  // namespace

ConversionAnswer confirm_conversion(Designer& d) {
    ScreenLayer& screen = d.screen;
    const Geometry& g = screen.geometry;
    const int w = screen.button_width;
    const CellBox box{g.R / 2 - 4, 13, g.C - 26, 9};
    BlockPtr save =
        allocate_block(static_cast<std::size_t>(g.C - 26) * static_cast<std::size_t>(g.P) * 72);
    if (!save) {
        out_of_memory_dialog(screen, caller(nullptr));
        return ConversionAnswer::no;
    }
    d.driver.set_image_buffer(save);
    d.driver.open_message_box(box);
    d.driver.write_text(g.R / 2 - 2, 23, "Changing this item to an external program");
    d.driver.write_text(g.R / 2 - 1, 23, "will cause the subordinates to be deleted.");
    d.driver.write_text(g.R / 2, 23, "Do you wish to continue?");
    d.driver.write_text(g.R / 2 + 1, 23, " ");
    d.driver.write_text(g.R / 2 + 2, 23, " ");

    const BoxButton escape{g.R - 2, g.C - w - 2, definition_code::escape};
    const BoxButton yes{g.R / 2 + 2, 13 + (g.C - 26) / 2 - (w + 2) / 2, definition_code::yes};
    static constexpr std::array<std::uint8_t, 2> codes{definition_code::escape,
                                                       definition_code::yes};
    const BoxButton* focused = &escape;
    ConversionAnswer answer = ConversionAnswer::no;
    for (;;) {
        const std::uint8_t focused_code[] = {focused->code};
        const ButtonPanel panel{ButtonBar{focused->row, focused->col, 1, 1, 2, w + 2},
                                focused_code};
        WaitSpec spec;
        spec.register_areas = [&](ScreenLayer& s) {
            d.driver.draw_button(escape.row, escape.col, " Escape ", w);
            s.set_area_cells(escape.col, escape.row, g.C, g.R, escape.code, true);
            d.driver.draw_button(yes.row, yes.col, "  Yes   ", w);
            // Left to the implementer: the area of "  Yes   " covers its own cells.
            s.set_area_cells(yes.col, yes.row, yes.col + w, yes.row + 1, yes.code, true);
        };
        spec.own_area_codes = codes;
        spec.focus = WaitFocus::panel;
        spec.panel = &panel;
        const int code = wait_for_command(screen, spec).code;
        if (code == definition_code::tab) {
            focused = focused == &escape ? &yes : &escape;
            continue;
        }
        if (code == definition_code::escape_key || code == definition_code::escape) break;
        if (code == definition_code::yes) {
            answer = ConversionAnswer::yes;
            break;
        }
    }
    d.driver.close_box(box);
    d.driver.set_image_buffer(nullptr);
    return answer;
}

ConversionResult convert_to_external_program(Designer& d) {
    ConversionResult result;
    if (d.selected_slot < 0 || d.selected_slot >= max_called_items) return result;
    ScreenLayer& screen = d.screen;
    const Geometry& g = screen.geometry;
    BlockPtr save =
        allocate_block(static_cast<std::size_t>(g.C - 26) * static_cast<std::size_t>(g.P) * 56);
    if (!save) {
        out_of_memory_dialog(screen, caller(nullptr));
        result.status = ConversionStatus::no_memory;
        return result;
    }
    const CellBox box = message_box_geometry(g);
    d.driver.set_image_buffer(save);
    d.driver.open_notice_box(box);
    d.driver.write_text(g.R / 2 - 1, 23, "Converting to an external program.");
    d.driver.write_text(g.R / 2, 23, " ");
    d.driver.write_text(g.R / 2 + 1, 23, "Please wait.");

    HierarchyRecord& slot = d.called_item_table[static_cast<std::size_t>(d.selected_slot)];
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

    d.driver.set_image_buffer(save);
    d.driver.close_box(box);
    d.driver.set_image_buffer(nullptr);
    return result;
}

DefinitionResult define_as_external_program(Designer& d, const DefinitionRequest& request) {
    if (d.selected_slot < 0 || d.selected_slot >= max_called_items) return {};
    const HierarchyRecord& slot = d.called_item_table[static_cast<std::size_t>(d.selected_slot)];
    if (slot.item_ref < 0) return define_external_program(d, request);
    if (confirm_conversion(d) == ConversionAnswer::no) return {};
    DefinitionResult result = define_external_program(d, request);
    if (result.end != DefinitionEnd::saved) return result;
    const ConversionResult conversion = convert_to_external_program(d);
    for (const ReferenceDelta& change : conversion.deltas.entries())
        result.deltas.add(change.item_number, change.delta);
    return result;
}

}  // namespace vod
