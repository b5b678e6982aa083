#pragma once
// The hierarchy editor: the viewable items at the top, one calling item
// with the items it calls at the bottom. " Up " and " Down " walk the tree
// a level at a time; " Add ", " Change " and " Delete " branch to add
// mode, change mode and the deletion screen for the highlighted called
// item. A hierarchy without a node opens straight in add mode.

#include <array>

#include "hierarchy/editor_screen.hpp"
#include "hierarchy/hierarchy_codes.hpp"

namespace vod {

void edit_item_hierarchy(Designer& designer);

// The editor's decisions, a pure function of its state and a command.
enum class EditorFocus { bar, list };
struct EditorState {
    EditorFocus focus = EditorFocus::bar;
    int highlighted = 0;  // 0, or the code of the highlighted Called Items row
    friend bool operator==(const EditorState&, const EditorState&) = default;
};
// Which visible rows (from the first) hold a called item.
struct EditorView {
    std::array<bool, hierarchy_code::visible_called_rows> row_used{};
};
enum class EditorAction {
    none,
    leave,
    highlight,  // the highlight moves to the state's row (0: none)
    move,       // a movement key on the list (the command's code)
    up,
    down,
    select_message,  // " Down " without a highlighted row
    add,
    change,
    remove,
};
struct EditorStep {
    EditorState state;
    EditorAction action = EditorAction::none;
    friend bool operator==(const EditorStep&, const EditorStep&) = default;
};
EditorStep editor_step(EditorState state, int code, const EditorView& view);

}  // namespace vod
