#include <gtest/gtest.h>

#include "context/hierarchy_record.hpp"
#include "context/item_record.hpp"

namespace vod {
namespace {

TEST(ItemRecord, PacksFieldByFieldLittleEndian) {
    ItemRecord r;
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
    EXPECT_EQ(b[106], 0);
    EXPECT_EQ(b[167], 0);
    EXPECT_EQ(b[208], 'C');
    EXPECT_EQ(b[209], 0);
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
    r.item_number = 0x11111111;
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
    ASSERT_EQ(std::size(expected), item_record_fields.size());
    for (std::size_t i = 0; i < item_record_fields.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(e.field.name, item_record_fields[i].name);
        const std::size_t end = e.field.end() - (e.text ? 1 : 0);
        for (std::size_t at = e.field.offset; at < end; ++at)
            EXPECT_EQ(b[at], e.fill) << e.field.name << " byte " << at;
        if (e.text) {
            EXPECT_EQ(b[e.field.end() - 1], 0) << e.field.name;
        }
    }
    EXPECT_EQ(ItemRecord::unpack(b).pack(), b);
}

TEST(ItemRecord, TextWithoutTerminatorStopsAtItsField) {
    std::array<std::uint8_t, ItemRecord::size> b{};
    std::fill(b.begin() + 4, b.begin() + 65, 'A');  // item_path with no NUL
    b[65] = 'B';
    const ItemRecord r = ItemRecord::unpack(b);
    EXPECT_EQ(r.item_path, std::string(60, 'A'));
    EXPECT_EQ(r.button_text, "B");
}

TEST(HierarchyRecord, LayoutAndLiveKey) {
    HierarchyRecord r;
    r.key = "1a";
    r.item_ref = -1;
    r.name = "Prog";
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
    r.key = "01a";
    EXPECT_FALSE(HierarchyRecord::unpack(r.pack()).live());
}

}  // namespace
}  // namespace vod
