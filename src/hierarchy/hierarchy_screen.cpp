/*
 * Draws the hierarchy editor's screen from the designer's data and the screen's list state, either
 * whole or one part at a time after a change. Highlighting inverts cells, so the same call
 * switches a row on or off, and the recorded row must match what is on the screen. Drawing a list
 * clears its cells and sets its recorded highlight to 0; a caller that wants a highlight sets it
 * after drawing. The scroll bars take their positions from the same list state, which must
 * therefore be up to date before they are set up.
 */
#include "hierarchy/hierarchy_screen.hpp"

#include <algorithm>

#include "context/item_file.hpp"

namespace vod {
namespace {

// The limit and the length cut to are separate: with a limit of 20 and a cut to 18, a text of 20
// characters stays whole and one of 21 is shortened to 18.
std::string cut(std::string text, int limit, int to) {
    if (static_cast<int>(text.size()) > limit) text.resize(static_cast<std::size_t>(to));
    return text;
}

// The frame lies just outside the text cells: for "Main Screen", 11 cells from column 1, it runs
// from 2 pixels before column 1 to 1 pixel past the start of column 12.
void draw_label_frame(EditorScreen& d, int row, int col, int cols) {
    d.designer.driver.draw_frame(
        PixelRect{d.designer.screen.pixel(col) - 2, d.designer.screen.pixel(row) - 2,
                  d.designer.screen.pixel(col + cols) + 1, d.designer.screen.pixel(row + 1) + 1});
}

// The text a Called Items row shows for a slot: nothing for a slot that
// holds neither a stored node nor a pending one, whatever item an
// abandoned pending item left in it.
std::string called_row_text(EditorScreen& d, const HierarchyRecord& slot) {
    if (!slot_used(slot)) return {};
    // A reference of 1 or more is looked up in the item file, so the row follows the item's
    // present name. The name stored in the slot serves when that lookup gives nothing, and for
    // lower references.
    if (slot.item_ref >= 1) {
        std::string name = item_display_name(d, slot.item_ref);
        if (!name.empty()) return name;
    }
    return slot.name;
}

}  // namespace

EditorLayout editor_layout(const EditorScreen& editor) {
    return editor_layout(editor.designer.screen.geometry);
}

std::string display_name(const ItemRecord& item) {
    return item.button_text.empty() ? item.item_name : item.button_text;
}

std::string item_display_name(EditorScreen& d, std::int32_t item_number) {
    if (!d.designer.item_stream.is_open() || item_number < 1) return {};
    ItemRecord item;
    // Set to 0 so that a read which fills nothing in cannot pass the number check below. The local
    // record keeps the designer's current item record out of this lookup.
    item.item_number = 0;
    const FileResult<void> status = ItemFile(d.designer.item_stream).read_item(item_number, item);
    if (!status) show_item_file_fault(d.designer.screen, caller(nullptr), status.error());
    if (!status || item.item_number != item_number || !item.live()) return {};
    return display_name(item);
}

void draw_hierarchy_screen(EditorScreen& d) {
    const EditorLayout l = editor_layout(d);
    Driver& drv = d.designer.driver;
    drv.clear_rows(0);
    drv.clear_area(0, 0, l.C, 1);
    drv.write_text(0, 1, "Application ID:");
    drv.write_text(0, 17, d.designer.application_id);
    drv.write_text(0, l.C / 2 - 10, "   Item Hierarchy   ");
    drv.open_window(l.items_box());
    drv.window_title(l.items_box(), " Viewable Items ");
    d.lists.highlighted_item_row = 0;
    draw_item_window(d);
    set_up_items_bar(d);
    drv.open_window_second_style(l.items_box());
    drv.window_title(l.items_box(), " Viewable Items ");
    // From the row above the labels, which their frames reach into.
    for (int row = l.half - 1; row <= l.half + 4; ++row) drv.clear_area(row, 0, l.C, 1);
    drv.write_text(l.calling_caption_row(), 1, "Calling Item:");
    drv.open_window(l.called_box());
    drv.window_title(l.called_box(), " Called Items: ");
    draw_calling_item_area(d, d.lists.first_visible_slot);
}

void draw_calling_item_area(EditorScreen& d, int first_slot) {
    const EditorLayout l = editor_layout(d);
    Driver& drv = d.designer.driver;
    const int level = d.designer.hierarchy.level;
    // The frames reach a little into the rows above and below the labels:
    // the left one is cleared with its row, so that a shorter label leaves
    // no piece of a longer one; the right one is always as wide as the
    // widest level.
    drv.clear_area(l.label_row() - 1, 0, l.C / 2, 3);
    if (level == 0) {
        drv.write_text(l.label_row(), 1, "Main Screen");
        draw_label_frame(d, l.label_row(), 1, 11);
    } else {
        drv.write_text(l.label_row(), 1, "Level:");
        // The left label gives the calling item's level, one above the list's: at level 3 the left
        // side shows 2 and the right side 3.
        drv.write_text(l.label_row(), 8, std::to_string(level - 1));
        // "Level:" and a blank take 7 cells and the digits follow from column 8, so the frame is 8
        // cells wide for level 2 and 9 for level 10.
        draw_label_frame(d, l.label_row(), 1,
                         7 + static_cast<int>(std::to_string(level - 1).size()));
    }
    // The width is taken as the remainder, so that an odd number of columns is still cleared up to
    // the right edge.
    drv.clear_area(l.label_row(), l.C / 2, l.C - l.C / 2, 1);
    drv.write_text(l.label_row(), l.C / 2 + 1, "Level:");
    drv.write_text(l.label_row(), l.C / 2 + 8, std::to_string(level));
    draw_label_frame(d, l.label_row(), l.C / 2 + 1, 10);

    drv.clear_area(l.calling_name_row(), 0, l.C / 2, 1);
    std::string name;
    if (level == 0 || is_main_screen(d.designer.calling_item_record.key))
        name = "Main Screen";
    else if (d.designer.calling_item_record.item_ref >= 1)
        name = item_display_name(d, d.designer.calling_item_record.item_ref);
    // Below the main screen, the name stored in the record stands in when the item file yields
    // none or the node refers to no viewable item.
    if (name.empty() && level != 0) name = d.designer.calling_item_record.name;
    if (static_cast<int>(name.size()) > l.calling_name_width())
        name.resize(static_cast<std::size_t>(l.calling_name_width()));
    drv.write_text(l.calling_name_row(), 3, name);

    // Must come before the bar is set up, which reads the first visible slot. The cursor row is
    // kept, so the designer's selected slot moves along with the list.
    d.set_list_position(first_slot, d.lists.cursor_row);
    draw_called_items(d, first_slot);
    set_up_called_bar(d);
}

void draw_called_items(EditorScreen& d, int first_slot) {
    const EditorLayout l = editor_layout(d);
    Driver& drv = d.designer.driver;
    drv.clear_area(l.called_row(0), l.C / 2 + 1, l.C / 2 - 4, l.W);
    // The cleared cells are no longer inverted. If the old row stayed recorded, the next highlight
    // change would invert it again instead of restoring it.
    d.lists.highlighted_called_row = 0;
    // Stops at the end of the table as well as at the last row, since the list can be scrolled so
    // far that fewer than W slots remain.
    for (int s = first_slot; s < first_slot + l.W && s < max_called_items; ++s) {
        const HierarchyRecord& slot = d.designer.called_item_table[static_cast<std::size_t>(s)];
        const int row = l.called_row(s - first_slot);
        const std::string text =
            cut(called_row_text(d, slot), l.called_name_limit(), l.called_name_cut());
        if (slot.has_hotspot()) drv.write_text_second_style(row, l.C / 2 + 1, "\x0F");
        drv.write_text(row, l.called_text_col(), text);
    }
}

void draw_item_window(EditorScreen& d) {
    const EditorLayout l = editor_layout(d);
    Driver& drv = d.designer.driver;
    drv.clear_area(3, 1, l.C - 4, l.W);
    d.lists.highlighted_item_row = 0;
    const ItemWindow& window = d.lists.item_window;
    for (int i = 0; i < l.W; ++i) {
        const ItemWindowEntry& e = window.entries[static_cast<std::size_t>(i)];
        if (!e.used()) continue;
        // The mark stands in its own column before the name and shows that the item's reference
        // count is not 0.
        if (e.reference_count != 0) drv.write_text_second_style(l.item_row(i), 2, "\x10");
        drv.write_text(l.item_row(i), 4, e.display_name);
    }
}

void set_up_called_bar(EditorScreen& d) {
    const EditorLayout l = editor_layout(d);
    // The bar shows the list as it stands: the used slots, and the rows
    // the list has been scrolled past them (to a free slot after them).
    const int range =
        std::max({0, d.designer.hierarchy.called_item_count - l.W, d.lists.first_visible_slot});
    d.designer.driver.create_vertical_bar(l.half + 3, l.called_bar_col(), l.called_last_row(),
                                          range);
    d.designer.driver.vertical_bar_position(d.lists.first_visible_slot);
}

void set_up_items_bar(EditorScreen& d) {
    const EditorLayout l = editor_layout(d);
    const ItemWindow& window = d.lists.item_window;
    // The range is the number of items that do not fit: 40 live items in 16 rows give 24, and 0
    // when they all fit.
    d.designer.driver.create_vertical_bar(3, l.items_bar_col(), l.H,
                                          std::max(0, window.live_count - l.W));
    d.designer.driver.vertical_bar_position(window.scroll_position);
}

void toggle_called_row(EditorScreen& d, int code) {
    // Code 0 falls out here, which lets highlight_called_row pass "no row" for either the old or
    // the new one.
    if (code < 0xF0 || code > 0xFF) return;
    const EditorLayout l = editor_layout(d);
    d.designer.driver.highlight_area(l.called_row(0xFF - code), l.C / 2 + 1, l.called_cells(), 1);
}

void clear_called_row(EditorScreen& d, int code) {
    if (code < 0xF0 || code > 0xFF) return;
    const EditorLayout l = editor_layout(d);
    // Blanking removes the inversion too, so the record is dropped with it; otherwise the next
    // highlight change would invert the blank row.
    if (d.lists.highlighted_called_row == code) d.lists.highlighted_called_row = 0;
    d.designer.driver.clear_area(l.called_row(0xFF - code), l.C / 2 + 1, l.called_cells(), 1);
}

void highlight_called_row(EditorScreen& d, int code) {
    int& shown = d.lists.highlighted_called_row;
    // Returning early matters: toggling the same row twice would leave it plain while it is still
    // recorded as highlighted. Going from FFh to FDh restores row 0 and inverts row 2.
    if (shown == code) return;
    toggle_called_row(d, shown);
    toggle_called_row(d, code);
    shown = code;
}

void highlight_item_row(EditorScreen& d, int code) {
    int& shown = d.lists.highlighted_item_row;
    if (shown == code) return;
    const EditorLayout l = editor_layout(d);
    auto toggle = [&](int c) {
        // Item codes count upwards, unlike the Called Items codes: C8h is row 0 and D7h row 15.
        // Code 0 again means no row.
        if (c < 0xC8 || c > 0xD7) return;
        d.designer.driver.highlight_area(l.item_row(c - 0xC8), 1, l.C - 4, 1);
    };
    toggle(shown);
    toggle(code);
    shown = code;
}

void write_mode_header(EditorScreen& d, ModeHeader mode) {
    const EditorLayout l = editor_layout(d);
    // Both texts are padded to 13 characters, so either one fully overwrites the other.
    d.designer.driver.write_text(0, l.C - 13,
                                 mode == ModeHeader::add ? "mode: add    " : "mode: change ");
    d.designer.driver.open_window_second_style(l.items_box());
    d.designer.driver.window_title(l.items_box(), " Viewable Items ");
}

void blank_mode_header(EditorScreen& d) {
    const EditorLayout l = editor_layout(d);
    d.designer.driver.clear_area(0, l.C - 13, 13, 1);
    d.designer.driver.open_window_second_style(l.items_box());
    d.designer.driver.window_title(l.items_box(), " Viewable Items ");
}

}  // namespace vod
