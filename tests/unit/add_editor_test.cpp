// The add editor on a file whose records cannot be counted.

#include "items/add_editor.hpp"

#include <gtest/gtest.h>

#include "designer_rig.hpp"

namespace vod {
namespace {

struct AddEditorTest : testing_support::ItemFileFixture {
    AddEditorTest() : ItemFileFixture(5, "vod_add_editor") {}
};

// Without the count the new item's number would not name its place: item 1
// would be appended after the records there are. The fault's dialog is
// shown and the editor does not start.
TEST_F(AddEditorTest, DoesNotStartWithoutTheRecordCount) {
    ItemRecord r;
    r.item_number = 1;
    r.item_path = "X.PCX";
    const auto packed = r.pack();
    const testing_support::Bytes bytes(packed.begin(), packed.end());
    testing_support::write_bytes(designer.item_file_name, bytes);
    designer.items_present = true;
    // The count takes the file's length, which seeks to its end.
    designer.screen.faults().files.arm({StreamKind::item, FileOp::seek}, 1, FileFault::fail);
    add_items(designer, false);
    EXPECT_EQ(backend.waits, 1);         // the access dialog only
    (void)designer.item_stream.close();  // the bytes on disk are checked
    EXPECT_EQ(testing_support::read_bytes(designer.item_file_name), bytes);
}

}  // namespace
}  // namespace vod
