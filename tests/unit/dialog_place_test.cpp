// Where the dialogs of the standard layout stand, at 25, 43 and 60 rows: the
// box covers exactly rows R / 2 - 3 to R / 2 + 3 and columns 13 to C - 14,
// its three text lines are on rows R / 2 - 1, R / 2 and R / 2 + 1 from
// column 23, inside the box, and its " Escape " button is on the bar. The
// box is found from the pixels: on a black screen only the box's face is
// light grey.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "designer_rig.hpp"
#include "driver/screen_text.hpp"
#include "driver/style.hpp"
#include "fake_backend.hpp"
#include "screen/dialogs.hpp"
#include "test_fonts.hpp"
#include "test_keys.hpp"

namespace vod {
namespace {

using testing_support::FakeBackend;

// The screen as the dialog shows it at its wait.
struct Shown {
    std::vector<std::string> rows;        // code page 437
    std::vector<std::vector<bool>> face;  // [row][col]: a cell with panel face pixels
};

Shown look_at(const ScreenView& view) {
    Shown s;
    s.rows = read_screen_cp437(view);
    const Framebuffer& fb = *view.framebuffer;
    s.face.assign(static_cast<std::size_t>(view.rows),
                  std::vector<bool>(static_cast<std::size_t>(view.cols), false));
    for (int row = 0; row < view.rows; ++row)
        for (int col = 0; col < view.cols; ++col)
            for (int y = row * 8; y < row * 8 + 8; ++y)
                for (int x = col * 8; x < col * 8 + 8; ++x)
                    if (fb.pixel(x, y) == style::panel_background)
                        s.face[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = true;
    return s;
}

struct DialogCase {
    const char* name;
    std::function<void(ScreenLayer&)> show;
    const char* first;
    const char* second;
    const char* third;
};

const DialogCase dialog_cases[] = {
    {"StandardBox",
     [](ScreenLayer& s) {
         message_box(s, no_caller_buffer, {"Line one", "Line two", "Line three"});
     },
     "Line one", "Line two", "Line three"},
    {"ItemFileRead", [](ScreenLayer& s) { read_error_dialog(s, no_caller_buffer, FileKind::item); },
     "Unable to read viewable item file", "information.", "(Press ESCAPE to continue.)"},
    {"ReopenFailure", [](ScreenLayer& s) { reopen_failure_dialog(s, ReopenKind::close); },
     "Unable to close the application.", "File specifications may be corrupt.",
     "(Press ESCAPE to continue.)"},
    {"AbandonChanges",
     [](ScreenLayer& s) { (void)abandon_changes_confirmation(s, no_caller_buffer); },
     "Additions or changes have been made.", "Press CONTINUE to abandon changes.",
     "Press ESCAPE to return to previous screen."},
};

struct PlaceCase {
    ScreenRows rows;
    int R;
    const DialogCase* dialog;
};

std::vector<PlaceCase> place_cases() {
    std::vector<PlaceCase> cases;
    for (const auto& [rows, R] :
         {std::pair{ScreenRows::rows25, 25}, std::pair{ScreenRows::rows43, 43},
          std::pair{ScreenRows::rows60, 60}})
        for (const DialogCase& d : dialog_cases) cases.push_back({rows, R, &d});
    return cases;
}

class DialogPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(DialogPlace, TheBoxAndItsLinesStandWhereTheLayoutSays) {
    const PlaceCase& c = GetParam();
    FakeBackend backend;
    Driver driver(backend, testing_support::installed_font(), c.rows);
    ScreenLayer screen(driver);
    ASSERT_TRUE(testing_support::ready_screen_layer(screen));
    std::vector<Shown> waits;
    backend.on_present = [&](const ScreenView& view, int) { waits.push_back(look_at(view)); };
    backend.key(test_keys::escape_key);
    c.dialog->show(screen);
    ASSERT_FALSE(waits.empty());
    const Shown& s = waits.back();

    const int R = c.R, C = 80;
    ASSERT_EQ(static_cast<int>(s.rows.size()), R);
    for (int row = 0; row < R; ++row) {
        for (int col = 0; col < C; ++col) {
            const bool in_box = row >= R / 2 - 3 && row <= R / 2 + 3 && col >= 13 && col <= C - 14;
            // The button on the bar has a face of its own colour.
            if (row >= R - 2) continue;
            EXPECT_EQ(s.face[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)], in_box)
                << "cell " << row << ", " << col;
        }
    }
    const std::string lines[] = {c.dialog->first, c.dialog->second, c.dialog->third};
    for (int k = 0; k < 3; ++k) {
        const std::string& row = s.rows[static_cast<std::size_t>(R / 2 - 1 + k)];
        EXPECT_EQ(row.substr(23, lines[k].size()), lines[k]) << "line " << k + 1;
        // Nothing of the text stands left of its column.
        EXPECT_EQ(row.substr(13, 10), std::string(10, ' ')) << "line " << k + 1;
    }
    EXPECT_EQ(s.rows[static_cast<std::size_t>(R - 2)].substr(70, 8), " Escape ");
}

INSTANTIATE_TEST_SUITE_P(Rows, DialogPlace, ::testing::ValuesIn(place_cases()),
                         [](const auto& info) {
                             return std::string(info.param.dialog->name) + "At" +
                                    std::to_string(info.param.R);
                         });

}  // namespace
}  // namespace vod
