#pragma once
// What every wait of the driver shares: the input a widget sees (backend
// events with listed hot keys and chosen pointing areas already told apart),
// the step a widget answers with, and the loop that pulls input, applies it,
// redraws and presents. Widgets stay pure: they never see the backend, the
// tables or the clock.

#include <cstdint>
#include <functional>
#include <optional>

#include "driver/backend.hpp"
#include "driver/driver.hpp"
#include "driver/geometry.hpp"
#include "driver/keys.hpp"
#include "driver/tables.hpp"

namespace vod {

// The cell row or column a pixel coordinate lies in (pixels left of or
// above the screen give negative cells).
constexpr int cell_of_px(int px) {
    return px >= 0 ? px / cell_size_px : -((-px + cell_size_px - 1) / cell_size_px);
}

struct WaitInput {
    enum class Type : std::uint8_t {
        tick,     // the backend returned nothing within the timeout
        key,      // a key the hot-key table does not list
        hot_key,  // a key the hot-key table lists
        area,     // the pointer was pressed on a pointing area
        press,    // the pointer was pressed outside every area
        motion,   // the pointer moved
    };
    Type type = Type::tick;
    KeyPair key{};               // key, hot_key
    std::uint8_t area_kind = 1;  // area: 0 for a button's area, 1 for a plain one
    std::uint8_t area_code = 0;  // area
    PixelPoint pointer{};        // area, press, motion
    bool blink = false;          // tick: a blink interval has really passed
};

// A widget's answer to one input.
struct Step {
    bool ended = false;
    bool changed = false;  // the widget's look changed: draw and present
    int code = 0;          // when ended

    static constexpr Step keep() { return {}; }
    static constexpr Step redraw() { return {false, true, 0}; }
    static constexpr Step end(int code, bool changed = true) { return {true, changed, code}; }
};

// Whether the table lists the key. Entries with character 0 (extended keys)
// match on the scan code alone; entries with scan code 0 and a character
// match that character from whichever key types it (the key's place differs
// from one keyboard layout to the next); the others match on both bytes.
// The first (0, 0) entry ends the table. A null table lists nothing.
bool hot_key_listed(const HotKeyTable* table, KeyPair key);

// The first area of the list whose rectangle holds the point, all four edges
// included; null when none does.
const AreaRecord* area_at(PointingAreaView areas, PixelPoint point);

// Sorts a backend event into a widget input. Releases give nothing (the press
// before them already counted). `areas` is empty while the list is dropped.
bool classify_input(const InputEvent& event, const HotKeyTable* hot_keys, PointingAreaView areas,
                    bool blink, WaitInput& input);

// What read key makes of an input: a key (listed or not) is kind 0, a chosen
// area kind 1, a press elsewhere or a motion kind 2; a tick is nothing (the
// wait goes on). `pointer_now` is where the pointer stands for a key.
std::optional<KeyResult> read_key_outcome(const WaitInput& input, PixelPoint pointer_now);

// The wait loop: draws and presents, then pulls events (ticking at the blink
// rate), hands each to `apply`, and draws and presents again after every
// change, until `apply` ends the wait. Returns the ending code.
struct WaitHooks {
    std::function<Step(const WaitInput&)> apply;
    std::function<void()> draw;
    std::function<void()> present;
};

struct WaitTables {
    const HotKeyTable* hot_keys = nullptr;
    PointingAreaView areas{};
    CloseAnswer on_close = CloseAnswer::ends_run;
    // For asks_when_entry_edited: whether the wait's entry has been edited.
    std::function<bool()> entry_edited;
    // Kept from wait to wait: a close came as an Escape and no input has
    // followed it yet. Null: every close is the first.
    bool* close_asked = nullptr;
};

// The input a close of the window becomes in a wait: the Escape key when
// the wait asks (`answer` asks_as_escape, and no close has come as one
// since the last input), else nothing, and the run is to end. Records in `close_asked` what it did;
// any other input clears it.
[[nodiscard]] std::optional<InputEvent> close_as_input(const InputEvent& event, CloseAnswer answer,
                                                       bool& close_asked);

inline constexpr int blink_interval_ms = 250;

int run_wait(Backend& backend, const WaitTables& tables, const WaitHooks& hooks);

}  // namespace vod
