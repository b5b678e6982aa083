#include "context/hierarchy_record.hpp"

#include <cstdlib>

#include "context/hierarchy_keys.hpp"
#include "os/little_endian.hpp"

namespace vod {

namespace {

namespace layout = hierarchy_layout;

// The writer and the reader walk the fields in file order through these
// wrappers, which name the field each value belongs to. A value that does
// not start at its field's offset, or whose width is not the field's, means
// the code no longer matches the table: no record is written or read then.
void require(bool holds) {
    if (!holds) std::abort();
}

class FieldWriter {
public:
    explicit FieldWriter(std::span<std::uint8_t> bytes) : w_(bytes) {}
    void text(const RecordField& f, const std::string& s) {
        require(w_.offset() == f.offset);
        w_.text(s, f.width);
    }
    void u8(const RecordField& f, std::uint8_t v) {
        require(w_.offset() == f.offset && f.width == 1);
        w_.u8(v);
    }
    void i16(const RecordField& f, std::int16_t v) {
        require(w_.offset() == f.offset && f.width == 2);
        w_.i16(v);
    }
    void i32(const RecordField& f, std::int32_t v) {
        require(w_.offset() == f.offset && f.width == 4);
        w_.i32(v);
    }
    std::size_t end() const { return w_.offset(); }

private:
    LittleEndianWriter w_;
};

class FieldReader {
public:
    explicit FieldReader(std::span<const std::uint8_t> bytes) : r_(bytes) {}
    std::string text(const RecordField& f) {
        require(r_.offset() == f.offset);
        return r_.text(f.width);
    }
    std::uint8_t u8(const RecordField& f) {
        require(r_.offset() == f.offset && f.width == 1);
        return r_.u8();
    }
    std::int16_t i16(const RecordField& f) {
        require(r_.offset() == f.offset && f.width == 2);
        return r_.i16();
    }
    std::int32_t i32(const RecordField& f) {
        require(r_.offset() == f.offset && f.width == 4);
        return r_.i32();
    }
    std::size_t end() const { return r_.offset(); }

private:
    LittleEndianReader r_;
};

}  // namespace

NodeKind HierarchyRecord::kind() const {
    if (item_ref >= 1) return NodeKind::viewable_item;
    if (item_ref == menu_ref) return NodeKind::menu;
    if (item_ref == external_program_ref) return NodeKind::external_program;
    return NodeKind::none;
}

std::size_t HierarchyRecord::pack_into(std::span<std::uint8_t, size> bytes) const {
    FieldWriter w(bytes);
    w.text(layout::key, lower_key(key));
    w.i32(layout::item_ref, item_ref);
    w.text(layout::name, name);
    w.text(layout::icon_path, icon_path);
    w.u8(layout::actuation_char, actuation_char);
    w.u8(layout::pad, pad);
    w.i16(layout::hotspot_left, hotspot_left);
    w.i16(layout::hotspot_top, hotspot_top);
    w.i16(layout::hotspot_right, hotspot_right);
    w.i16(layout::hotspot_bottom, hotspot_bottom);
    w.text(layout::command, command);
    w.text(layout::spare, std::string());
    return w.end();
}

std::array<std::uint8_t, HierarchyRecord::size> HierarchyRecord::pack() const {
    std::array<std::uint8_t, size> bytes{};
    require(pack_into(bytes) == size);
    return bytes;
}

HierarchyRecord HierarchyRecord::unpack(std::span<const std::uint8_t, size> bytes) {
    FieldReader r(bytes);
    HierarchyRecord rec;
    rec.key = lower_key(r.text(layout::key));
    rec.item_ref = r.i32(layout::item_ref);
    rec.name = r.text(layout::name);
    rec.icon_path = r.text(layout::icon_path);
    rec.actuation_char = r.u8(layout::actuation_char);
    rec.pad = r.u8(layout::pad);
    rec.hotspot_left = r.i16(layout::hotspot_left);
    rec.hotspot_top = r.i16(layout::hotspot_top);
    rec.hotspot_right = r.i16(layout::hotspot_right);
    rec.hotspot_bottom = r.i16(layout::hotspot_bottom);
    rec.command = r.text(layout::command);
    rec.spare = r.text(layout::spare);
    require(r.end() == size);
    return rec;
}

}  // namespace vod
