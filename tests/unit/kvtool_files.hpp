#pragma once
// Item files for the kvtool tests: records by number, with their counts and
// deleted bits as given, beside the hierarchy files of hierarchy_files.hpp.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "context/item_record.hpp"
#include "hierarchy_files.hpp"

namespace vod::testing_support {

struct Item {
    std::int32_t number = 1;
    std::int32_t refs = 0;
    bool deleted = false;
    std::string path = "PICS\\CITY.PCX";
    std::string button = "City";
};

inline std::vector<std::uint8_t> item_file(std::initializer_list<Item> items,
                                           std::size_t partial_tail = 0) {
    std::vector<std::uint8_t> file;
    for (const Item& i : items) {
        ItemRecord r;
        r.item_number = i.number;
        r.item_path = i.path;
        r.button_text = i.button;
        r.reference_count = i.refs;
        r.flags = i.deleted ? ItemRecord::deleted_flag : 0;
        const auto bytes = r.pack();
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    file.insert(file.end(), partial_tail, std::uint8_t{0x11});
    return file;
}

// A hierarchy record with its hotspot as given.
inline void set_hotspot(HierarchyBytes& file, std::size_t place, std::int16_t left,
                        std::int16_t top, std::int16_t right, std::int16_t bottom) {
    std::uint8_t* r = file.data() + place * HierarchyRecord::size + 210;
    for (const std::int16_t v : {left, top, right, bottom}) {
        r[0] = static_cast<std::uint8_t>(v & 0xFF);
        r[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        r += 2;
    }
}

}  // namespace vod::testing_support
