// The browse screen on files the main menu would not send it to: nothing
// live at all, or a starting number that is not a live item.

#include "items/browse_screen.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "designer_rig.hpp"

namespace vod {
namespace {

using testing_support::Bytes;

Bytes record(std::int32_t number, bool deleted) {
    ItemRecord r;
    r.item_number = number;
    r.item_path = "X.PCX";
    r.button_text = "Item " + std::to_string(number);
    r.flags = deleted ? ItemRecord::deleted_flag : 0;
    const auto packed = r.pack();
    return Bytes(packed.begin(), packed.end());
}

// Every wait gets Escape; `at_wait` looks at the designer first.
struct BrowseTest : testing_support::ItemFileFixture {
    BrowseTest() : ItemFileFixture(5, "vod_browse") {}

    void write(const std::vector<Bytes>& records, std::size_t tail = 0) {
        Bytes bytes;
        for (const Bytes& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
        bytes.insert(bytes.end(), tail, 0x41);
        testing_support::write_bytes(designer.item_file_name, bytes);
        original = bytes;
        ASSERT_TRUE(designer.item_stream.open(designer.item_file_name, "a+b"));
    }
    Bytes stored() {
        (void)designer.item_stream.close();  // the bytes on disk are checked
        return testing_support::read_bytes(designer.item_file_name);
    }
    Bytes original;
};

TEST_F(BrowseTest, NothingLiveReturnsAtOnce) {
    write({record(1, true), record(2, true)}, 100);
    designer.items_present = true;
    browse_items(designer, 0);
    EXPECT_EQ(backend.waits, 0);
    EXPECT_FALSE(designer.items_present);
    EXPECT_EQ(stored(), original);
}

TEST_F(BrowseTest, StartingNumberThatIsNoLiveItemShowsTheFirst) {
    struct Case {
        std::int32_t starting;
        std::int32_t shown;
    };
    // Live items 2 and 4: 0 asks for the first; 3 is deleted, 9 and -1 are
    // no items at all.
    const Case cases[] = {{0, 2}, {4, 4}, {3, 2}, {9, 2}, {-1, 2}};
    for (const Case& c : cases) {
        write({record(1, true), record(2, false), record(3, true), record(4, false)});
        std::int32_t shown = 0;
        backend.waits = 0;
        backend.at_wait = [&] {
            if (shown == 0) shown = designer.current_item_record.item_number;
        };
        designer.items_present = true;
        browse_items(designer, c.starting);
        EXPECT_EQ(shown, c.shown) << "starting at " << c.starting;
        EXPECT_EQ(backend.waits, 1) << "starting at " << c.starting;
        EXPECT_TRUE(designer.items_present);
        EXPECT_EQ(stored(), original);
    }
}

// A file that cannot be read now is not a file without items: the menu
// goes on offering them.
TEST_F(BrowseTest, AReadFaultIsNoEmptyFile) {
    write({record(1, false), record(2, false)});
    designer.items_present = true;
    designer.screen.faults().files.arm({StreamKind::item, FileOp::read}, 1, FileFault::fail);
    browse_items(designer, 0);
    EXPECT_EQ(backend.waits, 1);  // the read dialog, and the screen is left
    EXPECT_TRUE(designer.items_present);
    EXPECT_EQ(stored(), original);
}

}  // namespace
}  // namespace vod
