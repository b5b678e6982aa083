#pragma once
// The two tables the screen layer hands to the driver and the driver reads in
// place: the hot-key table and the pointing-area list.

#include <array>
#include <cstdint>
#include <span>

#include "driver/keys.hpp"

namespace vod {

// 72 (character, scan code) entries; the first entry whose two bytes are both
// 0 ends the table, so at most 71 keys are listed.
using HotKeyTable = std::array<KeyPair, 72>;

// One pointing area, the 18-byte record of the screen layer in typed form.
// The area covers the pixels left_px..right_px by top_px..bottom_px, both
// ends included; where areas overlap, the first one in the list wins.
struct AreaRecord {
    std::uint8_t kind = 1;  // 0 for a button's area, 1 for a plain area
    std::int16_t left_px = 0;
    std::int16_t top_px = 0;
    std::int16_t right_px = 0;
    std::int16_t bottom_px = 0;
    std::uint8_t character = 0;
    std::uint8_t code = 0;  // the area code reported when the area is chosen
};

// The list as the driver sees it: the live records, in list order.
using PointingAreaView = std::span<const AreaRecord* const>;

}  // namespace vod
