#include "items/pick_list.hpp"

#include <algorithm>
#include <cstring>
#include <span>

#include "context/item_file.hpp"
#include "context/shown_fault.hpp"
#include "items/item_bar.hpp"
#include "screen/dialogs.hpp"
#include "screen/list_window.hpp"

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
    const int half = g.middle_col();
    const int left = half - (half + 4) / 2;
    return CellCorners{0, left, g.middle_row() - 1, left + half + 3};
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
    // A record's place is its number (see item_file.hpp), whatever its
    // item_number field says; read_item loads by place. A fault (its dialog
    // shown) leaves the entries found before it.
    fault_already_shown(scan_item_file(
        d,
        [&](std::int32_t place, ItemRecordBytes bytes) {
            if (!item_bytes_live(bytes)) return ScanStep::go_on;
            const ItemRecord record = ItemRecord::unpack(bytes);
            const std::size_t text_growth =
                std::max(record.button_text.size(), record.item_name.size()) + 1;
            const std::size_t names_size = block_size(entries.names) + text_growth;
            const std::size_t numbers_size = block_size(entries.numbers) + 4;
            if (!grow(entries.names, names_size) || !grow(entries.numbers, numbers_size)) {
                out_of_memory_dialog(d.screen, caller(buffer));
                return ScanStep::stop;
            }
            const std::string& name = record.display_name();
            std::uint8_t* text = entries.names->data() + entries.names_used;
            std::memcpy(text, name.data(), name.size());
            text[name.size()] = 0;
            entries.names_used += name.size() + 1;
            std::memcpy(entries.numbers->data() + static_cast<std::size_t>(entries.count) * 4,
                        &place, 4);
            ++entries.count;
            return ScanStep::go_on;
        },
        buffer));
    return entries;
}

void pick_item(Designer& d, const BlockPtr& caller_buffer) {
    ScreenLayer& screen = d.screen;
    Driver& driver = d.driver;
    const Geometry& g = screen.geometry;

    driver.reset_text_cursor(1);  // the list flag
    // The window's size, counted in 16 bits as the screen's buffers are.
    const auto save_size =
        static_cast<std::uint16_t>((g.middle_col() + 4) * (g.middle_row()) * g.P * cell_size_px);
    BlockPtr save = allocate_block(save_size);
    if (!save) {
        out_of_memory_dialog(screen, caller(caller_buffer));
        driver.reset_text_cursor(0);
        return;
    }
    driver.set_image_buffer(save);
    PickEntries entries;
    const ListWindowChoice choice = run_list_window(
        screen, pick_window(g), " Viewable Items ", item_code::escape,
        [&]() -> std::optional<ListResult> {
            entries = build_pick_entries(d, save);
            const std::span<const char> names =
                entries.names
                    ? std::span<const char>(reinterpret_cast<const char*>(entries.names->data()),
                                            entries.names_used)
                    : std::span<const char>{};
            return run_names_list(screen, names, entries.count, pick_window(g));
        });
    // Nothing is highlighted in an empty list.
    if (choice.picked) {
        const std::int32_t highlighted = entries.number_at(choice.entry);
        if (highlighted != 0) fault_already_shown(read_item(d, highlighted, save));
    }
    driver.set_image_buffer(caller_buffer);
    save.reset();
    driver.reset_text_cursor(0);
}

}  // namespace vod
