#include "context/item_record.hpp"

#include "os/little_endian.hpp"

namespace vod {

std::array<std::uint8_t, ItemRecord::size> ItemRecord::pack() const {
    std::array<std::uint8_t, size> bytes{};
    LittleEndianWriter w(bytes);
    w.i32(item_number);
    w.text(item_path, 61);
    w.text(button_text, 41);
    w.text(icon_path, 61);
    w.text(item_name, 41);
    w.u8(actuation_char);
    w.u8(0);
    w.i32(report_start_line);
    w.i32(reserved_1);
    w.i32(reserved_2);
    w.i32(reference_count);
    w.u8(static_cast<std::uint8_t>(flags & deleted_flag));
    w.u8(0);
    return bytes;
}

ItemRecord ItemRecord::unpack(const std::array<std::uint8_t, size>& bytes) {
    LittleEndianReader r(bytes);
    ItemRecord rec;
    rec.item_number = r.i32();
    rec.item_path = r.text(61);
    rec.button_text = r.text(41);
    rec.icon_path = r.text(61);
    rec.item_name = r.text(41);
    rec.actuation_char = r.u8();
    r.skip(1);
    rec.report_start_line = r.i32();
    rec.reserved_1 = r.i32();
    rec.reserved_2 = r.i32();
    rec.reference_count = r.i32();
    rec.flags = r.u8();
    return rec;
}

}  // namespace vod
