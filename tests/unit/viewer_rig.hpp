#pragma once
// A designer on a scripted backend for viewer tests: the real font, the
// screen layer set up as start-up sets it up, one blink tick before every
// input (as the script backend gives), and a record of the screen the user
// sees at each wait. Also a scratch folder that is the current directory for
// the test's lifetime.

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#include "context/designer.hpp"
#include "designer_rig.hpp"
#include "driver/screen_text.hpp"
#include "fake_backend.hpp"
#include "scratch_folder.hpp"
#include "test_fonts.hpp"

namespace vod::testing_support {

// What the user saw while the designer waited for an input.
struct SeenScreen {
    std::vector<std::string> text;
    Framebuffer frame;
    Palette palette{};
    std::string title;  // the window's
    bool shows(std::string_view s) const {
        for (const std::string& row : text)
            if (row.find(s) != std::string::npos) return true;
        return false;
    }
};

class ViewerRig {
public:
    explicit ViewerRig(ScreenRows rows = ScreenRows::rows60)
        : driver(backend, installed_font(), rows), designer(driver) {
        backend.tick_before_input = true;
        backend.on_present = [this](const ScreenView& view, int taken) {
            if (seen.size() <= static_cast<std::size_t>(taken))
                seen.resize(static_cast<std::size_t>(taken) + 1);
            SeenScreen& s = seen[static_cast<std::size_t>(taken)];
            s.text = read_screen_text(view);
            s.frame = *view.framebuffer;
            s.palette = *view.palette;
            s.title = std::string(view.title);
        };
        EXPECT_TRUE(ready_screen_layer(designer.screen));
        driver.set_colours(designer_colours);
        driver.clear_rows(0);
    }

    const Geometry& g() const { return designer.screen.geometry; }
    // The screen at the wait for input number k (from 0).
    const SeenScreen& at_wait(int k) const { return seen.at(static_cast<std::size_t>(k)); }
    int waits() const { return static_cast<int>(seen.size()); }
    // The first wait whose screen shows `s`, or -1.
    int first_wait_showing(std::string_view s) const {
        for (int k = 0; k < waits(); ++k)
            if (at_wait(k).shows(s)) return k;
        return -1;
    }
    int centre_x(int col) const { return col * 8 + 4; }
    int centre_y(int row) const { return row * 8 + 4; }
    // Presses the bar button that starts at `col` on row R - 2. A press
    // alone, as waits pass releases over: each action is then one input,
    // and wait k is the one that takes action k.
    FakeBackend& press_button_at(int col) {
        return backend.press(centre_x(col + 4), centre_y(g().R - 2));
    }

    FakeBackend backend;
    Driver driver;
    Designer designer;
    std::vector<SeenScreen> seen;
};

}  // namespace vod::testing_support
