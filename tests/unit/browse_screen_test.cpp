// The browse screen on files the main menu would not send it to: nothing
// live at all, or a starting number that is not a live item.

#include "items/browse_screen.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "driver/font.hpp"

namespace vod {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Every wait gets Escape; `at_wait` looks at the designer first.
class EscapeBackend : public Backend {
public:
    int waits = 0;
    std::function<void()> at_wait;
    void set_mode(int, int) override {}
    void present(const ScreenView&) override {}
    InputEvent wait_input(int) override {
        if (++waits > 5) throw RunEnded{3};
        if (at_wait) at_wait();
        InputEvent e;
        e.type = InputEvent::Type::key;
        e.key = KeyPair{0x1B, 0x01};
        return e;
    }
    void show_pointer(bool) override {}
    PixelPoint pointer_position() const override { return {}; }
};

Bytes record(std::int32_t number, bool deleted) {
    ItemRecord r;
    r.item_number = number;
    r.item_path = "X.PCX";
    r.button_text = "Item " + std::to_string(number);
    r.flags = deleted ? ItemRecord::deleted_flag : 0;
    const auto packed = r.pack();
    return Bytes(packed.begin(), packed.end());
}

struct BrowseTest : ::testing::Test {
    EscapeBackend backend;
    Driver driver{backend, Font{}, ScreenRows::rows25};
    Designer designer{driver};
    fs::path dir;

    void SetUp() override {
        ASSERT_TRUE(designer.screen.allocate_area_list());
        designer.screen.query_geometry();
        designer.screen.hand_hot_key_table();
        designer.screen.register_pointing_areas();
        dir = fs::temp_directory_path() /
              ("vod_browse_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        designer.item_file_name = (dir / "APP.kvv").string();
    }
    void TearDown() override {
        designer.item_stream.close();
        fs::remove_all(dir);
    }
    void write(const std::vector<Bytes>& records, std::size_t tail = 0) {
        Bytes bytes;
        for (const Bytes& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
        bytes.insert(bytes.end(), tail, 0x41);
        std::ofstream(designer.item_file_name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        original = bytes;
        ASSERT_TRUE(designer.item_stream.open(designer.item_file_name, "a+b"));
    }
    Bytes stored() {
        designer.item_stream.close();
        std::ifstream in(designer.item_file_name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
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

}  // namespace
}  // namespace vod
