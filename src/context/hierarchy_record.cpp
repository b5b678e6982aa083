/*
 * Sorts a record into its node kind by item_ref, and converts records to and from their fixed-size
 * bytes by handing one shared field table to both directions, so packing and unpacking cannot
 * disagree on the layout.
 */
#include "context/hierarchy_record.hpp"

namespace vod {

NodeKind HierarchyRecord::kind() const {
    if (item_ref >= 1) return NodeKind::viewable_item;
    if (item_ref == menu_ref) return NodeKind::menu;
    if (item_ref == external_program_ref) return NodeKind::external_program;
    // Reached for -2, the empty slot, and for anything lower.
    return NodeKind::none;
}

void HierarchyRecord::pack_into(std::span<std::uint8_t, size> bytes) const {
    pack_fields(*this, bytes, hierarchy_layout::fields_in_order);
}

std::array<std::uint8_t, HierarchyRecord::size> HierarchyRecord::pack() const {
    std::array<std::uint8_t, size> bytes{};
    pack_into(bytes);
    return bytes;
}

HierarchyRecord HierarchyRecord::unpack(std::span<const std::uint8_t, size> bytes) {
    HierarchyRecord rec;
    unpack_fields(rec, bytes, hierarchy_layout::fields_in_order);
    return rec;
}

}  // namespace vod
