// The pick list's contents: live items only, in file order, by display
// name, numbered by their place; never past the 16-bit sizes of its two
// blocks; a growth that fails ends the building after the out-of-memory
// dialog with the items before it.

#include "items/pick_list.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "designer_rig.hpp"

namespace vod {
namespace {

ItemRecord live(std::string button_text, std::string item_name = {}) {
    ItemRecord r;
    r.item_path = "X.PCX";
    r.button_text = std::move(button_text);
    r.item_name = std::move(item_name);
    return r;
}

ItemRecord deleted(std::string button_text) {
    ItemRecord r = live(std::move(button_text));
    r.flags = ItemRecord::deleted_flag;
    return r;
}

// Every wait is a dialog: it is counted, then gets Escape.
struct PickListTest : testing_support::ItemFileFixture {
    PickListTest() : ItemFileFixture(5, "vod_pick_list") {}

    // Records without a number get their place; `tail` bytes of a cut-off
    // record follow them.
    void open(std::vector<ItemRecord> records, std::size_t tail = 0) {
        std::ofstream out(designer.item_file_name, std::ios::binary);
        std::int32_t place = 0;
        for (ItemRecord& r : records) {
            ++place;
            if (r.item_number == 0) r.item_number = place;
            const auto bytes = r.pack();
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        const auto cut = live("cut off").pack();
        out.write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(tail));
        out.close();
        ASSERT_TRUE(designer.item_stream.open(designer.item_file_name, "r+b"));
    }

    static std::vector<std::string> names(const PickEntries& e) {
        std::vector<std::string> out;
        const char* at = e.names ? reinterpret_cast<const char*>(e.names->data()) : nullptr;
        std::size_t offset = 0;
        for (int i = 0; i < e.count; ++i) {
            const std::string name(at + offset);
            out.push_back(name);
            offset += name.size() + 1;
        }
        EXPECT_EQ(offset, e.names_used);
        return out;
    }
    static std::vector<std::int32_t> numbers(const PickEntries& e) {
        std::vector<std::int32_t> out;
        for (int i = 1; i <= e.count; ++i) out.push_back(e.number_at(i));
        return out;
    }
    // Neither block was written past.
    static void expect_within_blocks(const PickEntries& e) {
        ASSERT_TRUE(e.names && e.numbers);
        EXPECT_LE(e.names_used, e.names->size());
        EXPECT_GE(e.numbers->size(), static_cast<std::size_t>(e.count) * 4);
    }
};

TEST_F(PickListTest, LiveItemsInFileOrderByDisplayName) {
    // Place 4 is stored with another number; the list goes by place, as
    // read_item does. The cut-off record at the end is not an item.
    std::vector<ItemRecord> records{live("Alpha"), deleted("Beta"), live("", "Gamma name"),
                                    live("Delta", "not shown")};
    records[3].item_number = 9;
    open(records, 100);
    const PickEntries e = build_pick_entries(designer, nullptr);
    EXPECT_EQ(names(e), (std::vector<std::string>{"Alpha", "Gamma name", "Delta"}));
    EXPECT_EQ(numbers(e), (std::vector<std::int32_t>{1, 3, 4}));
    EXPECT_EQ(e.number_at(0), 0);
    EXPECT_EQ(e.number_at(4), 0);
    // Each growth takes the longer of the two names plus one.
    EXPECT_EQ(e.names->size(), 6u + 11u + 10u);
    EXPECT_EQ(backend.waits, 0);
}

TEST_F(PickListTest, NothingLiveGivesAnEmptyList) {
    open({deleted("Beta"), deleted("Gamma")}, 50);
    const PickEntries e = build_pick_entries(designer, nullptr);
    EXPECT_EQ(e.count, 0);
    EXPECT_EQ(e.number_at(1), 0);
    EXPECT_EQ(backend.waits, 0);
}

TEST_F(PickListTest, FailedGrowthEndsTheListAfterTheDialog) {
    open({live("Alpha"), live("Beta"), live("Gamma")});
    // The number array's third growth, to 12 bytes.
    fail_allocation_of_size(12, 1);
    const PickEntries e = build_pick_entries(designer, nullptr);
    EXPECT_EQ(names(e), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(numbers(e), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(backend.waits, 1);
    expect_within_blocks(e);
}

TEST_F(PickListTest, EveryItemIsListedPastSixteenBitSizes) {
    // 40-character names take 41 bytes each: 1700 of them pass 64 KB of
    // text, and 20 001 items pass 64 KB of numbers.
    std::vector<ItemRecord> records;
    for (int i = 0; i < 1700; ++i) {
        std::string name = "Item " + std::to_string(i + 1);
        name.resize(40, '.');
        records.push_back(live(name));
    }
    records.resize(20001, live("x"));
    open(records);
    const PickEntries e = build_pick_entries(designer, nullptr);
    EXPECT_EQ(e.count, 20001);
    EXPECT_EQ(e.number_at(1700), 1700);
    EXPECT_EQ(e.number_at(20001), 20001);
    EXPECT_EQ(names(e)[1699].substr(0, 10), "Item 1700.");
    EXPECT_EQ(backend.waits, 0);
    expect_within_blocks(e);
}

}  // namespace
}  // namespace vod
