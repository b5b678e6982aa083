#include "context/item_record.hpp"

namespace vod {

std::array<std::uint8_t, ItemRecord::size> ItemRecord::pack() const {
    std::array<std::uint8_t, size> bytes{};
    pack_fields(*this, bytes, item_layout::fields_in_order);
    return bytes;
}

ItemRecord ItemRecord::unpack(std::span<const std::uint8_t, size> bytes) {
    ItemRecord rec;
    unpack_fields(rec, bytes, item_layout::fields_in_order);
    return rec;
}

}  // namespace vod
