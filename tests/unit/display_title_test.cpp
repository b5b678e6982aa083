// The window's title: set through the driver, handed to the backend when it
// changes, and presented with the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.hpp"

namespace vod {
namespace {

class TitleBackend final : public Backend {
public:
    std::vector<std::string> titles_set;
    std::vector<std::string> titles_presented;

    void set_mode(int, int) override {}
    void present(const ScreenView& screen) override { titles_presented.emplace_back(screen.title); }
    InputEvent wait_input(int) override { return {}; }
    void show_pointer(bool) override {}
    PixelPoint pointer_position() const override { return {}; }
    void set_title(std::string_view title) override { titles_set.emplace_back(title); }
    void lend_display(bool lent) override { lendings.push_back(lent); }
    std::vector<bool> lendings;
};

TEST(DisplayTitle, SetWhenItChangesAndPresentedWithTheScreen) {
    TitleBackend backend;
    Driver driver(backend, Font{}, ScreenRows::rows25);
    EXPECT_EQ(driver.display_title(), "vod");
    driver.present();
    driver.set_display_title("Hotspot: 1,2");
    driver.set_display_title("Hotspot: 1,2");  // the same title again: nothing to tell
    driver.present();
    driver.set_display_title("vod");
    driver.present();
    EXPECT_EQ(backend.titles_set, (std::vector<std::string>{"Hotspot: 1,2", "vod"}));
    EXPECT_EQ(backend.titles_presented, (std::vector<std::string>{"vod", "Hotspot: 1,2", "vod"}));
}

// A child program gets the display and hands it back; the screen is then
// shown again as it was.
TEST(DisplayTitle, TheDisplayIsLentAndShownAgainWhenItComesBack) {
    TitleBackend backend;
    Driver driver(backend, Font{}, ScreenRows::rows25);
    driver.lend_display();
    EXPECT_EQ(backend.lendings, (std::vector<bool>{true}));
    EXPECT_TRUE(backend.titles_presented.empty());
    driver.take_display_back();
    EXPECT_EQ(backend.lendings, (std::vector<bool>{true, false}));
    EXPECT_EQ(backend.titles_presented.size(), 1U);
}

}  // namespace
}  // namespace vod
