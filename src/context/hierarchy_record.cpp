#include "context/hierarchy_record.hpp"

#include "os/little_endian.hpp"

namespace vod {

std::array<std::uint8_t, HierarchyRecord::size> HierarchyRecord::pack() const {
    std::array<std::uint8_t, size> bytes{};
    LittleEndianWriter w(bytes);
    w.text(key, 102);
    w.i32(item_ref);
    w.text(name, 41);
    w.text(icon_path, 61);
    w.u8(actuation_char);
    w.u8(pad);
    w.i16(hotspot_left);
    w.i16(hotspot_top);
    w.i16(hotspot_right);
    w.i16(hotspot_bottom);
    w.text(command, 61);
    w.text(std::string(), 61);
    check_field_end(w, hierarchy_field::spare);
    return bytes;
}

HierarchyRecord HierarchyRecord::unpack(const std::array<std::uint8_t, size>& bytes) {
    LittleEndianReader r(bytes);
    HierarchyRecord rec;
    rec.key = r.text(102);
    rec.item_ref = r.i32();
    rec.name = r.text(41);
    rec.icon_path = r.text(61);
    rec.actuation_char = r.u8();
    rec.pad = r.u8();
    rec.hotspot_left = r.i16();
    rec.hotspot_top = r.i16();
    rec.hotspot_right = r.i16();
    rec.hotspot_bottom = r.i16();
    rec.command = r.text(61);
    rec.spare = r.text(61);
    return rec;
}

}  // namespace vod
