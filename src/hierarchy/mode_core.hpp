#pragma once
// The decisions of add mode and change mode, as one pure step: the mode's
// state and a command give the next state and the effects to run, as
// data. The two modes share the focus rules, the movement keys, Tab, the
// item rows, Hotspot, Menu, Ext Prog and leaving; what differs (a pending
// item that "Continue" stores, against a selected called item whose
// change "  Save  " writes) is kept apart by the state's kind.
//
// An effect that has an outcome the mode depends on (an item placed, a
// record written, a definition screen's end, the answer to the leave
// question) reports it back as a reply command, stepped like any other;
// a step yields at most one such effect.
//
// Each pass of the loop starts with the `Pass` command: add mode stores an
// item whose hotspot was just marked, change mode opens the definition of
// a menu or an external program just selected; with no effect the loop
// waits for the user.

#include <array>
#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

#include "hierarchy/definition_screens.hpp"
#include "hierarchy/hierarchy_codes.hpp"
#include "hierarchy/hotspots.hpp"
#include "hierarchy/mode_focus.hpp"

namespace vod {

enum class ModeKind { add, change };

// What a step reads of the called item table, refreshed before each step.
enum class SelectedNode { other, menu, program };
struct ModeView {
    // The visible Called Items rows holding a node.
    std::array<bool, hierarchy_code::visible_called_rows> row_used{};
    bool free_slot = true;      // a free slot from the first visible one on
    bool selected_free = true;  // the selected slot is free (add mode's own)
    SelectedNode selected_node = SelectedNode::other;
    friend bool operator==(const ModeView&, const ModeView&) = default;
};

struct ModeState {
    ModeKind kind = ModeKind::add;
    ModeFocus focus = ModeFocus::bar;
    // Add mode: a viewable item is pending in the selected slot. Change
    // mode: the selected slot has a change not written yet.
    bool pending = false;
    bool selected = false;    // change mode: a called item is selected
    bool open = false;        // change mode: open the selected node's definition
    bool store_next = false;  // add mode: a hotspot was marked for the pending item
    bool leave = false;
    ModeView view;
    friend bool operator==(const ModeState&, const ModeState&) = default;
};

// A command: a code from the wait, the start of a pass, or the outcome of
// an effect (a reply).
namespace mode_command {
struct Key {  // a code from the wait
    int code = 0;
    friend bool operator==(const Key&, const Key&) = default;
};
struct Pass {  // a pass of the loop begins
    friend bool operator==(const Pass&, const Pass&) = default;
};
struct Placed {  // PlaceItem or ReplaceItem: the slot took the item
    bool ok = false;
    friend bool operator==(const Placed&, const Placed&) = default;
};
struct Stored {  // add mode's Store: the record was appended
    bool ok = false;
    friend bool operator==(const Stored&, const Stored&) = default;
};
struct Saved {  // change mode's Save: the record was written
    bool ok = false;
    friend bool operator==(const Saved&, const Saved&) = default;
};
struct Defined {  // a definition screen ended
    DefinitionEnd end = DefinitionEnd::left;
    bool ok = false;  // saved, and stored or written
    friend bool operator==(const Defined&, const Defined&) = default;
};
struct HotspotEnded {  // the hotspot marking ended
    HotspotOutcome outcome = HotspotOutcome::not_started;
    bool ok = false;  // marked and written
    friend bool operator==(const HotspotEnded&, const HotspotEnded&) = default;
};
struct Walked {  // change mode's Walk: the level changed
    bool ok = false;
    friend bool operator==(const Walked&, const Walked&) = default;
};
struct Moved {  // a list movement
    bool called_row_highlighted = false;
    friend bool operator==(const Moved&, const Moved&) = default;
};
struct Answered {  // the leave question
    bool abandon = false;
    friend bool operator==(const Answered&, const Answered&) = default;
};
}  // namespace mode_command
using ModeCommand =
    std::variant<mode_command::Key, mode_command::Pass, mode_command::Placed, mode_command::Stored,
                 mode_command::Saved, mode_command::Defined, mode_command::HotspotEnded,
                 mode_command::Walked, mode_command::Moved, mode_command::Answered>;

// What a step asks the loop to do. The effects marked "->" have an outcome
// and reply with that command; a step yields at most one of them.
namespace mode_effect {
struct MessageSelect {  // "Select a called item."
    friend bool operator==(const MessageSelect&, const MessageSelect&) = default;
};
struct SelectEntry {  // the item row becomes the selected entry, highlighted
    int row_code = 0;
    friend bool operator==(const SelectEntry&, const SelectEntry&) = default;
};
struct PointCalled {  // the cursor goes to a Called Items row, highlighted
    int row_code = 0;
    friend bool operator==(const PointCalled&, const PointCalled&) = default;
};
struct UnhighlightCalled {  // the Called Items highlight goes
    friend bool operator==(const UnhighlightCalled&, const UnhighlightCalled&) = default;
};
struct SelectFree {  // select_first_free_slot (the limit message when none is free)
    friend bool operator==(const SelectFree&, const SelectFree&) = default;
};
struct PlaceItem {  // add: the selected entry pending in the slot -> Placed
    static constexpr bool replies = true;
    friend bool operator==(const PlaceItem&, const PlaceItem&) = default;
};
struct ReplaceItem {  // change: the selected entry in the selected slot -> Placed
    static constexpr bool replies = true;
    friend bool operator==(const ReplaceItem&, const ReplaceItem&) = default;
};
struct Store {  // add: append the pending item -> Stored
    static constexpr bool replies = true;
    friend bool operator==(const Store&, const Store&) = default;
};
struct Save {  // change: rewrite the selected slot -> Saved
    static constexpr bool replies = true;
    friend bool operator==(const Save&, const Save&) = default;
};
struct EmptySlot {  // add's Undo: the pending slot emptied
    friend bool operator==(const EmptySlot&, const EmptySlot&) = default;
};
struct UndoChange {  // change's Undo: the slot back from the saved table
    friend bool operator==(const UndoChange&, const UndoChange&) = default;
};
struct Define {  // the definition screen of a menu or a program -> Defined
    static constexpr bool replies = true;
    bool menu = false;
    friend bool operator==(const Define&, const Define&) = default;
};
struct Hotspot {  // "Hotspot " -> HotspotEnded
    static constexpr bool replies = true;
    AddModeSelection selection = AddModeSelection::nothing;  // add mode's
    friend bool operator==(const Hotspot&, const Hotspot&) = default;
};
struct RedrawHighlights {  // the item-row and called-row highlights drawn again
    friend bool operator==(const RedrawHighlights&, const RedrawHighlights&) = default;
};
struct Walk {  // a level down or up (change mode -> Walked)
    static constexpr bool replies = true;
    bool down = false;
    friend bool operator==(const Walk&, const Walk&) = default;
};
struct TabHighlight {  // the first item row highlighted, or none
    bool first_item_row = false;
    friend bool operator==(const TabHighlight&, const TabHighlight&) = default;
};
struct CalledTopRow {  // add's Alt: the list up one row, its first row highlighted
    friend bool operator==(const CalledTopRow&, const CalledTopRow&) = default;
};
struct Move {  // a list moves by a movement key -> Moved
    static constexpr bool replies = true;
    MovedList list = MovedList::none;
    int key = 0;
    friend bool operator==(const Move&, const Move&) = default;
};
struct ConfirmLeave {  // the abandon question -> Answered
    static constexpr bool replies = true;
    friend bool operator==(const ConfirmLeave&, const ConfirmLeave&) = default;
};
struct Abandon {  // add: the pending row and slot emptied
    friend bool operator==(const Abandon&, const Abandon&) = default;
};
struct Restore {  // change: the called items back from the saved table
    friend bool operator==(const Restore&, const Restore&) = default;
};
struct Finish {  // highlights off, the mode's header blanked
    friend bool operator==(const Finish&, const Finish&) = default;
};
}  // namespace mode_effect
using Effect =
    std::variant<mode_effect::MessageSelect, mode_effect::SelectEntry, mode_effect::PointCalled,
                 mode_effect::UnhighlightCalled, mode_effect::SelectFree, mode_effect::PlaceItem,
                 mode_effect::ReplaceItem, mode_effect::Store, mode_effect::Save,
                 mode_effect::EmptySlot, mode_effect::UndoChange, mode_effect::Define,
                 mode_effect::Hotspot, mode_effect::RedrawHighlights, mode_effect::Walk,
                 mode_effect::TabHighlight, mode_effect::CalledTopRow, mode_effect::Move,
                 mode_effect::ConfirmLeave, mode_effect::Abandon, mode_effect::Restore,
                 mode_effect::Finish>;

// Whether an effect has an outcome it replies with.
constexpr bool replies(const Effect& effect) {
    return std::visit(
        [](const auto& e) {
            if constexpr (requires { std::decay_t<decltype(e)>::replies; })
                return std::decay_t<decltype(e)>::replies;
            else
                return false;
        },
        effect);
}

struct ModeStep {
    ModeState state;
    std::vector<Effect> effects;
    friend bool operator==(const ModeStep&, const ModeStep&) = default;
};

ModeStep step(ModeState state, const ModeCommand& command);

// The state a mode starts in: add mode with nothing pending; change mode
// with the editor's highlighted row selected (and its definition to open)
// when that row holds a node.
ModeState start_state(ModeKind kind, bool highlighted_row_used);

}  // namespace vod
