#include "context/item_record.hpp"

#include "os/little_endian.hpp"

namespace vod {

std::array<std::uint8_t, ItemRecord::size> ItemRecord::pack() const {
    namespace f = item_field;
    std::array<std::uint8_t, size> bytes{};
    LittleEndianWriter w(bytes);
    w.i32(item_number);
    check_field_end(w, f::item_number);
    w.text(item_path, f::item_path.width);
    check_field_end(w, f::item_path);
    w.text(button_text, f::button_text.width);
    check_field_end(w, f::button_text);
    w.text(icon_path, f::icon_path.width);
    check_field_end(w, f::icon_path);
    w.text(item_name, f::item_name.width);
    check_field_end(w, f::item_name);
    w.u8(actuation_char);
    check_field_end(w, f::actuation_char);
    w.u8(0);
    check_field_end(w, f::pad_1);
    w.i32(report_start_line);
    check_field_end(w, f::report_start_line);
    w.i32(reserved_1);
    check_field_end(w, f::reserved_1);
    w.i32(reserved_2);
    check_field_end(w, f::reserved_2);
    w.i32(reference_count);
    check_field_end(w, f::reference_count);
    w.u8(flags);
    check_field_end(w, f::flags);
    w.u8(0);
    check_field_end(w, f::pad_2);
    return bytes;
}

ItemRecord ItemRecord::unpack(const std::array<std::uint8_t, size>& bytes) {
    namespace f = item_field;
    LittleEndianReader r(bytes);
    ItemRecord rec;
    rec.item_number = r.i32();
    rec.item_path = r.text(f::item_path.width);
    rec.button_text = r.text(f::button_text.width);
    rec.icon_path = r.text(f::icon_path.width);
    rec.item_name = r.text(f::item_name.width);
    rec.actuation_char = r.u8();
    r.skip(f::pad_1.width);
    rec.report_start_line = r.i32();
    rec.reserved_1 = r.i32();
    rec.reserved_2 = r.i32();
    rec.reference_count = r.i32();
    rec.flags = r.u8();
    return rec;
}

}  // namespace vod
