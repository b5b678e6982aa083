#pragma once
// Deleting the highlighted called item with all its subordinates: the
// question, the "Please wait." notice and the removal pass of the
// hierarchy file, with its renumbering of the later siblings and the
// lowered reference counts of the viewable items removed.
//
// The pass never leaves a half-renumbered tree: the new file is written
// beside the old one, pushed to the disk and renamed over it, and the
// hierarchy stream is opened on it again, so that a kill at any moment
// leaves either the whole old tree or the whole new one. The reference
// counts are lowered in the item file only after the new tree is in place
// (a kill in between leaves a count too high, never too low).

#include <string_view>

#include "context/hierarchy_removal.hpp"
#include "context/reference_counts.hpp"
#include "hierarchy/editor_screen.hpp"

namespace vod {

enum class [[nodiscard]] RemovalOutcome{
    removed,
    nothing_to_remove,  // the key names no stored node (an empty or unstored slot)
    no_memory,          // the notice's save block could not be had: nothing removed
    file_trouble,       // reading or rewriting the hierarchy file failed (the dialog
                        // was shown): the file holds the whole old tree
};
struct RemovalReport {
    RemovalOutcome outcome = RemovalOutcome::nothing_to_remove;
    // The changes of count the pass implies (-1 a removed viewable item
    // node), made in the item file and in the item window's entries.
    ReferenceDeltas deltas;
};

enum class RemovalNotice { shown, none };

// The removal pass for the node with key `key`, wrapped with the notice box
// ("Deleting selected item and all of its" / "subordinates." /
// "Please wait.") when `notice` is shown. With subordinates_only (the
// conversion to an external program) the node itself stays and nothing is
// renumbered. The hierarchy stream is open in
// "r+b" afterwards.
RemovalReport remove_called_item(EditorScreen& editor, std::string_view key, RemovalNotice notice,
                                 RemovalScope scope = RemovalScope::node_and_subordinates);

enum class [[nodiscard]] DeletionOutcome{
    deleted,       // the node and its subordinates are gone; see `removal`
    declined,      // the user answered Escape: nothing changed
    no_selection,  // no row was highlighted ("Select a called item." was shown)
    not_started,   // a stream could not be opened again, or no memory for the box
};
struct DeletionReport {
    DeletionOutcome outcome = DeletionOutcome::declined;
    RemovalReport removal;
};

// The " Delete " of the hierarchy editor for the selected slot;
// `highlighted_row_code` is the highlighted Called Items row (0xF0 to 0xFF),
// 0 when none. Both streams are opened again in "r+b" first and stay so.
// After `deleted` the called item table and the called item count are
// loaded again, the item window's counts are lowered, and the Called Items
// list (from the first visible slot, with its scroll bar) and the
// " Viewable Items " rows are drawn again; the caller then sets cursor row
// 0 with no row highlighted.
DeletionReport delete_called_item(EditorScreen& editor, int highlighted_row_code);

}  // namespace vod
