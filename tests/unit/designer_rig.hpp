#pragma once
// Set-up shared by the tests that run screens of the designer: the screen
// layer made ready as start-up makes it ready, a backend that answers every
// wait with Escape, files written and read back as bytes, and a fixture
// whose designer works on an item file in a scratch folder of its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "context/designer.hpp"
#include "driver/font.hpp"
#include "os/memory.hpp"
#include "scratch_folder.hpp"
#include "screen/screen_layer.hpp"

namespace vod::testing_support {

using Bytes = std::vector<std::uint8_t>;

// The screen layer's start-up steps: its area list, the geometry, the hot
// key table and the pointing areas. False, with nothing else done, when the
// area list cannot be allocated.
[[nodiscard]] inline bool ready_screen_layer(ScreenLayer& screen) {
    if (!screen.allocate_area_list()) return false;
    screen.query_geometry();
    screen.hand_hot_key_table();
    screen.register_pointing_areas();
    return true;
}

// Every wait is counted, `at_wait` looks at the designer, then the wait
// gets Escape. A run of waits longer than `wait_limit` is cut short.
class EscapeBackend : public Backend {
public:
    explicit EscapeBackend(int wait_limit) : wait_limit_(wait_limit) {}

    int waits = 0;
    std::function<void()> at_wait;

    void set_mode(int, int) override {}
    void present(const ScreenView&) override {}
    InputEvent wait_input(int) override {
        if (++waits > wait_limit_) throw RunEnded{3};
        if (at_wait) at_wait();
        InputEvent e;
        e.type = InputEvent::Type::key;
        e.key = KeyPair{0x1B, 0x01};
        return e;
    }
    void show_pointer(bool) override {}
    PixelPoint pointer_position() const override { return {}; }

private:
    int wait_limit_;
};

inline void write_bytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A designer with no font on 25 rows, its screen layer ready, whose item
// file is APP.kvv in a scratch folder (not made current). Every wait gets
// Escape, at most `wait_limit` of them.
class ItemFileFixture : public ::testing::Test {
protected:
    explicit ItemFileFixture(int wait_limit, std::string_view folder_prefix)
        : backend(wait_limit), folder(folder_prefix, false) {}

    void SetUp() override {
        ASSERT_TRUE(ready_screen_layer(designer.screen));
        designer.item_file_name = (folder.path() / "APP.kvv").string();
    }
    void TearDown() override {
        clear_allocation_failures();
        (void)designer.item_stream.close();  // whatever a test left open
    }

    EscapeBackend backend;
    Driver driver{backend, Font{}, ScreenRows::rows25};
    Designer designer{driver};
    ScratchFolder folder;
};

}  // namespace vod::testing_support
