// A save whose write fails must not pass the edit off as stored: the changes
// stay pending, so leaving still asks whether to abandon them.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "designer_rig.hpp"
#include "fake_backend.hpp"
#include "items/change_editor.hpp"

namespace vod {
namespace {

namespace fs = std::filesystem;

TEST(ChangeEditorSave, FailedWriteKeepsTheChangesPending) {
    testing_support::FakeBackend backend;
    Driver driver{backend, Font{}, ScreenRows::rows25};
    Designer designer{driver};
    ASSERT_TRUE(testing_support::ready_screen_layer(designer.screen));

    const fs::path file = fs::temp_directory_path() / "vod_change_save.kvv";
    ItemRecord stored;
    stored.item_number = 1;
    stored.item_path = "CITY.PCX";
    stored.button_text = "City";
    const auto bytes = stored.pack();
    testing_support::write_bytes(file.string(), bytes);
    // A stream that cannot be written: every rewrite fails.
    ASSERT_TRUE(designer.item_stream.open(file.string(), "rb"));
    designer.current_item_record = stored;

    // The bar with changes pending, 25 rows: "  Undo  " " Erase  " "  View  "
    // "  Save  " " Escape "; "  Save  " and the confirmation's "Continue"
    // both stand at column 60 of row 23.
    const int x = 60 * 8 + 4, y = 23 * 8 + 4;
    backend.type("X")
        .key(0x09, 0x0F)  // Tab: to the bar, changes pending
        .click(x, y)      // "  Save  ": the write fails, its dialog shows
        .key(0x1B, 0x01)  // closes the dialog
        .key(0x1B, 0x01)  // leave: asks, as the changes are still pending
        .press(x, y);     // "Continue": abandon them (its release is never read)
    change_item(designer, nullptr, 1, 1);

    EXPECT_TRUE(backend.used_up()) << "leaving did not ask about the unsaved changes";
    EXPECT_EQ(designer.current_item_record.button_text, "City");
    std::ifstream in(file, std::ios::binary);
    std::string on_disk((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(on_disk, std::string(bytes.begin(), bytes.end()));
    (void)designer.item_stream.close();  // only read from
    fs::remove(file);
}

}  // namespace
}  // namespace vod
