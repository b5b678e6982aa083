#include "items/item_bar.hpp"

#include <algorithm>
#include <array>

#include "items/item_form.hpp"

namespace vod {
namespace {

constexpr std::array<std::uint8_t, 4> movement_keys{item_code::up_key, item_code::down_key,
                                                    item_code::home, item_code::end};

}  // namespace

int BarFocus::first_focus(int n) const {
    return std::clamp(last_position + n - last_count, 1, std::max(n, 1));
}

void draw_item_bar(Designer& designer, std::span<const BarButton> buttons) {
    designer.screen.draw_bar(buttons);
}

BarChoice run_item_bar(Designer& designer, BarFocus& focus, int n) {
    Driver& driver = designer.driver;
    const int position =
        driver.run_bar_selection(designer.screen.bar_geometry(n), focus.first_focus(n));
    focus.last_position = position;
    focus.last_count = n;
    const Event event = driver.read_event();
    if (event.kind == 1 || event.kind == 3) return BarChoice{event.code, position};
    return BarChoice{0, position};
}

void remove_item_bar(Designer& designer) {
    ScreenLayer& screen = designer.screen;
    screen.clear_button_bar();
    for (int code = item_code::continue_button; code <= item_code::yes; ++code)
        screen.remove_area(0, static_cast<std::uint8_t>(code));
    remove_field_areas(designer);
    remove_movement_keys(designer);
}

void register_movement_keys(Designer& designer) {
    for (std::uint8_t key : movement_keys) designer.screen.add_hot_key(0, key);
}

void remove_movement_keys(Designer& designer) {
    for (std::uint8_t key : movement_keys) designer.screen.remove_hot_key(0, key);
}

}  // namespace vod
