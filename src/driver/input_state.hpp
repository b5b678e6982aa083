#pragma once
// State of the driver's waits: the tables handed over by the screen layer,
// the last event, the pointer and the list facility.

#include <span>

#include "driver/driver.hpp"
#include "driver/tables.hpp"

namespace vod {

struct InputState {
    const HotKeyTable* hot_keys = nullptr;
    PointingAreaView areas{};
    bool areas_on = false;
    bool input_started = false;
    bool pointer_shown = false;
    Event last_event{};
};

}  // namespace vod
