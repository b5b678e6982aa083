// The viewer command loop: one pass draws the button row, waits once and
// acts on the command. Hotspot marking runs every change of the rectangle
// through the marking state table (marking_table.cpp); this file only draws
// what a table row names and applies it to the selected slot.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "screen/dialogs.hpp"
#include "viewer/command_loop.hpp"
#include "viewer/marking_title.hpp"

namespace vod {
namespace {

namespace code = viewer_code;

struct Loop {
    Designer& d;
    ViewerHooks& hooks;
    const ViewerCall& call;
    HierarchyRecord* slot = nullptr;  // the selected slot while marking
    LoopState st{};
    std::optional<PixelPoint> last_pointer;  // as the wait last reported it

    bool playing() const { return call.play != nullptr && !call.marking; }

    ScreenLayer& screen() { return d.screen; }
    Driver& driver() { return d.driver; }
    const Geometry& g() { return d.screen.geometry; }

    // Corner marker: a cross with arms of two pixels each side, its far ends
    // bounded by the screen's width and height themselves.
    void draw_corner_marker(PixelPoint at) {
        const int x = at.x_px, y = at.y_px;
        driver().draw_cross_centre(at);
        driver().draw_cross_down(x, std::max(y - 2, 0), std::min(y + 2, g().H));
        driver().draw_cross_across(std::max(x - 2, 0), y, std::min(x + 2, g().W));
    }

    void draw_figure(Figure figure) {
        switch (figure) {
            case Figure::none:
                break;
            case Figure::corner_marker:
                draw_corner_marker(st.first_corner);
                break;
            case Figure::new_rectangle:
                driver().erase_frame(st.new_rectangle);
                break;
            case Figure::saved_rectangle:
                driver().erase_frame(st.saved_rectangle);
                break;
        }
    }

    void show_marking_title() {
        driver().set_display_title(
            marking_title(st.marking_state, st.first_corner, st.new_rectangle, st.title_point));
    }

    // The title follows the pointer once it moves, and the crosshair when a
    // cursor key moves that.
    void pointer_seen(PixelPoint at) {
        const bool moved =
            last_pointer && (last_pointer->x_px != at.x_px || last_pointer->y_px != at.y_px);
        last_pointer = at;
        if (!moved) return;
        st.title_point = at;
        show_marking_title();
    }

    // Drawn or removed at every call the driver makes during the wait, so
    // the crosshair blinks at the hotspot cursor.
    void crosshair() {
        const int x = st.cursor.at.x_px, y = st.cursor.at.y_px;
        driver().draw_cross_centre(st.cursor.at);
        driver().draw_cross_across(std::max(x - 2, 0), y, std::min(x + 3, g().W) - 1);
        driver().draw_cross_down(x, std::max(y - 2, 0), std::min(y + 3, g().H) - 1);
        st.cursor.crosshair_shown = !st.cursor.crosshair_shown;
    }

    bool record_set() const { return slot != nullptr && !is_empty_hotspot(hotspot_of(*slot)); }

    void apply(MarkingEvent event, PixelPoint at = {}) {
        MarkingStep step = marking_step(st.marking_state, event,
                                        !is_empty_hotspot(st.saved_rectangle), record_set());
        if (step.ask_abandon) {
            if (abandon_changes_confirmation(screen(), caller(call.caller_buffer)) !=
                AbandonAnswer::abandon)
                return;
            step = marking_step(st.marking_state, MarkingEvent::abandon,
                                !is_empty_hotspot(st.saved_rectangle), record_set());
        }
        draw_figure(step.erase);
        switch (step.corners) {
            case CornerEffect::keep:
                break;
            case CornerEffect::set_first_corner:
                st.first_corner = at;
                break;
            case CornerEffect::set_new_rectangle:
                st.new_rectangle = PixelRect{std::min(st.first_corner.x_px, at.x_px),
                                             std::min(st.first_corner.y_px, at.y_px),
                                             std::max(st.first_corner.x_px, at.x_px),
                                             std::max(st.first_corner.y_px, at.y_px)};
                break;
            case CornerEffect::clear:
                st.first_corner = {};
                st.new_rectangle = {};
                break;
        }
        draw_figure(step.draw);
        if (slot != nullptr) {
            switch (step.record) {
                case RecordEffect::none:
                    break;
                case RecordEffect::saved_written_back:
                    set_hotspot(*slot, st.saved_rectangle);
                    break;
                case RecordEffect::cleared:
                    set_hotspot(*slot, PixelRect{});
                    break;
                case RecordEffect::new_written:
                    set_hotspot(*slot, st.new_rectangle);
                    break;
            }
        }
        if (call.result_flag != nullptr) {
            if (step.result == ResultEffect::set_one) *call.result_flag = 1;
            if (step.result == ResultEffect::set_zero) *call.result_flag = 0;
        }
        st.marking_state = step.next;
        if (step.ends) st.done = true;
    }

    // Step 1: the row of buttons.
    std::vector<BarButton> row_buttons() const {
        if (!call.marking) return {{" Escape ", code::escape_button}};
        std::vector<BarButton> row;
        if (record_set()) row.push_back({" Remove ", code::remove_button});
        row.push_back({"  Undo  ", code::undo_button});
        row.push_back(call.save_button ? BarButton{"  Save  ", code::save_button}
                                       : BarButton{"Continue", code::continue_button});
        row.push_back({" Escape ", code::escape_button});
        return row;
    }

    struct ViewerCommand {
        std::uint8_t code = 0;
        std::optional<PixelPoint> pointer;  // where the pointer was pressed (9Dh)
    };

    // A key or an area; anything else (the pointer moved or was pressed
    // outside every area) is waited past.
    static bool key_or_area(const KeyResult& key) {
        return key.kind == KeyResultKind::key || key.kind == KeyResultKind::area;
    }

    // The work area's keys from the wait's start until its end.
    class KeysInPlace {
    public:
        KeysInPlace(ViewerHooks& hooks, const KeyContext& keys) : hooks_(hooks), keys_(keys) {
            hooks_.add_keys(keys_);
        }
        ~KeysInPlace() { hooks_.remove_keys(keys_); }
        KeysInPlace(const KeysInPlace&) = delete;
        KeysInPlace& operator=(const KeysInPlace&) = delete;

    private:
        ViewerHooks& hooks_;
        KeyContext keys_;
    };

    Command wait_with_crosshair() {
        const WaitCallback blink = [this](PixelPoint pointer) {
            pointer_seen(pointer);
            crosshair();
        };
        KeyResult key{};
        for (;;) {
            key = driver().read_key(blink);
            if (key_or_area(key)) break;
            pointer_seen(key.pointer);
        }
        if (st.cursor.crosshair_shown) crosshair();
        Command command{CommandSource::other, key.code, 0, key.pointer};
        command.key = key;
        return command;
    }

    Command wait_for_key() {
        KeyResult key{};
        do key = driver().read_key();
        while (!key_or_area(key));
        Command command{CommandSource::other, key.code, 0, key.pointer};
        command.key = key;
        return command;
    }

    // Playing: the hotspots shown (in exclusive-or) only for this one wait.
    void draw_play_rectangles() {
        for (const PlayTarget& target : call.play->targets)
            if (!is_empty_hotspot(target.hotspot))
                driver().erase_frame(ordered_rectangle(target.hotspot));
    }

    Command wait_while_playing() {
        const bool shown = st.rectangles_shown;
        if (shown) draw_play_rectangles();
        Command command = wait_for_key();
        if (shown) draw_play_rectangles();
        return command;
    }

    void move_cursor(std::uint8_t key) {
        PixelPoint& c = st.cursor.at;
        // The bounds are the width and height themselves, not the last
        // pixel: stored hotspots may reach one pixel past the screen.
        if (key == code::right_key && c.x_px != g().W) ++c.x_px;
        if (key == code::left_key && c.x_px != 0) --c.x_px;
        if (key == code::up_key && c.y_px != 0) --c.y_px;
        if (key == code::down_key && c.y_px != g().H) ++c.y_px;
        st.title_point = c;
    }

    // Playing: Tab shows or hides the rectangles; a press inside one, or an
    // actuation character, chooses its target; the rest is the item's.
    void execute_playing(const ViewerCommand& command, std::uint8_t character) {
        const bool was_shown = st.rectangles_shown;
        st.rectangles_shown = false;
        std::optional<std::size_t> chosen;
        if (command.code == code::tab_key) {
            st.rectangles_shown = !was_shown;
            return;
        }
        if (command.code == code::pointer_area) {
            if (command.pointer) chosen = play_target_at(call.play->targets, *command.pointer);
        } else {
            chosen = play_target_for_character(call.play->targets, character);
        }
        if (chosen) {
            call.play->chosen = chosen;
            st.done = true;
            return;
        }
        if (command.code != code::pointer_area) hooks.item_command(command.code);
    }

    void execute(const ViewerCommand& command, std::uint8_t character) {
        switch (command.code) {
            case code::escape_key:
            case code::escape_button:
                if (call.marking)
                    apply(MarkingEvent::leave);
                else
                    st.done = true;
                return;
            default:
                break;
        }
        if (playing()) {
            execute_playing(command, character);
            return;
        }
        switch (command.code) {
            case code::tab_key:
                st.focus_on_bar = !st.focus_on_bar;
                return;
            default:
                break;
        }
        if (!call.marking) {
            hooks.item_command(command.code);
            return;
        }
        switch (command.code) {
            case code::up_key:
            case code::down_key:
            case code::left_key:
            case code::right_key:
                if (!st.focus_on_bar) move_cursor(command.code);
                break;
            case code::enter_key:
                if (!st.focus_on_bar) {
                    apply(MarkingEvent::mark, st.cursor.at);
                    st.title_point = st.cursor.at;
                }
                break;
            case code::pointer_area:
                if (command.pointer) {
                    apply(MarkingEvent::mark, *command.pointer);
                    st.title_point = *command.pointer;
                }
                break;
            case code::undo_button:
                apply(MarkingEvent::undo);
                break;
            case code::remove_button:
                apply(MarkingEvent::remove);
                break;
            case code::save_button:
            case code::continue_button:
                apply(MarkingEvent::save);
                break;
            default:
                break;
        }
    }

    void pass() {
        const std::vector<BarButton> row = row_buttons();
        const int count = static_cast<int>(row.size());
        static constexpr std::uint8_t pointer_codes[] = {code::pointer_area};
        WaitPlan plan;
        plan.bar = row;
        plan.bar_focus = &st.bar_focus;
        // A hotspot being marked is the hierarchy editor's work in hand: a
        // close of the window is the marking's Escape, back to the editor
        // and its own question, and only a second close ends the run.
        if (call.marking) plan.on_close = CloseAnswer::asks_as_escape;
        if (call.marking || playing()) {
            // After the buttons, so that they win where the areas overlap.
            plan.register_areas = [this](ScreenLayer& s) {
                s.set_area(PixelRect{0, 0, g().W - 1, g().H - 1}, 0, code::pointer_area, false);
            };
            plan.own_area_codes = pointer_codes;
        }
        if (!st.focus_on_bar) {
            plan.focus = WaitFocus::rest;
            plan.rest = [this](Driver&) {
                if (call.marking) return wait_with_crosshair();
                return playing() ? wait_while_playing() : wait_for_key();
            };
        }
        if (call.marking && count == 4) apply(MarkingEvent::pass_begins);
        if (call.marking) show_marking_title();
        const KeyContext keys{call.marking, !st.focus_on_bar};
        Command command{};
        {
            // The keys go however the wait ends, a run that ends in it too.
            const KeysInPlace in_place(hooks, keys);
            command = wait_for_command(screen(), plan);
            hooks.erase_button_row();
        }

        ViewerCommand chosen{static_cast<std::uint8_t>(command.code), {}};
        if (command.source == CommandSource::position)
            chosen.code = bar_index_command(command.position, count);
        // A press on the item while the row has the focus marks where it
        // was pressed, as it does with the focus on the item.
        else if (command.code == code::pointer_area)
            chosen.pointer = command.pointer;
        execute(chosen, command.source == CommandSource::other ? command.key.character : 0);
    }
};

}  // namespace

namespace {

// The window's title as it was before the marking, back whichever way the
// loop ends.
class TitleKept {
public:
    explicit TitleKept(Driver& driver) : driver_(driver), title_(driver.display_title()) {}
    ~TitleKept() { driver_.set_display_title(title_); }
    TitleKept(const TitleKept&) = delete;
    TitleKept& operator=(const TitleKept&) = delete;

private:
    Driver& driver_;
    std::string title_;
};

}  // namespace

LoopState run_viewer_command_loop(Designer& designer, ViewerHooks& hooks, const ViewerCall& call) {
    Loop loop{designer, hooks, call, nullptr, {}, {}};
    std::optional<TitleKept> title;
    if (call.marking) {
        loop.slot =
            &designer.called_item_table.at(static_cast<std::size_t>(designer.selected_slot));
        loop.st.saved_rectangle = hotspot_of(*loop.slot);
        loop.st.cursor.at =
            PixelPoint{loop.st.saved_rectangle.left_px, loop.st.saved_rectangle.top_px};
        loop.st.title_point = loop.st.cursor.at;
        title.emplace(designer.driver);
    }
    while (!loop.st.done) loop.pass();
    return loop.st;
}

}  // namespace vod
