#include "items/pick_list.hpp"

#include <algorithm>
#include <cstring>
#include <span>

#include "context/item_file.hpp"
#include "items/item_bar.hpp"
#include "screen/dialogs.hpp"

namespace vod {
namespace {

// Grows `block` to `new_size` bytes; a block not yet allocated is allocated,
// as a reallocation of nothing would.
bool grow(BlockPtr& block, std::size_t new_size) {
    if (!block) {
        block = allocate_block(new_size);
        return block != nullptr;
    }
    return block->reallocate(new_size);
}

std::size_t block_size(const BlockPtr& block) {
    return block ? block->size() : 0;
}

// The window: half the screen wide plus four columns, centred, over the top
// half of the screen.
CellCorners pick_window(const Geometry& g) {
    const int half = g.C / 2;
    const int left = half - (half + 4) / 2;
    return CellCorners{0, left, g.R / 2 - 1, left + half + 3};
}

// Runs the driver's list over the entries in the window's interior; the
// position of the highlighted entry goes to `position`.
int run_pick_list(Designer& d, const PickEntries& entries, const CellCorners& w, int& position) {
    Driver& driver = d.driver;
    const std::span<const char> names =
        entries.names ? std::span<const char>(reinterpret_cast<const char*>(entries.names->data()),
                                              entries.names_used)
                      : std::span<const char>{};
    const ListStorage storage = driver.list_storage_query();
    driver.list_items(names, storage);
    driver.list_options(names, storage);
    driver.list_count(entries.count);
    d.screen.vertical_bar(w.top_row + 2, w.right_col - 1, w.bottom_row, 0);
    driver.list_geometry(w.top_row + 2, w.left_col + 1, w.bottom_row - 1, w.right_col - 2,
                         w.right_col - w.left_col - 3);
    const ListResult result = driver.run_list();
    position = result.entry;
    return result.code;
}

}  // namespace

std::int32_t PickEntries::number_at(int position) const {
    if (position < 1 || position > count || !numbers) return 0;
    std::int32_t number = 0;
    std::memcpy(&number, numbers->data() + static_cast<std::size_t>(position - 1) * 4, 4);
    return number;
}

PickEntries build_pick_entries(Designer& d, const BlockPtr& buffer) {
    PickEntries entries;
    if (rewind_item_file(d, buffer) != FileStatus::ok) return entries;
    ItemRecord record;
    // A record's place is its number (see item_file.hpp), whatever its
    // item_number field says; read_item loads by place.
    std::int32_t place = 0;
    while (read_item_record(d, record, buffer) == FileStatus::ok) {
        ++place;
        if (!record.live()) continue;
        const std::size_t text_growth =
            std::max(record.button_text.size(), record.item_name.size()) + 1;
        const std::size_t names_size = block_size(entries.names) + text_growth;
        const std::size_t numbers_size = block_size(entries.numbers) + 4;
        // Left to the implementer: names or numbers beyond the 16-bit sizes
        // are treated like memory that cannot be had: the list keeps the
        // items before them.
        if (names_size > PickEntries::max_names_bytes ||
            numbers_size > PickEntries::max_numbers * 4 || !grow(entries.names, names_size) ||
            !grow(entries.numbers, numbers_size)) {
            out_of_memory_dialog(d.screen, caller(buffer));
            break;
        }
        const std::string& name = record.display_name();
        std::uint8_t* text = entries.names->data() + entries.names_used;
        std::memcpy(text, name.data(), name.size());
        text[name.size()] = 0;
        entries.names_used += name.size() + 1;
        std::memcpy(entries.numbers->data() + static_cast<std::size_t>(entries.count) * 4, &place,
                    4);
        ++entries.count;
    }
    return entries;
}

void pick_item(Designer& d, const BlockPtr& caller_buffer) {
    ScreenLayer& screen = d.screen;
    Driver& driver = d.driver;
    const Geometry& g = screen.geometry;

    driver.start_call_27(1);  // the list flag
    // The window's size, counted in 16 bits as the screen's buffers are.
    const auto save_size = static_cast<std::uint16_t>((g.C / 2 + 4) * (g.R / 2) * g.P * 8);
    BlockPtr save = allocate_block(save_size);
    if (!save) {
        out_of_memory_dialog(screen, caller(caller_buffer));
        driver.start_call_27(0);
        return;
    }
    driver.set_image_buffer(save);
    static constexpr BarButton escape_button[] = {{" Escape ", item_code::escape}};
    screen.draw_bar(escape_button);
    const CellCorners window = pick_window(g);
    driver.open_window(window);
    driver.window_title(window, " Viewable Items ");
    driver.pointer_on();

    bool list_mode = true;
    std::int32_t highlighted = 0;
    for (;;) {
        int code = 0;
        if (list_mode) {
            PickEntries entries = build_pick_entries(d, save);
            int position = 0;
            code = run_pick_list(d, entries, window, position);
            highlighted = entries.number_at(position);
        } else {
            driver.wait_on_button_bar(screen.bar_geometry(1));
            const Event event = driver.read_event();
            code = (event.kind == 1 || event.kind == 3) ? event.code : item_code::escape_key;
        }
        if (code == item_code::escape_key || code == item_code::escape) break;
        if (code == item_code::tab) list_mode = !list_mode;
        if (code == item_code::enter) {
            // Nothing is highlighted in an empty list.
            if (highlighted != 0) read_item(d, highlighted, save);
            break;
        }
    }

    driver.pointer_off();
    driver.close_window(window);
    screen.clear_button_bar();
    screen.remove_area(0, item_code::escape);
    driver.set_image_buffer(caller_buffer);
    save.reset();
    driver.start_call_27(0);
}

}  // namespace vod
