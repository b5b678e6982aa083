/*
 * Runs one wait of a screen and turns whatever ended it into a Command. wait_for_command opens a
 * WaitScope, draws the bar, registers areas and hot keys, then repeats the bar or panel wait until
 * bar_command yields a command; a rest wait runs once. The scope's destructor reads the same
 * WaitPlan to take everything down, so the plan and the arrays behind its spans must stay alive
 * and unchanged until the wait returns. A BarFocus named by the plan carries the focus from one
 * wait to the next.
 */
#include "screen/screen_wait.hpp"

#include <algorithm>

namespace vod {
namespace {

// Takes down what one wait put up, whichever way the wait ends.
class WaitScope {
public:
    // The close answer in force is read before the plan's replaces it, so a wait run inside
    // another gives the outer one its answer back.
    WaitScope(ScreenLayer& screen, const WaitPlan& plan)
        : screen_(screen), plan_(plan), close_before_(screen.driver.close_answer()) {
        screen_.driver.set_close_answer(plan.on_close);
    }
    ~WaitScope() {
        screen_.driver.set_close_answer(close_before_);
        if (pointer_on_) screen_.driver.pointer_off();
        screen_.clear_button_bar();
        for (const BarButton& b : plan_.bar) screen_.remove_area(0, b.code);
        for (const WaitArea& a : plan_.areas) screen_.remove_area(0, a.code);
        // These belong to areas that plan.register_areas added; the scope learns of them only
        // through this list.
        for (std::uint8_t code : plan_.own_area_codes) screen_.remove_area(0, code);
        for (std::uint8_t key : plan_.hot_keys) screen_.remove_hot_key(0, key);
        for (const KeyPair& key : plan_.key_pairs) screen_.remove_hot_key(key.character, key.scan);
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

    void pointer_on() {
        screen_.driver.pointer_on();
        // Set after the driver call returns, so a wait that fails before this point does not turn
        // off a pointer it never turned on.
        pointer_on_ = true;
    }

private:
    ScreenLayer& screen_;
    const WaitPlan& plan_;
    CloseAnswer close_before_ = CloseAnswer::ends_run;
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
            // Positions count from 1 and the span from 0; a position outside the span gives code 0
            // instead of an out-of-range read.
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
    // Keeps the distance from the right end: position 2 of 3, now with 5 buttons, gives 2 + 5 - 3
    // = 4. With nothing recorded yet, 0 + n - 0 picks the last button. The clamp catches a button
    // that has gone, and max(n, 1) keeps its bounds in order for an empty bar.
    return std::clamp(last_position + n - last_count, 1, std::max(n, 1));
}

Command wait_for_command(ScreenLayer& screen, const WaitPlan& plan) {
    Driver& driver = screen.driver;
    // Must come before the first drawing or registration, so that an exception in any of them
    // still runs the teardown.
    WaitScope scope(screen, plan);
    const int n = static_cast<int>(plan.bar.size());
    if (n > 0) screen.draw_bar(plan.bar);
    for (const WaitArea& a : plan.areas) screen.set_area(a.rect, 0, a.code, a.button);
    for (std::uint8_t key : plan.hot_keys) screen.add_hot_key(0, key);
    for (const KeyPair& key : plan.key_pairs) screen.add_hot_key(key.character, key.scan);
    if (plan.register_areas) plan.register_areas(screen);

    std::vector<std::uint8_t> bar_codes;
    for (const BarButton& b : plan.bar) bar_codes.push_back(b.code);

    scope.pointer_on();
    for (;;) {
        // The rest wait's command is returned as it is, without read_event or a focus record here.
        // If rest or panel is chosen but not supplied, the bar is waited on instead.
        if (plan.focus == WaitFocus::rest && plan.rest) {
            Command command = plan.rest(driver);
            return command;
        }
        std::optional<Command> command;
        if (plan.focus == WaitFocus::panel && plan.panel) {
            const ButtonPanel& p = *plan.panel;
            const int focused = p.focus ? p.focus->last_position : 0;
            const int position = driver.run_bar_selection(p.geometry, focused);
            const Event event = driver.read_event();
            if (p.focus) p.focus->ended(position, p.geometry.count, event.kind);
            command = bar_command(event, position, p.codes);
        } else {
            int position = 0;
            // Even when the remembered focus is not used here, the outcome is still recorded in
            // bar_focus below.
            if (plan.focus_first || plan.bar_focus == nullptr)
                position = driver.wait_on_button_bar(screen.bar_geometry(n));
            else
                position = driver.run_bar_selection(screen.bar_geometry(n),
                                                    plan.bar_focus->first_focus(n));
            const Event event = driver.read_event();
            if (plan.bar_focus) plan.bar_focus->ended(position, n, event.kind);
            command = bar_command(event, position, bar_codes);
            // The n == 1 test also guarantees that bar_codes[0] exists.
            if (!command && plan.outside == OutsidePress::closes_box && n == 1)
                command = Command{CommandSource::position, bar_codes[0], 1};
        }
        // No command means a press outside every area: wait again with the bar and registrations
        // still in place.
        if (command) return *command;
    }
}

std::function<Command(Driver&)> entry_wait(int row, int first_col, int last_col, std::string& text,
                                           int style_dh, int style_dl) {
    // The text is captured by reference, so the caller's string must outlive the returned
    // function; the other values are copied.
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
