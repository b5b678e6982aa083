// The deletion screen: the question, then the removal pass behind the
// "Please wait." notice. The pass itself, and how it keeps the file whole
// through a kill, is context/hierarchy_replacement.hpp; the reference
// counts are lowered only once the new tree is in place.

#include "hierarchy/deletion.hpp"

#include <array>

#include "context/hierarchy_file.hpp"
#include "context/hierarchy_replacement.hpp"
#include "context/item_file.hpp"
#include "hierarchy/definition_step.hpp"
#include "hierarchy/hierarchy_screen.hpp"
#include "screen/dialogs.hpp"
#include "screen/screen_wait.hpp"
#include "screen/yes_question.hpp"

namespace vod {

namespace {

// Takes a called item out of the hierarchy file and brings the counts and lists in memory back
// into line with it. delete_called_item checks the selection, opens both streams again, asks the
// question and hands the slot's key to remove_called_item. That function can also run alone, with
// or without a notice, and returns its result as a report. Each box has its own save block, which
// must be the driver's image buffer when the box is opened and closed. The called item table is
// loaded again only after the removal, because the key is taken from it.
enum class DeletionAnswer { yes, no };

// Draws no box of its own: the question's box must already be open. Every answer other than yes
// counts as no.
DeletionAnswer ask_deletion(EditorScreen& d) {
    const Geometry& g = d.designer.screen.geometry;
    const int w = d.designer.screen.button_width;
    // Centres a button of w + 2 columns: with middle column 40 and width 10 it runs from column 34
    // to 46.
    const int yes_col = g.middle_col() - (w + 2) / 2;
    const YesButton yes{g.middle_row() + 1, yes_col, yes_col + w + 2, g.middle_row() + 3,
                        definition_code::yes};
    return ask_yes_or_escape(d.designer.screen, yes, definition_code::escape) == QuestionAnswer::yes
               ? DeletionAnswer::yes
               : DeletionAnswer::no;
}

// One place shows what went wrong with the files during a removal.
void show_replacement_fault(EditorScreen& d, const BlockPtr& buffer, const TreeReplacement& r) {
    // Without a fault nothing is shown, so the caller can call this after every pass.
    if (!r.fault) return;
    switch (r.fault->step) {
        case ReplacementStep::read:
            show_hierarchy_file_fault(d.designer.screen, caller(buffer), r.fault->error);
            return;
        case ReplacementStep::write:
        case ReplacementStep::replace:
            // Both steps are reported as a write error, whatever error the fault itself carries.
            show_hierarchy_file_fault(d.designer.screen, caller(buffer), FileError::write_error);
            return;
        case ReplacementStep::reopen:
            reopen_failure_dialog(d.designer.screen, ReopenKind::hierarchy);
            // The dialog above is not given the buffer, so it is selected again here for the box
            // that is still open.
            d.designer.driver.set_image_buffer(buffer);
            return;
    }
}

}  // namespace

RemovalReport remove_called_item(EditorScreen& d, std::string_view key, RemovalNotice notice,
                                 RemovalScope scope) {
    RemovalReport report;
    // A key that is not a node's ends the call before the stream or the screen is touched.
    if (classify_key(key) != KeyKind::node) return report;
    if (!d.designer.hierarchy_stream.is_open()) {
        report.outcome = RemovalOutcome::file_trouble;
        return report;
    }
    const Geometry& g = d.designer.screen.geometry;
    const CellBox box = message_box_geometry(g);
    // Stays null when no notice is wanted; the later steps receive it as it is, and the closing
    // block at the end is skipped.
    BlockPtr save;
    if (notice == RemovalNotice::shown) {
        save =
            allocate_block(static_cast<std::size_t>(g.C - 26) * static_cast<std::size_t>(g.P) * 56);
        if (!save) {
            out_of_memory_dialog(d.designer.screen, caller(nullptr));
            report.outcome = RemovalOutcome::no_memory;
            return report;
        }
        d.designer.driver.set_image_buffer(save);
        d.designer.driver.open_notice_box(box);
        d.designer.driver.write_text(g.middle_row() - 1, 23,
                                     "Deleting selected item and all of its");
        d.designer.driver.write_text(g.middle_row(), 23, "subordinates.");
        d.designer.driver.write_text(g.middle_row() + 1, 23, "Please wait.");
    }

    const TreeReplacement replacement = remove_from_hierarchy_file(
        d.designer.hierarchy_stream, d.designer.hierarchy_file_name, key, scope);
    show_replacement_fault(d, save, replacement);
    // Tested before the fault: once the new tree is in place the counts must go down, even if the
    // replacement also carries a fault.
    if (replacement.tree_replaced()) {
        report.outcome = RemovalOutcome::removed;
        report.deltas = replacement.tally.deltas;
        // Only now that the new tree is in place: a kill before this line
        // leaves the counts too high, never too low.
        apply_reference_deltas(d, report.deltas, DeltaSide::lowers, save);
        // The " Viewable Items " list shows the new counts without reading
        // the file again.
        for (ItemWindowEntry& entry : d.lists.item_window.entries) {
            if (!entry.used()) continue;
            // The change is signed: an entry with count 5 whose item lost two nodes gets -2 and
            // ends at 3.
            const std::int32_t lowered = report.deltas.of(entry.item_number);
            entry.reference_count = adjusted_reference_count(entry.reference_count, lowered).count;
        }
    } else if (replacement.fault) {
        report.outcome = RemovalOutcome::file_trouble;
    } else {
        // Neither a new tree nor a fault: the removal status alone decides, and the deltas stay as
        // they were initialised.
        report.outcome = replacement.removal == RemovalStatus::removed
                             ? RemovalOutcome::removed
                             : RemovalOutcome::nothing_to_remove;
    }

    if (save) {
        d.designer.driver.set_image_buffer(save);
        d.designer.driver.close_box(box);
        // The driver must not keep the block as its image buffer once this function returns and
        // gives it up.
        d.designer.driver.set_image_buffer(nullptr);
    }
    return report;
}

DeletionReport delete_called_item(EditorScreen& d, int highlighted_row_code) {
    DeletionReport report;
    // The range check also protects the index into the called item table further down.
    if (highlighted_row_code == 0 || d.designer.selected_slot < 0 ||
        d.designer.selected_slot >= max_called_items) {
        message_box(d.designer.screen, caller(nullptr),
                    {"Select a called item.", " ", "(Press ESCAPE to continue.)"});
        report.outcome = DeletionOutcome::no_selection;
        return report;
    }
    // The pass must not run on a stream that failed to open again.
    if (!reopen_item_file(d, ItemFileMode::update) ||
        !reopen_hierarchy_file(d, HierarchyFileMode::update)) {
        report.outcome = DeletionOutcome::not_started;
        return report;
    }

    const Geometry& g = d.designer.screen.geometry;
    BlockPtr save =
        allocate_block(static_cast<std::size_t>(g.C - 26) * static_cast<std::size_t>(g.P) * 56);
    if (!save) {
        out_of_memory_dialog(d.designer.screen, caller(nullptr));
        report.outcome = DeletionOutcome::not_started;
        return report;
    }
    const CellBox box = message_box_geometry(g);
    d.designer.driver.set_image_buffer(save);
    d.designer.driver.open_message_box(box);
    d.designer.driver.write_text(g.middle_row() - 2, 23,
                                 "Do you wish to delete this item and all of");
    d.designer.driver.write_text(g.middle_row() - 1, 23, "its subordinates?");
    d.designer.driver.write_text(g.middle_row(), 23, " ");
    const DeletionAnswer answer = ask_deletion(d);
    d.designer.driver.set_image_buffer(save);
    d.designer.driver.close_box(box);
    d.designer.driver.set_image_buffer(nullptr);
    // Gives up the question's block before remove_called_item asks for one of the same size for
    // its notice.
    save.reset();
    if (answer == DeletionAnswer::no) {
        report.outcome = DeletionOutcome::declined;
        return report;
    }
    // A copy, so the key passed on as a view does not depend on the table entry staying unchanged.
    const std::string key =
        d.designer.called_item_table[static_cast<std::size_t>(d.designer.selected_slot)].key;
    report.removal = remove_called_item(d, key, RemovalNotice::shown);
    report.outcome = DeletionOutcome::deleted;
    // The later called items have moved up by one position.
    clear_called_items(d);
    // The count comes from the load itself and must be set before the list is drawn.
    d.designer.hierarchy.called_item_count = load_called_items(d);
    draw_called_items(d, d.lists.first_visible_slot);
    set_up_called_bar(d);
    // Needed because remove_called_item changes the counts in the window's entries but does not
    // draw them.
    draw_item_window(d);
    return report;
}

}  // namespace vod
