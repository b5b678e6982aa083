#pragma once
// The two panels on which a called item that is not a viewable item is
// defined, over the hierarchy editor: the menu definition screen (a name, a
// button icon, an actuation character) and the external program definition
// screen (a name that is also the button text, an icon, a character and the
// command to execute); and the conversion of a node to an external program,
// which removes its subordinates after a question.
//
// Both screens edit only the selected slot of the called item table
// (designer.selected_slot): on Save or Continue they put their fields into
// the slot and set its item_ref (0 for a menu, -1 for an external program).
// They never write the hierarchy file; the caller stores the slot (add
// mode appends it, change mode saves the change).

#include "context/reference_counts.hpp"
#include "hierarchy/editor_screen.hpp"
#include "os/memory.hpp"

namespace vod {

// Who opens a definition screen. Add mode passes `pending` (a viewable item
// is pending in the slot); change mode passes its changes flag. A screen
// opening its twin passes its own pending flag and `switched`.
struct DefinitionRequest {
    enum class Caller { add_mode, change_mode };
    Caller caller = Caller::add_mode;
    bool pending = false;
    bool switched = false;
    BlockPtr caller_buffer = nullptr;  // the caller's image buffer (null from every caller)
};

// How a definition screen ended.
enum class DefinitionEnd {
    saved,       // the slot holds the new definition; the caller stores it
    left,        // Escape: the slot is as it was
    moved_up,    // change mode's "   Up   ": the calling item's own caller is current
    moved_down,  // change mode's "  Down  ": the selected called item is the calling item
    no_memory,   // the panel's save block could not be had (the dialog was shown)
};
// After moved_up and moved_down the calling item record and the called item
// table are those of the new level (ascend_to_calling_item or
// descend_to_called_item without redraw has run); the caller draws the
// calling item area again from slot 0, with no row highlighted and nothing
// selected.

enum class [[nodiscard]] ConversionStatus{
    converted,     // the subordinates are removed (a node never stored has none)
    no_memory,     // the notice's save block could not be had: nothing removed
    file_trouble,  // the hierarchy file could not be rewritten (the dialog was shown):
                   // the file holds the whole old tree
};

enum class SubordinateRemoval {
    not_run,  // no conversion on this screen
    done,     // the subordinates are gone (a node never stored has none)
    failed,   // they could not be removed (the dialog was shown): nothing removed
};

struct [[nodiscard]] DefinitionResult {
    DefinitionEnd end = DefinitionEnd::left;
    // The counts lowered in the item file when the screen converted the node
    // to an external program (-1 a removed viewable item node). The item
    // window's entries are lowered already; the caller draws them again.
    ReferenceDeltas deltas;
    // Whether the screen ran the conversion for a node it saved as an
    // external program. After `failed` the subordinates are still in the
    // file: the caller must not write the node as a program over them.
    SubordinateRemoval subordinates = SubordinateRemoval::not_run;
};

DefinitionResult define_menu(EditorScreen& editor, const DefinitionRequest& request);
DefinitionResult define_external_program(EditorScreen& editor, const DefinitionRequest& request);

// The question asked before a viewable item node or a menu becomes an
// external program.
enum class [[nodiscard]] ConversionAnswer{yes, no};
ConversionAnswer confirm_conversion(EditorScreen& editor);

struct [[nodiscard]] ConversionResult {
    ConversionStatus status = ConversionStatus::converted;
    ReferenceDeltas
        deltas;  // the counts lowered in the item file (-1 a removed viewable item node)
};
// Removes every subordinate of the node in the selected slot and keeps the
// slot's new values (item_ref -1, name, icon, character, command). The
// counts go down in the item file and in the item window's entries; the
// caller then saves the change, or, when the subordinates could not be
// removed, keeps it pending. Run again on a node whose subordinates are
// gone already, it removes nothing.
ConversionResult convert_to_external_program(EditorScreen& editor);

// The caller's whole sequence for "Ext Prog" in add and change mode: for a
// viewable item node or a menu (item_ref 0 or above) the question, then on
// yes the external program screen, and when the user saved there the
// conversion; for an external program (or an empty slot) the screen
// alone. A viewable item pending in add mode is asked about as well, and
// nothing is removed for it. The answer is the screen's (`left` when the
// question was answered no), with the conversion's deltas and status.
DefinitionResult define_as_external_program(EditorScreen& editor, const DefinitionRequest& request);

}  // namespace vod
