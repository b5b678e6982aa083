// The driver's waits: the button bars, the line entry and read key. Each one
// puts a widget (or, for read key, a plain mapping) into the shared wait loop
// and adds only how that widget looks on the framebuffer.

#include <algorithm>
#include <optional>

#include "driver/draw_state.hpp"
#include "driver/driver.hpp"
#include "driver/driver_state.hpp"
#include "driver/style.hpp"
#include "driver/widgets/bar_selection.hpp"
#include "driver/widgets/line_entry.hpp"
#include "driver/widgets/wait_loop.hpp"

namespace vod {

namespace {

// The focus look of a bar button: the button colours and the focus colours
// trade places. A swap is its own inverse, so doing it again restores the
// button exactly, whatever else its cells hold.
void swap_focus_colours(Framebuffer& fb, const BarButtonPlace& place) {
    const auto swapped = [](std::uint8_t colour) -> std::uint8_t {
        if (colour == style::button_background) return style::focus_background;
        if (colour == style::focus_background) return style::button_background;
        if (colour == style::button_text) return style::focus_text;
        if (colour == style::focus_text) return style::button_text;
        if (colour == style::button_mark) return style::focus_mark;
        if (colour == style::focus_mark) return style::button_mark;
        return colour;
    };
    const int x0 = place.col * cell_size_px;
    const int y0 = place.row * cell_size_px;
    for (int y = y0; y < y0 + cell_size_px; ++y)
        for (int x = x0; x < x0 + place.width_cols * cell_size_px; ++x)
            fb.set_pixel(x, y, swapped(fb.pixel(x, y)));
}

}  // namespace

void Driver::pointer_on() {
    state_->input.pointer_shown = true;
    backend_.show_pointer(true);
}

void Driver::pointer_off() {
    state_->input.pointer_shown = false;
    backend_.show_pointer(false);
}

int Driver::wait_on_button_bar(const ButtonBar& bar) {
    return run_bar_selection(bar, 1);
}

int Driver::run_bar_selection(const ButtonBar& bar, int focused) {
    BarSelection selection(bar, focused);
    std::optional<int> drawn;
    WaitHooks hooks;
    hooks.apply = [&](const WaitInput& input) { return selection.apply(input); };
    hooks.draw = [&] {
        const std::optional<int> wanted = selection.highlighted();
        if (wanted == drawn) return;
        if (drawn) swap_focus_colours(state_->framebuffer, bar_button_place(bar, *drawn));
        if (wanted) swap_focus_colours(state_->framebuffer, bar_button_place(bar, *wanted));
        drawn = wanted;
    };
    hooks.present = [this] { present(); };
    run_wait(backend_, wait_tables(state_->input), hooks);
    state_->input.last_event = selection.event();
    state_->input.last_event.pointer = backend_.pointer_position();
    return selection.focused();
}

Event Driver::read_event() const {
    return state_->input.last_event;
}

EntryResult Driver::line_entry(int row, int first_col, int last_col, std::string& text,
                               int /*style_dh*/, int /*style_dl*/) {
    // Every entry of the designer passes the same two mode values, so there
    // is one entry style.
    LineEntry entry(text, last_col - first_col);
    WaitHooks hooks;
    hooks.apply = [&](const WaitInput& input) { return entry.apply(input); };
    hooks.draw = [&] {
        const std::string& shown = entry.text();
        // A full entry has its cursor on last_col, so the cells run to it.
        for (int col = first_col; col <= std::max(last_col, first_col); ++col) {
            const int at = col - first_col;
            const auto character =
                at < static_cast<int>(shown.size())
                    ? static_cast<std::uint8_t>(shown[static_cast<std::size_t>(at)])
                    : std::uint8_t{' '};
            const bool cursor = entry.cursor_shown() && at == entry.cursor();
            draw::paint_glyph(state_->framebuffer, row, col, state_->font.glyph(character),
                              cursor ? style::cursor_text : style::entry_text,
                              cursor ? style::cursor_background : style::entry_background);
        }
    };
    hooks.present = [this] { present(); };
    WaitTables tables = wait_tables(state_->input);
    const std::string before = text;
    tables.entry_edited = [&] { return entry.text() != before; };
    const int code = run_wait(backend_, tables, hooks);
    text = entry.text();
    return EntryResult{static_cast<int>(text.size()), code};
}

KeyResult Driver::read_key(const WaitCallback& callback) {
    KeyResult result{};
    WaitHooks hooks;
    hooks.apply = [&](const WaitInput& input) {
        if (input.type == WaitInput::Type::tick) {
            if (!callback) return Step::keep();
            callback(backend_.pointer_position());
            return Step::redraw();  // the callback drew: show it
        }
        const auto outcome = read_key_outcome(input, backend_.pointer_position());
        if (!outcome) return Step::keep();
        result = *outcome;
        return Step::end(result.code, false);
    };
    hooks.draw = [] {};
    hooks.present = [this] { present(); };
    run_wait(backend_, wait_tables(state_->input), hooks);
    return result;
}

}  // namespace vod
