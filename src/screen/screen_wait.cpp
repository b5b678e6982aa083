#include "screen/screen_wait.hpp"

#include <algorithm>

namespace vod {
namespace {

// Takes down what one wait put up, whichever way the wait ends.
class WaitScope {
public:
    WaitScope(ScreenLayer& screen, const WaitSpec& spec) : screen_(screen), spec_(spec) {}
    ~WaitScope() {
        if (pointer_on_) screen_.driver.pointer_off();
        screen_.clear_button_bar();
        for (const BarButton& b : spec_.bar) screen_.remove_area(0, b.code);
        for (const WaitArea& a : spec_.areas) screen_.remove_area(0, a.code);
        for (std::uint8_t code : spec_.own_area_codes) screen_.remove_area(0, code);
        for (std::uint8_t key : spec_.hot_keys) screen_.remove_hot_key(0, key);
        for (const KeyPair& key : spec_.key_pairs) screen_.remove_hot_key(key.character, key.scan);
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

    void pointer_on() {
        screen_.driver.pointer_on();
        pointer_on_ = true;
    }

private:
    ScreenLayer& screen_;
    const WaitSpec& spec_;
    bool pointer_on_ = false;
};

// The command of a bar wait: a key or an area as the event reports it, or
// the focused button by position. Nothing for a press outside every area.
std::optional<Command> bar_command(const Event& event, int position,
                                   std::span<const std::uint8_t> codes_by_position) {
    switch (event.kind) {
        case EventKind::key_or_area:
        case EventKind::button_area: {
            Command command{CommandSource::area, event.code, position, event.pointer};
            command.key.character = event.key.character;
            command.key.code = event.key.scan;
            return command;
        }
        case EventKind::focused_button: {
            int code = 0;
            if (position >= 1 && position <= static_cast<int>(codes_by_position.size()))
                code = codes_by_position[static_cast<std::size_t>(position - 1)];
            return Command{CommandSource::position, code, position, event.pointer};
        }
        case EventKind::outside:
            break;
    }
    return std::nullopt;
}

}  // namespace

int BarFocus::first_focus(int n) const {
    return std::clamp(last_position + n - last_count, 1, std::max(n, 1));
}

Command wait_for_command(ScreenLayer& screen, const WaitSpec& spec) {
    Driver& driver = screen.driver;
    WaitScope scope(screen, spec);
    const int n = static_cast<int>(spec.bar.size());
    if (n > 0) screen.draw_bar(spec.bar);
    for (const WaitArea& a : spec.areas) screen.set_area(a.rect, 0, a.code, a.button);
    for (std::uint8_t key : spec.hot_keys) screen.add_hot_key(0, key);
    for (const KeyPair& key : spec.key_pairs) screen.add_hot_key(key.character, key.scan);
    if (spec.register_areas) spec.register_areas(screen);

    std::vector<std::uint8_t> bar_codes;
    for (const BarButton& b : spec.bar) bar_codes.push_back(b.code);

    scope.pointer_on();
    for (;;) {
        if (spec.focus == WaitFocus::rest && spec.rest) {
            Command command = spec.rest(driver);
            return command;
        }
        std::optional<Command> command;
        if (spec.focus == WaitFocus::panel && spec.panel) {
            const ButtonPanel& p = *spec.panel;
            const int focused = p.focus ? p.focus->last_position : 0;
            const int position = driver.run_bar_selection(p.geometry, focused);
            const Event event = driver.read_event();
            if (p.focus) p.focus->ended(position, p.geometry.count, event.kind);
            command = bar_command(event, position, p.codes);
        } else {
            int position = 0;
            if (spec.focus_first || spec.bar_focus == nullptr)
                position = driver.wait_on_button_bar(screen.bar_geometry(n));
            else
                position = driver.run_bar_selection(screen.bar_geometry(n),
                                                    spec.bar_focus->first_focus(n));
            const Event event = driver.read_event();
            if (spec.bar_focus) spec.bar_focus->ended(position, n, event.kind);
            command = bar_command(event, position, bar_codes);
            if (!command && spec.outside == OutsidePress::closes_box && n == 1)
                command = Command{CommandSource::position, bar_codes[0], 1};
        }
        if (command) return *command;
    }
}

std::function<Command(Driver&)> entry_wait(int row, int first_col, int last_col, std::string& text,
                                           int style_dh, int style_dl) {
    return [row, first_col, last_col, &text, style_dh, style_dl](Driver& driver) {
        const EntryResult result =
            driver.line_entry(row, first_col, last_col, text, style_dh, style_dl);
        Command command{CommandSource::entry, result.code};
        command.entry = result;
        return command;
    };
}

std::function<Command(Driver&)> list_wait() {
    return [](Driver& driver) {
        const ListResult result = driver.run_list();
        Command command{CommandSource::list, result.code};
        command.list = result;
        return command;
    };
}

WaitArea cell_area(const ScreenLayer& screen, int left_col, int top_row, int right_col,
                   int bottom_row, std::uint8_t code, bool button) {
    return WaitArea{PixelRect{screen.pixel(left_col), screen.pixel(top_row),
                              screen.pixel(right_col), screen.pixel(bottom_row)},
                    code, button};
}

}  // namespace vod
