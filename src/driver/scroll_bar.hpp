#pragma once
// A scroll bar's state: where it stands, its range and the position of its
// thumb. The driver keeps one vertical and one horizontal bar current;
// screens with several bars keep the others in ScrollBarState blocks.

#include <cstdint>

namespace vod {

struct ScrollBarState {
    bool vertical = true;
    bool shown = false;
    int fixed = 0;  // the column of a vertical bar, the row of a horizontal one
    int first = 0;  // first row or column
    int last = 0;   // last row or column
    std::int32_t range = 0;
    std::int32_t position = 0;
};

}  // namespace vod
