/*
 * Picks out the live picture items whose path does not get the picture's own palette applied,
 * judging each record by its unpacked fields, and words each such note as one line.
 */
#include "toolkit/check/palette_notes.hpp"

#include <algorithm>
#include <array>

#include "context/item_record.hpp"
#include "formats/item_path.hpp"
#include "toolkit/files/text_escape.hpp"

namespace vod::toolkit {

std::vector<PaletteNote> palette_notes(std::span<const std::uint8_t> items) {
    std::vector<PaletteNote> notes;
    // Rounds down, so a trailing partial record is skipped and subspan stays within the data.
    const std::size_t count = items.size() / ItemRecord::size;
    for (std::size_t place = 0; place < count; ++place) {
        std::array<std::uint8_t, ItemRecord::size> bytes{};
        const auto record = items.subspan(place * ItemRecord::size, ItemRecord::size);
        std::copy(record.begin(), record.end(), bytes.begin());
        const ItemRecord item = ItemRecord::unpack(bytes);
        if (item.live() && is_picture_path(item.item_path) && !applies_pcx_palette(item.item_path))
            notes.push_back({place + 1, item.item_path});
    }
    return notes;
}

std::string palette_note_line(const PaletteNote& note, const std::string& items_path) {
    // quote_text takes bytes, so the text is viewed as such; the span carries its length.
    const auto* text = reinterpret_cast<const std::uint8_t*>(note.item_path.data());
    return "note: " + items_path + ": record " + std::to_string(note.record) + ", item_path " +
           quote_text(std::span(text, note.item_path.size())) +
           ": shown without its own palette: name it .pcx to apply it";
}

}  // namespace vod::toolkit
