#pragma once
// The hierarchy editor's screen: the designer it works on, and the state
// that lives only as long as the screen does, which the editor, its modes
// and the screens over them share: the Called Items list's first visible
// slot and cursor row, the rows shown highlighted, and the window of the
// " Viewable Items " list. The designer keeps what outlives the screen (the
// calling item, the called item table and the selected slot, the level and
// the saved table the file operations keep).
//
// An editor screen stands for its designer wherever the designer is asked
// for, so that the file operations of the context take it as it is.

#include <array>
#include <cstdint>
#include <string>

#include "context/designer.hpp"

namespace vod {

// One entry of the " Viewable Items " window: the item's display name (its
// button text, else its item name), its number (-2 in an unused entry) and
// its reference count as read from the file.
struct ItemWindowEntry {
    static constexpr std::int32_t unused_number = -2;
    std::string display_name;
    std::int32_t item_number = unused_number;
    std::int32_t reference_count = 0;

    bool used() const { return item_number != unused_number; }
};

inline constexpr std::size_t item_window_entries = 17;

struct ItemWindow {
    std::array<ItemWindowEntry, item_window_entries> entries{};
    std::int32_t scroll_position = 0;  // items the window has moved from the first live one
    int selected_entry = 0;            // index of the entry the modes work on
    std::int32_t first_live = 0;
    std::int32_t last_live = 0;
    std::int32_t live_count = 0;
};

struct EditorLists {
    int first_visible_slot = 0;
    int cursor_row = 0;  // 0 to 15
    ItemWindow item_window;
    // The rows the screen shows highlighted (highlights invert the cells,
    // so the screen keeps track of them): 0 for none, else the row's code.
    int highlighted_called_row = 0;
    int highlighted_item_row = 0;
};

struct EditorScreen {
    explicit EditorScreen(Designer& d) : designer(d) {}
    EditorScreen(const EditorScreen&) = delete;
    EditorScreen& operator=(const EditorScreen&) = delete;

    Designer& designer;
    EditorLists lists;

    operator Designer&() { return designer; }
    operator const Designer&() const { return designer; }

    // Moves the Called Items list: the first visible slot and the cursor
    // row, and with them the designer's selected slot (their sum).
    void set_list_position(int first_visible_slot, int cursor_row) {
        lists.first_visible_slot = first_visible_slot;
        lists.cursor_row = cursor_row;
        designer.selected_slot = first_visible_slot + cursor_row;
    }
};

}  // namespace vod
