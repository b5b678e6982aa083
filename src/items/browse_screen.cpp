/*
 * Shows one live item at a time and waits on a bar of buttons, passing the chosen code to the add,
 * change, delete, pick or view code. The designer's current item record is the shared state: loads
 * and steps fill it, and each pass builds the bar from it. The live range decides which step
 * buttons appear, so it is found once the file is open for update and again after adding. An empty
 * range clears items_present and ends browsing.
 */
#include "items/browse_screen.hpp"

#include <array>

#include "context/item_file.hpp"
#include "context/shown_fault.hpp"
#include "items/add_editor.hpp"
#include "items/change_editor.hpp"
#include "items/item_bar.hpp"
#include "items/item_deletion.hpp"
#include "items/item_form.hpp"
#include "items/pick_list.hpp"
#include "screen/dialogs.hpp"
#include "viewer/view_item.hpp"

namespace vod {
namespace {

// browse_bar_buttons and browse_bar_code both index this table by place, so its order matters: the
// two step buttons come first, and the six that are on every bar start at index 2.
constexpr std::array<BarButton, 8> all_buttons{{
    {"   Up   ", item_code::up},
    {"  Down  ", item_code::down},
    {" Search ", item_code::search},
    {"  View  ", item_code::view},
    {"  Add   ", item_code::add},
    {" Change ", item_code::change},
    {" Delete ", item_code::remove},
    {" Escape ", item_code::escape},
}};

void show_item(Designer& d, const BlockPtr& buffer) {
    show_item_number(d, d.current_item_record.item_number);
    show_stored_item(d, buffer, ItemLayout::from_record);
}

void draw_whole_screen(Designer& d, const BlockPtr& buffer) {
    draw_item_header(d, "");
    show_item(d, buffer);
}

// Shows `number` when it is a live item, else the first live one, so that a
// stale or damaged number never leaves a record on the screen that is not
// in the browse order.
void load_item(Designer& d, std::int32_t number, const LiveRange& range, const BlockPtr& buffer) {
    // With live items from 3 to 9, number 12 is not read at all and item 3 is loaded. Number 5 is
    // read, but kept only if the record then carries number 5 and is live; otherwise item 3 is
    // loaded too.
    if (number >= range.first && number <= range.last) {
        fault_already_shown(read_item(d, number, buffer));
        if (d.current_item_record.item_number == number && d.current_item_record.live()) return;
    }
    fault_already_shown(read_item(d, range.first, buffer));
}

}  // namespace

std::vector<BarButton> browse_bar_buttons(std::int32_t number, std::int32_t first,
                                          std::int32_t last) {
    std::vector<BarButton> buttons;
    // With live items from 3 to 9, item 5 gets all eight buttons, item 3 gets seven without Up,
    // and a lone live item gets six.
    if (number > first) buttons.push_back(all_buttons[0]);
    if (number < last) buttons.push_back(all_buttons[1]);
    buttons.insert(buttons.end(), all_buttons.begin() + 2, all_buttons.end());
    return buttons;
}

int browse_bar_code(int n, int position, bool up_shown) {
    if (n < 6 || n > 8 || position < 1 || position > n) return 0;
    // Turns a place on a shortened bar into a place in the full table. On a bar of six, position 1
    // becomes 3, Search. On a bar of seven, position 1 stays 1, Up, if up_shown, and else becomes
    // 2, Down; position 2 becomes 3 either way.
    int index = position;
    if (n == 6) index = position + 2;
    if (n == 7 && !(position == 1 && up_shown)) index = position + 1;
    return all_buttons[static_cast<std::size_t>(index - 1)].code;
}

void browse_items(Designer& d, std::int32_t starting_item) {
    ScreenLayer& screen = d.screen;
    Driver& driver = d.driver;
    const Geometry& g = screen.geometry;
    ItemRecord& item = d.current_item_record;

    if (!reopen_item_file(d, ItemFileMode::update)) return;
    BlockPtr buffer = allocate_block(static_cast<std::uint16_t>((g.C - 10) * g.P * 32));
    if (!buffer) {
        out_of_memory_dialog(screen, caller(nullptr));
        return;
    }
    FileResult<LiveRange> found = find_live_range(d, buffer);
    // A file that cannot be read (its dialog shown) cannot be browsed now;
    // one without a live item (damaged since the flag was taken) has
    // nothing to browse.
    if (!found) return;
    LiveRange range = *found;
    if (range.first == 0) {
        d.items_present = false;
        return;
    }
    load_item(d, starting_item == 0 ? range.first : starting_item, range, buffer);
    draw_whole_screen(d, buffer);

    BarFocus focus;
    bool leave = false;
    while (!leave) {
        const std::vector<BarButton> buttons =
            browse_bar_buttons(item.item_number, range.first, range.last);
        const int n = static_cast<int>(buttons.size());
        ItemWait wait;
        wait.buttons = buttons;
        wait.focus = &focus;
        // The same test as in browse_bar_buttons, since a count of seven does not tell which step
        // button is absent.
        wait.code_at = [&](int position) {
            return browse_bar_code(n, position, item.item_number > range.first);
        };
        const int code = wait_item_screen(d, wait).code;

        switch (code) {
            case item_code::up:
                fault_already_shown(step_to_previous_live(d, buffer));
                show_item(d, buffer);
                break;
            case item_code::down:
                fault_already_shown(step_to_next_live(d, buffer));
                show_item(d, buffer);
                break;
            case item_code::search:
                pick_item(d, buffer);
                show_item(d, buffer);
                break;
            case item_code::view:
                view_item(d, buffer, ViewOptions{});
                driver.clear_rows(0);
                draw_whole_screen(d, buffer);
                break;
            case item_code::add:
                driver.clear_rows(0);
                add_items(d, false);
                // The add editor gave the driver its own block and let go of it on leaving, so
                // this screen's block is set again before the form is drawn.
                driver.set_image_buffer(buffer);
                // The add editor opened the file for appending, so update mode has to be restored.
                // The range is then searched again, as appended items can move its end.
                if (!reopen_item_file(d, ItemFileMode::update)) return;
                found = find_live_range(d, buffer);
                if (!found) return;
                range = *found;
                if (range.first == 0) {
                    d.items_present = false;
                    return;
                }
                // Nothing picked in the add editor: the first live item.
                load_item(d, item.item_number, range, buffer);
                draw_whole_screen(d, buffer);
                break;
            case item_code::change:
                // The change editor can step to other items, so the next pass builds the bar for
                // whichever item is in the record by then.
                change_item(d, buffer, range.first, range.last);
                break;
            case item_code::remove:
                leave = delete_shown_item(d, buffer, range);
                break;
            case item_code::escape_key:
            case item_code::escape:
                leave = true;
                break;
            default:
                break;
        }
    }
    driver.clear_rows(0);
}

}  // namespace vod
