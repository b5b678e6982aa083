// Hotspot marking driven through the script backend, as a user at the
// designer would do it: presses on the shown picture or report, the buttons
// of the marking row, the abandon-changes question. The hierarchy editor's
// part is played by the test: it fills the selected slot and the calling
// item record, calls mark_hotspot and looks at the slot and the result flag.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/font.hpp"
#include "driver/script/script_backend.hpp"
#include "formats/pcx_writer.hpp"
#include "viewer/view_item.hpp"

namespace vod {
namespace {

namespace fs = std::filesystem;

// Both corners belong to the rectangle: 3,2 to 13,7 is 11 x 6, that is 13 - 3 + 1 by 7 - 2 + 1.
struct Rect {
    std::int16_t left, top, right, bottom;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// `name` also becomes part of the test's name and of its folder's, so it must be unique and made
// of letters, digits and underscores. `save_button` has to agree with the button the script
// presses, Save or Continue.
struct Case {
    const char* name;
    std::int32_t item;  // 1 the picture, 2 the report
    Rect before;
    bool save_button;
    const char* script;
    Rect after;
    std::int16_t flag;  // 7: left alone
};

constexpr Rect none{0, 0, 0, 0};
constexpr Rect existing{100, 60, 300, 200};

// `old_dir` is taken at construction, before SetUp changes the current directory. A folder for
// each case keeps cases that run side by side apart.
class HotspotScript : public ::testing::TestWithParam<Case> {
protected:
    fs::path old_dir = fs::current_path();
    fs::path dir = fs::temp_directory_path() / ("vod_hotspot_" + std::string(GetParam().name));

    void SetUp() override {
        // Clears what an interrupted earlier run may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        PcxImage picture{640, 480, std::vector<std::uint8_t>(640 * 480, 0), ega_default_palette()};
        // Draws blocks of 40 by 30 pixels whose index rises to the right and downwards, wrapped
        // into 0 to 15: pixel 639,479 gives (15 + 15) % 16 = 14.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                picture.pixels[y * 640 + x] = static_cast<std::uint8_t>((x / 40 + y / 30) % 16);
        // The name is in small letters here and in capitals in the item record, so showing the
        // picture also depends on finding the file regardless of case.
        ASSERT_TRUE(write_pcx_file("city.pcx", picture));
        std::ofstream("REPORT.TXT") << "First line of the report\nSecond line\n";
        std::ofstream items("T.kvv", std::ios::binary);
        // The order matters: the picture becomes the first record and the report the second,
        // matching the numbers in `Case::item`.
        for (const auto& [number, path] : {std::pair{1, "CITY.PCX"}, std::pair{2, "REPORT.TXT"}}) {
            ItemRecord r;
            r.item_number = number;
            r.item_path = path;
            r.button_text = path;
            const auto bytes = r.pack();
            items.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
    }
    void TearDown() override {
        // Leave the folder before deleting it, or the process would be left without a valid
        // current directory for the tests that follow.
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }
};

TEST_P(HotspotScript, LeavesTheSlotAndTheFlagAsTheUserMeantThem) {
    const Case& c = GetParam();
    std::string error;
    auto script = parse_script(c.script, c.name, error);
    ASSERT_TRUE(script) << error;
    std::ostringstream diagnostics;
    // Backend, driver and designer are each built on the one before, so their order of declaration
    // also makes them go away in the reverse order.
    ScriptBackend backend(std::move(*script), diagnostics);
    auto font = Font::load("", error);
    ASSERT_TRUE(font) << error;
    Driver driver(backend, std::move(*font), ScreenRows::rows60);
    Designer d(driver);
    ASSERT_TRUE(d.screen.allocate_area_list());
    d.screen.query_geometry();
    d.screen.hand_hot_key_table();
    d.screen.register_pointing_areas();
    driver.set_colours(designer_colours);
    d.item_file_name = "T.kvv";
    ASSERT_TRUE(d.item_stream.open("T.kvv", "r+b"));
    d.calling_item_record.item_ref = c.item;
    d.selected_slot = 4;
    // A reference into the table, at the selected slot's index, so the checks below see what
    // mark_hotspot stored.
    HierarchyRecord& slot = d.called_item_table[4];
    slot.hotspot_left = c.before.left;
    slot.hotspot_top = c.before.top;
    slot.hotspot_right = c.before.right;
    slot.hotspot_bottom = c.before.bottom;

    // 7 is neither of the results 0 and 1 that the cases expect, so finding it afterwards proves
    // that the flag was not written.
    std::int16_t flag = 7;
    try {
        mark_hotspot(d, ViewOptions{ViewMode::hotspot_marking,
                                    c.save_button ? MarkingEndButton::save_button
                                                  : MarkingEndButton::continue_button,
                                    &flag});
    } catch (const RunEnded& ended) {
        // FAIL returns from the test, so the slot is not checked after a run that broke off
        // half-way.
        FAIL() << "the script ended the run with status " << ended.status << ":\n"
               << diagnostics.str();
    }
    // The coordinates are streamed by hand because Rect has no printer of its own.
    EXPECT_EQ((Rect{slot.hotspot_left, slot.hotspot_top, slot.hotspot_right, slot.hotspot_bottom}),
              c.after)
        << slot.hotspot_left << "," << slot.hotspot_top << "," << slot.hotspot_right << ","
        << slot.hotspot_bottom;
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(backend.title(), "vod") << "the title is the old one again";
}

// Corners may be given in any order: clicks at 300,200 and then 40,24 are stored as 40,24,300,200.
// The flag ends as 1 after Save or Continue has accepted a change, as 0 when changes are
// abandoned, and stays 7 when the user leaves with nothing changed. That last case includes a
// single corner taken back with Undo, after which Esc leaves without asking.
INSTANTIATE_TEST_SUITE_P(
    PictureAndReport, HotspotScript,
    ::testing::Values(
        Case{"picture_save", 1, none, true,
             "expect   Save  \nexpect-not  Remove \nclick 300 200\nclick 40 24\nclick-text   Save  "
             "\n",
             Rect{40, 24, 300, 200}, 1},
        Case{"picture_remove_abandon", 1, existing, true,
             "expect  Remove \nclick-text  Remove \nkey Esc\nexpect Additions or changes have been "
             "made.\n"
             "click-text Continue\n",
             existing, 0},
        Case{"picture_remove_save", 1, existing, false,
             "click-text  Remove \nexpect-not  Remove \nclick-text Continue\n", none, 1},
        Case{"picture_undo_then_mark", 1, none, true,
             "click 10 10\nclick-text   Undo  \nclick 50 70\nclick 20 30\nclick-text   Save  \n",
             Rect{20, 30, 50, 70}, 1},
        Case{"report_save", 2, none, true,
             "expect First line of the report\nclick 200 100\nclick 8 16\nclick-text   Save  \n",
             Rect{8, 16, 200, 100}, 1},
        Case{"report_one_corner_then_leave", 2, none, false,
             "click 200 100\nclick-text Continue\nkey Esc\nexpect Press CONTINUE to abandon "
             "changes.\n"
             "key Esc\nclick-text   Undo  \nkey Esc\n",
             none, 7},
        Case{"report_unchanged_leave", 2, existing, true, "expect  Remove \nkey Esc\n", existing,
             7},
        // The title while drawing, as the script sees it with the screen.
        Case{"picture_title", 1, none, true,
             "expect-title Hotspot: 0,0\nkey Right 3\nkey Down 2\nexpect-title Hotspot: 3,2\n"
             "key Enter\nexpect-title Hotspot: 3,2 \xE2\x80\x93 3,2, 1 x 1\n"
             "key Right 10\nkey Down 5\nexpect-title Hotspot: 3,2 \xE2\x80\x93 13,7, 11 x 6\n"
             "key Enter\nexpect-title Hotspot: 3,2 \xE2\x80\x93 13,7, 11 x 6\n"
             "click-text   Save  \n",
             Rect{3, 2, 13, 7}, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vod
