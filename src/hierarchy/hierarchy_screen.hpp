#pragma once
// The hierarchy editor's screen, shared by the editor, add mode, change
// mode and the screens that open over them: the " Viewable Items " box with
// its window of items, the calling item with its level labels, and the
// Called Items box, each list with its scroll bar; the row highlights; the
// mode header. Everything is drawn from the designer's shared state.

#include <cstdint>
#include <string>

#include "hierarchy/editor_layout.hpp"
#include "hierarchy/editor_screen.hpp"

namespace vod {

EditorLayout editor_layout(const EditorScreen& editor);

// Clears the screen and draws the whole layout.
void draw_hierarchy_screen(EditorScreen& editor);
// The level labels and the calling item's name, then the Called Items list
// from `first_slot` (which becomes the first visible slot) and its bar.
void draw_calling_item_area(EditorScreen& editor, int first_slot);
// The visible rows of the Called Items list from `first_slot`.
void draw_called_items(EditorScreen& editor, int first_slot);
// The visible rows of the item window.
void draw_item_window(EditorScreen& editor);
// The Called Items scroll bar for the list as it stands, and the items
// box's bar.
void set_up_called_bar(EditorScreen& editor);
void set_up_items_bar(EditorScreen& editor);

// Inverts one Called Items row (F0h to FFh; 0 does nothing) / blanks it.
void toggle_called_row(EditorScreen& editor, int code);
void clear_called_row(EditorScreen& editor, int code);
// Moves the Called Items highlight to `code` (0: none), keeping track of
// what is inverted; the same for the " Viewable Items " rows (C8h on).
void highlight_called_row(EditorScreen& editor, int code);
void highlight_item_row(EditorScreen& editor, int code);

// "mode: add    " / "mode: change " at the top right, with the items box's
// frame and title drawn again; blanking it does the same.
enum class ModeHeader { add, change };
void write_mode_header(EditorScreen& editor, ModeHeader mode);
void blank_mode_header(EditorScreen& editor);

// What the lists show for an item: its button text, else its item name.
std::string display_name(const ItemRecord& item);
// The display name of the item a viewable item node names, read from the
// item file; empty when the file holds no live item of that number.
std::string item_display_name(EditorScreen& editor, std::int32_t item_number);

}  // namespace vod
