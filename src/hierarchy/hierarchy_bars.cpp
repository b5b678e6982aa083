/*
 * Builds each bar as a new vector in the order the buttons appear, so a left-out button moves the
 * later ones up and a position has a meaning only together with the bar it was chosen on.
 */
#include "hierarchy/hierarchy_bars.hpp"

#include "hierarchy/hierarchy_codes.hpp"

namespace vod {
namespace {

namespace code = hierarchy_code;

constexpr BarButton up_button{"   Up   ", code::up};
constexpr BarButton down_button{"  Down  ", code::down};

void navigation(std::vector<BarButton>& bar, const BarContext& c) {
    if (!c.at_main_screen) bar.push_back(up_button);
    if (c.down_offered) bar.push_back(down_button);
}

// While something is pending, Undo and the button that keeps it replace Up and Down, so the bar
// offers no move to another level until then.
std::vector<BarButton> mode_bar(const BarContext& c, BarButton keep) {
    std::vector<BarButton> bar;
    if (c.pending) {
        bar.push_back({"  Undo  ", code::undo});
        bar.push_back(keep);
    } else {
        navigation(bar, c);
    }
    bar.push_back({"  Menu  ", code::menu});
    bar.push_back({"Hotspot ", code::hotspot});
    bar.push_back({"Ext Prog", code::ext_prog});
    bar.push_back({" Escape ", code::escape});
    return bar;
}

}  // namespace

std::vector<BarButton> editor_bar(const BarContext& c) {
    std::vector<BarButton> bar;
    navigation(bar, c);
    bar.push_back({"  Add   ", code::add});
    bar.push_back({" Change ", code::change});
    bar.push_back({" Delete ", code::remove});
    bar.push_back({" Escape ", code::escape});
    return bar;
}

std::vector<BarButton> add_mode_bar(const BarContext& c) {
    return mode_bar(c, {"Continue", code::continue_button});
}

std::vector<BarButton> change_mode_bar(const BarContext& c) {
    return mode_bar(c, {"  Save  ", code::save});
}

int bar_code_at(const std::vector<BarButton>& bar, int position) {
    // The check comes before the cast, which would turn position 0 into a huge index. With four
    // buttons, positions 1 to 4 read indexes 0 to 3, and 0 or 5 gives 0.
    if (position < 1 || position > static_cast<int>(bar.size())) return 0;
    return bar[static_cast<std::size_t>(position - 1)].code;
}

}  // namespace vod
