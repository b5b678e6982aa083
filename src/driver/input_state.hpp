#pragma once
// State of the driver's waits: the tables handed over by the screen layer,
// the last event, the pointer and the list facility.

#include <span>

#include "driver/driver.hpp"
#include "driver/tables.hpp"
#include "driver/widgets/list_widget.hpp"
#include "driver/widgets/wait_loop.hpp"

namespace vod {

// What the list calls (51h, ACh, ADh, AEh, AFh) have set up for the next
// run list. The name blocks are the caller's, read in place; run list drops
// them when it returns, since the caller frees them afterwards.
struct ListSetup {
    std::span<const char> items{};
    std::span<const char> options{};
    ListStorage storage{};
    int storage_queries = 0;
    int count = 0;
    ListPlace place{};
    int text_width = 0;
};

struct InputState {
    const HotKeyTable* hot_keys = nullptr;
    PointingAreaView areas{};
    bool areas_on = false;
    bool input_started = false;
    bool pointer_shown = false;
    Event last_event{};
    ListSetup list{};
    CloseAnswer on_close = CloseAnswer::ends_run;
    // A close already came as an Escape and no input has followed it.
    bool close_asked = false;
};

// What a wait reports through: the areas count only while handed over.
inline WaitTables wait_tables(InputState& input) {
    WaitTables tables;
    tables.hot_keys = input.hot_keys;
    tables.areas = input.areas_on ? input.areas : PointingAreaView{};
    tables.on_close = input.on_close;
    tables.close_asked = &input.close_asked;
    return tables;
}

}  // namespace vod
