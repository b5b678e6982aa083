#pragma once
// The question boxes that are answered "  Yes   " (a button inside the box)
// or " Escape " (a button on the bar): the caller opens the box and writes
// its lines; this runs the answer. The focus starts on " Escape " and Tab
// moves it between the two; the Escape key and " Escape " answer no, Enter
// or a press on a button chooses that button.

#include <cstdint>

#include "screen/screen_layer.hpp"

namespace vod {

enum class [[nodiscard]] QuestionAnswer{yes, no};

// "  Yes   " at (row, col), its pointing area over the cells up to
// (right_col, bottom_row).
struct YesButton {
    int row = 0;
    int col = 0;
    int right_col = 0;
    int bottom_row = 0;
    std::uint8_t code = 0;
};

QuestionAnswer ask_yes_or_escape(ScreenLayer& screen, const YesButton& yes,
                                 std::uint8_t escape_code);

}  // namespace vod
