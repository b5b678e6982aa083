#pragma once
// Notes, not damage: a picture item whose path ends in ".PCX" in capitals
// is shown without the palette its file carries (only ".pcx" in lower case
// applies it), which an author who made the picture for its colours
// rarely means. kvtool check and the generator tell of each one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vod::toolkit {

struct PaletteNote {
    std::size_t record = 0;  // 1-based place in the item file
    std::string item_path;
};

// The live picture items whose palette is not applied, in file order.
[[nodiscard]] std::vector<PaletteNote> palette_notes(std::span<const std::uint8_t> items);

// "note: PATH: record N, item_path "P": shown without its own palette: name
// it .pcx to apply it"
[[nodiscard]] std::string palette_note_line(const PaletteNote& note, const std::string& items_path);

}  // namespace vod::toolkit
