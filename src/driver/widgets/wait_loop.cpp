/*
 * Turns raw backend events into widget inputs and drives one wait from its first drawing to its
 * ending code. In the loop an event passes through close_as_input, which may swap a close for an
 * Escape, then through classify_input, which consults the hot keys and areas, and last to the
 * widget's apply hook. The helpers keep no state of their own; what outlives a wait is the
 * caller's close_asked flag. read_key_outcome stands apart from the loop and turns an already
 * classified input into a key result.
 */
#include "driver/widgets/wait_loop.hpp"

#include <chrono>

#include "os/faults.hpp"

namespace vod {

bool hot_key_listed(const HotKeyTable* table, KeyPair key) {
    if (table == nullptr) return false;
    for (const KeyPair& entry : *table) {
        // This test must come before the character-only one below: a (0, 0) entry would otherwise
        // match any key whose character is 0.
        if (entry.character == 0 && entry.scan == 0) return false;
        if (entry.scan == 0) {
            if (entry.character == key.character) return true;
            continue;
        }
        // The entry's scan code is not 0 from here on: (0, 59) matches the keys (0, 59) and (224,
        // 59), while (13, 28) does not match (10, 28).
        if (entry.scan != key.scan) continue;
        // Extended keys are listed with character 0 and stand for their scan
        // code whatever character the keyboard sends with it.
        if (entry.character == 0 || entry.character == key.character) return true;
    }
    return false;
}

const AreaRecord* area_at(PointingAreaView areas, PixelPoint point) {
    // List order decides between overlapping areas. An area with left 10 and right 19 covers ten
    // pixel columns.
    for (const AreaRecord* area : areas) {
        if (area == nullptr) continue;
        if (point.x_px >= area->left_px && point.x_px <= area->right_px &&
            point.y_px >= area->top_px && point.y_px <= area->bottom_px)
            return area;
    }
    return nullptr;
}

bool classify_input(const InputEvent& event, const HotKeyTable* hot_keys, PointingAreaView areas,
                    bool blink, WaitInput& input) {
    // Starts from a fresh input so that nothing of an earlier event shows through; the caller's
    // input is overwritten even when the answer is false.
    input = WaitInput{};
    input.pointer = PixelPoint{event.x_px, event.y_px};
    switch (event.type) {
        case InputEvent::Type::none:
            input.type = WaitInput::Type::tick;
            input.blink = blink;
            return true;
        case InputEvent::Type::key:
            input.type = hot_key_listed(hot_keys, event.key) ? WaitInput::Type::hot_key
                                                             : WaitInput::Type::key;
            input.key = event.key;
            return true;
        case InputEvent::Type::press:
            if (const AreaRecord* area = area_at(areas, input.pointer)) {
                input.type = WaitInput::Type::area;
                input.area_kind = area->kind;
                input.area_code = area->code;
            } else {
                input.type = WaitInput::Type::press;
            }
            return true;
        case InputEvent::Type::motion:
            input.type = WaitInput::Type::motion;
            return true;
        case InputEvent::Type::release:
        // run_wait has already turned a close into an Escape or ended the run by now, so from
        // there only releases take this way out.
        case InputEvent::Type::close:
            return false;
    }
    return false;
}

std::optional<KeyResult> read_key_outcome(const WaitInput& input, PixelPoint pointer_now) {
    switch (input.type) {
        case WaitInput::Type::tick:
            return std::nullopt;
        case WaitInput::Type::key:
        case WaitInput::Type::hot_key:
            return KeyResult{KeyResultKind::key, input.key.character, input.key.scan, pointer_now};
        case WaitInput::Type::area:
            // The area code takes the place a key's scan code has, with character 0; the kind
            // tells the two apart.
            return KeyResult{KeyResultKind::area, 0, input.area_code, input.pointer};
        case WaitInput::Type::press:
        case WaitInput::Type::motion:
            return KeyResult{KeyResultKind::other, 0, 0, input.pointer};
    }
    return std::nullopt;
}

std::optional<InputEvent> close_as_input(const InputEvent& event, CloseAnswer answer,
                                         bool& close_asked) {
    if (event.type != InputEvent::Type::close) {
        // A timeout leaves the flag alone: close, tick, close ends the run, while close, key,
        // close asks a second time.
        if (event.type != InputEvent::Type::none) close_asked = false;
        return event;
    }
    if (answer != CloseAnswer::asks_as_escape || close_asked) return std::nullopt;
    close_asked = true;
    InputEvent escape;
    escape.type = InputEvent::Type::key;
    escape.key = KeyPair{0x1B, scan::escape};
    return escape;
}

int run_wait(Backend& backend, const WaitTables& tables, const WaitHooks& hooks) {
    using Clock = std::chrono::steady_clock;
    // A tick blinks only when the backend really waited for it: the script
    // backend answers at once, so a cursor never blinks in a headless run and
    // every screen it checks is the same from run to run.
    constexpr auto blink_wait = std::chrono::milliseconds(blink_interval_ms * 4 / 5);

    // The power-cut test sees where the user is asked for input.
    file_record_wait();
    hooks.draw();
    hooks.present();
    for (;;) {
        const auto asked = Clock::now();
        bool unrecorded = false;
        // Worked out anew for each event, since the entry may become edited during the wait.
        // Without an entry_edited function the entry counts as unedited.
        CloseAnswer answer = tables.on_close;
        if (answer == CloseAnswer::asks_when_entry_edited)
            answer = tables.entry_edited && tables.entry_edited() ? CloseAnswer::asks_as_escape
                                                                  : CloseAnswer::ends_run;
        const std::optional<InputEvent> given =
            close_as_input(backend.wait_input(blink_interval_ms), answer,
                           tables.close_asked ? *tables.close_asked : unrecorded);
        // Closed with nothing to lose, or closed again: the run ends as
        // quitting ends it.
        if (!given) throw RunEnded{0};
        const InputEvent& event = *given;
        // The threshold is 250 * 4 / 5 = 200 ms, so a timeout that comes back after 210 ms still
        // blinks.
        const bool blink =
            event.type == InputEvent::Type::none && Clock::now() - asked >= blink_wait;
        WaitInput input;
        // A dropped event goes back to waiting with a new start time, so the blink interval starts
        // over.
        if (!classify_input(event, tables.hot_keys, tables.areas, blink, input)) continue;
        const Step step = hooks.apply(input);
        // Drawn before the ending is looked at, so that the widget's last look reaches the screen
        // before the wait returns.
        if (step.changed) {
            hooks.draw();
            hooks.present();
        }
        if (step.ended) return step.code;
    }
}

}  // namespace vod
