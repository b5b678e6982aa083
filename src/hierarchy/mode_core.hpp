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
// question) reports it back as a reply command, stepped like any other.
// Each pass of the loop starts with the `pass` command: add mode stores an
// item whose hotspot was just marked, change mode opens the definition of
// a menu or an external program just selected; with no effect the loop
// waits for the user.

#include <array>
#include <cstdint>
#include <vector>

#include "hierarchy/definition_screens.hpp"
#include "hierarchy/hotspots.hpp"
#include "hierarchy/mode_focus.hpp"

namespace vod {

enum class ModeKind { add, change };

// What a step reads of the called item table, refreshed before each step.
enum class SelectedNode { other, menu, program };
struct ModeView {
    std::array<bool, 16> row_used{};  // the visible Called Items rows holding a node
    bool free_slot = true;            // a free slot from the first visible one on
    bool selected_free = true;        // the selected slot is free (add mode's own)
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
// an effect.
enum class Reply {
    none,      // `code` came from the wait
    pass,      // a pass of the loop begins
    placed,    // place_item or replace_item: `ok` when the slot took the item
    stored,    // add mode's store: `ok` when the record was appended
    saved,     // change mode's save: `ok` when the record was written
    defined,   // a definition screen ended with `end` (`ok`: saved and stored or written)
    hotspot,   // the hotspot marking ended with `outcome` (`ok`: saved and written)
    walked,    // change mode's walk: `ok` when the level changed
    moved,     // a list movement: `ok` when a Called Items row is highlighted
    answered,  // the leave question: `ok` to abandon
};
struct ModeCommand {
    Reply reply = Reply::none;
    int code = 0;
    bool ok = false;
    DefinitionEnd end = DefinitionEnd::left;
    HotspotOutcome outcome = HotspotOutcome::not_started;
    friend bool operator==(const ModeCommand&, const ModeCommand&) = default;

    static ModeCommand key(int c) { return {Reply::none, c}; }
    static ModeCommand pass() { return {Reply::pass}; }
    static ModeCommand answer(Reply r, bool ok) { return {r, 0, ok}; }
};

enum class EffectKind {
    message_select,      // "Select a called item."
    select_entry,        // `arg` (an item row code) becomes the selected entry, highlighted
    point_called,        // the cursor goes to Called Items row `arg`, highlighted
    unhighlight_called,  // the Called Items highlight goes
    select_free,         // select_first_free_slot (the limit message when none is free)
    place_item,          // add: the selected entry pending in the slot -> placed
    replace_item,        // change: the selected entry in the selected slot -> placed
    store,               // add: append the pending item -> stored
    save,                // change: rewrite the selected slot -> saved
    empty_slot,          // add's Undo: the pending slot emptied
    undo_change,         // change's Undo: the slot back from the saved table
    define,              // the definition screen, `arg` 1 for a menu, 0 for a program -> defined
    hotspot,             // "Hotspot ", `arg` an AddModeSelection in add mode -> hotspot
    redraw_highlights,   // the item-row and called-row highlights drawn again
    walk,                // `arg` 1 down, 0 up (change mode -> walked)
    tab_highlight,       // `arg` 1: the first item row highlighted; 0: none
    called_top_row,      // add's Alt: the list up one row, its first row highlighted
    move,                // list `arg2` (a MovedList) moves by key `arg` -> moved
    confirm_leave,       // the abandon question -> answered
    abandon,             // add: the pending row and slot emptied
    restore,             // change: the called items back from the saved table
    finish,              // highlights off, the mode's header blanked
};
struct Effect {
    EffectKind kind;
    int arg = 0;
    int arg2 = 0;
    friend bool operator==(const Effect&, const Effect&) = default;
};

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
