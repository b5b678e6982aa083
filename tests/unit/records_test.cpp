/*
 * Packs item and hierarchy records into fixed-size byte arrays, unpacks them again and compares
 * single bytes and fields with literal values. Both kinds store integers low byte first and texts
 * with a closing NUL, so a text holds at most one byte less than its field is wide. The 340-byte
 * hierarchy layout is also held against a table of literal offsets and widths. The last part runs
 * at compile time, where static assertions on a small probe struct show which field lists the
 * layout check accepts. The tests share no state, as each builds its own records.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "context/hierarchy_record.hpp"
#include "context/item_record.hpp"

namespace vod {
namespace {

TEST(ItemRecord, PacksFieldByFieldLittleEndian) {
    ItemRecord r;
    // Four different bytes make the order visible: the low byte 0x04 has to come first, at b[0],
    // and the high byte 0x01 last, at b[3].
    r.item_number = 0x01020304;
    r.item_path = "PICS\\CITY.PCX";
    r.button_text = "City";
    r.actuation_char = 'C';
    r.report_start_line = -2;
    r.reference_count = 7;
    r.flags = 0xC1;  // every bit is written as held
    const auto b = r.pack();
    EXPECT_EQ(b[0], 0x04);
    EXPECT_EQ(b[3], 0x01);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4])), "PICS\\CITY.PCX");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[65])), "City");
    // icon_path and item_name were left unset, and an empty text begins with a 0 byte. They start
    // at 65 + 41 = 106 and 106 + 61 = 167.
    EXPECT_EQ(b[106], 0);
    EXPECT_EQ(b[167], 0);
    EXPECT_EQ(b[208], 'C');
    EXPECT_EQ(b[209], 0);
    // -2 in 32 bits is 0xFFFFFFFE, so its four bytes from 210 to 213 begin with 0xFE and end with
    // 0xFF.
    EXPECT_EQ(b[210], 0xFE);
    EXPECT_EQ(b[213], 0xFF);
    EXPECT_EQ(b[222], 7);
    EXPECT_EQ(b[226], 0xC1);
    EXPECT_EQ(b[227], 0);
    const ItemRecord back = ItemRecord::unpack(b);
    EXPECT_EQ(back.item_path, r.item_path);
    EXPECT_EQ(back.report_start_line, -2);
    EXPECT_FALSE(back.live());
}

// Each field of the layout table holds its own value, and the padding
// bytes hold 0.
TEST(ItemRecord, EveryFieldLandsWhereTheLayoutTableSays) {
    ItemRecord r;
    // Each number repeats one byte, so any byte of its field can be compared with a single fill
    // value, whatever the byte order.
    r.item_number = 0x11111111;
    // 60 and 40 characters are the longest texts that fit the fields of 61 and 41 bytes together
    // with their NUL.
    r.item_path = std::string(60, 'P');
    r.button_text = std::string(40, 'B');
    r.icon_path = std::string(60, 'I');
    r.item_name = std::string(40, 'N');
    r.actuation_char = 'A';
    r.report_start_line = 0x22222222;
    r.reserved_1 = 0x33333333;
    r.reserved_2 = 0x44444444;
    r.reference_count = 0x55555555;
    r.flags = 0x66;
    const auto b = r.pack();
    struct Expected {
        RecordField field;
        std::uint8_t fill;  // every byte of the field but a text's terminator
        bool text;
    };
    namespace f = item_field;
    const Expected expected[] = {
        {f::item_number, 0x11, false},
        {f::item_path, 'P', true},
        {f::button_text, 'B', true},
        {f::icon_path, 'I', true},
        {f::item_name, 'N', true},
        {f::actuation_char, 'A', false},
        {f::pad_1, 0, false},
        {f::report_start_line, 0x22, false},
        {f::reserved_1, 0x33, false},
        {f::reserved_2, 0x44, false},
        {f::reference_count, 0x55, false},
        {f::flags, 0x66, false},
        {f::pad_2, 0, false},
    };
    // This has to stop the test on a mismatch, because the loop uses one index for both tables and
    // would run past the shorter one.
    ASSERT_EQ(std::size(expected), item_record_fields.size());
    for (std::size_t i = 0; i < item_record_fields.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(e.field.name, item_record_fields[i].name);
        // A text's last byte is its NUL and not its fill, so it is left out here and checked on
        // its own below.
        const std::size_t end = e.field.end() - (e.text ? 1 : 0);
        for (std::size_t at = e.field.offset; at < end; ++at)
            EXPECT_EQ(b[at], e.fill) << e.field.name << " byte " << at;
        if (e.text) {
            EXPECT_EQ(b[e.field.end() - 1], 0) << e.field.name;
        }
    }
    // Comparing the bytes after a second packing covers all the fields at once, without naming
    // them.
    EXPECT_EQ(ItemRecord::unpack(b).pack(), b);
}

TEST(ItemRecord, TextWithoutTerminatorStopsAtItsField) {
    std::array<std::uint8_t, ItemRecord::size> b{};
    // Bytes 4 to 64 are the whole 61-byte field. Unpacking has to stop there by itself, and it
    // gives 60 characters, since the last byte is the terminator's place even when it holds a
    // letter.
    std::fill(b.begin() + 4, b.begin() + 65, 'A');  // item_path with no NUL
    b[65] = 'B';
    const ItemRecord r = ItemRecord::unpack(b);
    EXPECT_EQ(r.item_path, std::string(60, 'A'));
    EXPECT_EQ(r.button_text, "B");
}

TEST(HierarchyRecord, LayoutAndLiveKey) {
    HierarchyRecord r;
    r.key = "1a";
    // -1 is 0xFF in all four bytes, so bytes 102 and 105 show both ends of the field, and the 'P'
    // at 106 shows that the name follows directly.
    r.item_ref = -1;
    r.name = "Prog";
    // In 16 bits -3 is 0xFFFD, stored as 0xFD, 0xFF. The other corner, 479, is 0x01DF and is
    // stored as 0xDF, 0x01.
    r.hotspot_left = -3;
    r.hotspot_bottom = 479;
    r.command = "RUN.EXE";
    const auto b = r.pack();
    EXPECT_EQ(b[0], '1');
    EXPECT_EQ(b[102], 0xFF);
    EXPECT_EQ(b[105], 0xFF);
    EXPECT_EQ(b[106], 'P');
    EXPECT_EQ(b[210], 0xFD);
    EXPECT_EQ(b[211], 0xFF);
    EXPECT_EQ(b[216], 479 & 0xFF);
    EXPECT_EQ(b[217], 479 >> 8);
    EXPECT_EQ(b[218], 'R');
    EXPECT_EQ(b[279], 0);
    EXPECT_TRUE(HierarchyRecord::unpack(b).live());
    // Only the key differs from the record that was live above: a leading 0 is enough to make it
    // not live.
    r.key = "01a";
    EXPECT_FALSE(HierarchyRecord::unpack(r.pack()).live());
}

// The offsets and widths of the file format, field by field.
struct FieldCase {
    const char* field;
    RecordField layout;
    std::size_t offset;
    std::size_t width;
};
// Written as plain numbers, so that a change to the layout's constants cannot move the
// expectations with it. Each offset is the one before plus its width, as in 106 + 41 = 147 for
// icon_path.
constexpr FieldCase hierarchy_fields[] = {
    {"key", hierarchy_layout::key, 0, 102},
    {"item_ref", hierarchy_layout::item_ref, 102, 4},
    {"name", hierarchy_layout::name, 106, 41},
    {"icon_path", hierarchy_layout::icon_path, 147, 61},
    {"actuation_char", hierarchy_layout::actuation_char, 208, 1},
    {"pad", hierarchy_layout::pad, 209, 1},
    {"hotspot_left", hierarchy_layout::hotspot_left, 210, 2},
    {"hotspot_top", hierarchy_layout::hotspot_top, 212, 2},
    {"hotspot_right", hierarchy_layout::hotspot_right, 214, 2},
    {"hotspot_bottom", hierarchy_layout::hotspot_bottom, 216, 2},
    {"command", hierarchy_layout::command, 218, 61},
    {"spare", hierarchy_layout::spare, 279, 61},
};

TEST(HierarchyRecord, LayoutTableIsTheFileFormat) {
    ASSERT_EQ(std::size(hierarchy_fields), hierarchy_layout::fields.size());
    for (std::size_t i = 0; i < std::size(hierarchy_fields); ++i) {
        const FieldCase& c = hierarchy_fields[i];
        SCOPED_TRACE(c.field);
        EXPECT_EQ(c.layout.offset, c.offset);
        EXPECT_EQ(c.layout.width, c.width);
        // The named constant was checked above. This checks that the list of fields holds them in
        // the same order.
        EXPECT_EQ(hierarchy_layout::fields[i].offset, c.offset);
    }
    // The last field starts at 279 and is 61 wide, and 279 + 61 = 340.
    EXPECT_EQ(HierarchyRecord::size, 340u);
}

// Every field set to a value of its own, and the bytes expected in its field
// (the rest of the field is 0).
HierarchyRecord every_field_set() {
    HierarchyRecord r;
    // The capital B is there to be changed: packing writes the key in lower case.
    r.key = "3B1";
    r.item_ref = 0x01020304;
    r.name = "Lobby";
    r.icon_path = "ICONS\\L.PCX";
    r.actuation_char = 'L';
    // A value other than 0 shows that this byte is carried through as held, unlike spare, which is
    // dropped on packing.
    r.pad = 0xA5;
    r.hotspot_left = -3;
    r.hotspot_top = 0x0102;
    // 639 is 0x027F, so its bytes 0x7F and 0x02 differ and show their order. The next value,
    // -32768, is the lowest a 16-bit field can hold and is stored as 0x00, 0x80.
    r.hotspot_right = 639;
    r.hotspot_bottom = -32768;
    r.command = "GO.EXE /X";
    r.spare = "never written";
    return r;
}

// Holds only the leading bytes of a field. The test expects 0 in what is left of the field's
// width.
struct PackedCase {
    RecordField field;
    std::vector<std::uint8_t> bytes;
};

TEST(HierarchyRecord, PacksEveryFieldAtItsOffset) {
    // strlen leaves out the NUL, which the check for trailing zeros then covers.
    auto text = [](const char* s) { return std::vector<std::uint8_t>(s, s + std::strlen(s)); };
    const PackedCase cases[] = {
        {hierarchy_layout::key, text("3b1")},  // written in lower case
        {hierarchy_layout::item_ref, {0x04, 0x03, 0x02, 0x01}},
        {hierarchy_layout::name, text("Lobby")},
        {hierarchy_layout::icon_path, text("ICONS\\L.PCX")},
        {hierarchy_layout::actuation_char, {'L'}},
        {hierarchy_layout::pad, {0xA5}},
        {hierarchy_layout::hotspot_left, {0xFD, 0xFF}},
        {hierarchy_layout::hotspot_top, {0x02, 0x01}},
        {hierarchy_layout::hotspot_right, {0x7F, 0x02}},
        {hierarchy_layout::hotspot_bottom, {0x00, 0x80}},
        {hierarchy_layout::command, text("GO.EXE /X")},
        {hierarchy_layout::spare, {}},  // always written empty
    };
    std::array<std::uint8_t, HierarchyRecord::size> bytes;
    // A filler other than 0 shows up any byte that packing leaves unwritten. With a zeroed array,
    // a skipped terminator or an unwritten spare field would pass unnoticed.
    bytes.fill(0xEE);
    every_field_set().pack_into(bytes);  // over every byte
    EXPECT_EQ(bytes, every_field_set().pack());
    for (const PackedCase& c : cases) {
        SCOPED_TRACE(c.field.offset);
        // Runs over the full width and not just the expected bytes, so leftovers after a short
        // text are caught too.
        for (std::size_t i = 0; i < c.field.width; ++i)
            EXPECT_EQ(bytes[c.field.offset + i], i < c.bytes.size() ? c.bytes[i] : 0) << i;
    }
}

TEST(HierarchyRecord, RoundTripReadsKeysInLowerCase) {
    const HierarchyRecord r = every_field_set();
    const HierarchyRecord back = HierarchyRecord::unpack(r.pack());
    EXPECT_EQ(back.key, "3b1");
    EXPECT_EQ(back.item_ref, r.item_ref);
    EXPECT_EQ(back.name, r.name);
    EXPECT_EQ(back.icon_path, r.icon_path);
    EXPECT_EQ(back.actuation_char, r.actuation_char);
    EXPECT_EQ(back.pad, r.pad);
    EXPECT_EQ(back.hotspot_left, r.hotspot_left);
    EXPECT_EQ(back.hotspot_top, r.hotspot_top);
    EXPECT_EQ(back.hotspot_right, r.hotspot_right);
    EXPECT_EQ(back.hotspot_bottom, r.hotspot_bottom);
    EXPECT_EQ(back.command, r.command);
    EXPECT_EQ(back.spare, "");

    // A key another tool wrote in capitals comes back as its lower-case digits.
    auto bytes = r.pack();
    const char upper[] = "3Z";
    // Three bytes are copied, the NUL among them, so the '1' of the packed "3b1" does not stay
    // behind as a third digit.
    std::copy(upper, upper + 3, bytes.begin());
    EXPECT_EQ(HierarchyRecord::unpack(bytes).key, "3z");
}

TEST(HierarchyRecord, OverlongTextsStayInsideTheirFields) {
    HierarchyRecord r;
    // All three texts are longer than their fields allow: 150 against 101 characters, 80 against
    // 40 and 70 against 60. They are cut to fit, not refused, and must not spill into the next
    // field.
    r.key = std::string(150, '7');
    r.name = std::string(80, 'N');
    r.command = std::string(70, 'C');
    std::array<std::uint8_t, HierarchyRecord::size> bytes{};
    r.pack_into(bytes);
    EXPECT_EQ(bytes[100], '7');
    EXPECT_EQ(bytes[101], 0);  // the key field's terminator
    EXPECT_EQ(bytes[102], 0);  // item_ref untouched by the key
    EXPECT_EQ(bytes[146], 0);  // the name's terminator
    EXPECT_EQ(bytes[278], 0);  // the command's terminator
    const HierarchyRecord back = HierarchyRecord::unpack(bytes);
    EXPECT_EQ(back.key, std::string(101, '7'));
    EXPECT_EQ(back.name, std::string(40, 'N'));
    EXPECT_EQ(back.command, std::string(60, 'C'));

    // A key field full of digits with no terminator reads as 101 digits.
    std::fill(bytes.begin(), bytes.begin() + 102, '5');
    // The fill covers all 102 bytes of the key, and again the last one is not read as a digit.
    EXPECT_EQ(HierarchyRecord::unpack(bytes).key, std::string(101, '5'));
}

// Above 0 the reference names an item, 0 is a menu, -1 an external program, and anything lower has
// no kind. 70000 does not fit in 16 bits, so it also shows that the reference is judged at its
// full width.
TEST(HierarchyRecord, KindFollowsItemRef) {
    const std::pair<std::int32_t, NodeKind> cases[] = {
        {1, NodeKind::viewable_item}, {70000, NodeKind::viewable_item},
        {0, NodeKind::menu},          {-1, NodeKind::external_program},
        {-2, NodeKind::none},         {-9, NodeKind::none},
    };
    for (const auto& [ref, kind] : cases) {
        HierarchyRecord r;
        r.item_ref = ref;
        EXPECT_EQ(r.kind(), kind) << ref;
    }
}

}  // namespace
}  // namespace vod

namespace vod {
namespace {

// The layout check refuses a gap, an overlap, a width that is not its
// type's and a record that the fields do not fill.
struct Probe {
    // With a in bytes 0 to 3 and b in bytes 4 and 5, the two numbers fill a record of 6 bytes.
    std::int32_t a = 0;
    std::int16_t b = 0;
    std::string c;
};
constexpr auto probe_a = int32_field("a", 0, &Probe::a);
static_assert(fields_tile(std::tuple{probe_a, int16_field("b", 4, &Probe::b)}, 6));
// Byte 4 belongs to no field. The record size of 7 matches where b ends, so the gap alone is the
// reason to refuse. The overlap below is built the same way, with b on a's last byte and a size of
// 5.
static_assert(!fields_tile(std::tuple{probe_a, int16_field("b", 5, &Probe::b)}, 7));  // a gap
static_assert(!fields_tile(std::tuple{probe_a, int16_field("b", 3, &Probe::b)}, 5));  // overlap
static_assert(!fields_tile(std::tuple{probe_a, int16_field("b", 4, &Probe::b)}, 8));  // short
// The offset and the record size agree here, so what is refused is the width of 0, which has no
// room even for a NUL.
static_assert(!fields_tile(std::tuple{probe_a, text_field("c", 4, 0, &Probe::c)}, 4));
static_assert(!fields_tile(std::tuple{probe_a,
                                      byte_field<Probe>("x", 4, FieldType::int32, nullptr)},
                           5));  // one byte cannot hold a 32-bit number

}  // namespace
}  // namespace vod
