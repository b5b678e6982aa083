#pragma once
// The driver's colour scheme: colour indices (0..15, shown through the
// palette registers; the names below are those of the default palette).
// Everything the driver draws takes its colours from here, so that the
// widgets and the drawing core agree on how a focused button, an entry field
// or a highlight looks.
//
// The screen background is the one colour that callers change at run time:
// it is the eighth byte (BL) of the driver's colour settings, and
// `screen_background` is only its value before anyone sets the colours.

#include <cstdint>

namespace vod::style {

namespace colour {
inline constexpr std::uint8_t black = 0;
inline constexpr std::uint8_t blue = 1;
inline constexpr std::uint8_t green = 2;
inline constexpr std::uint8_t cyan = 3;
inline constexpr std::uint8_t red = 4;
inline constexpr std::uint8_t magenta = 5;
inline constexpr std::uint8_t brown = 6;
inline constexpr std::uint8_t light_grey = 7;
inline constexpr std::uint8_t dark_grey = 8;
inline constexpr std::uint8_t light_blue = 9;
inline constexpr std::uint8_t light_green = 10;
inline constexpr std::uint8_t light_cyan = 11;
inline constexpr std::uint8_t light_red = 12;
inline constexpr std::uint8_t light_magenta = 13;
inline constexpr std::uint8_t yellow = 14;
inline constexpr std::uint8_t white = 15;
}  // namespace colour

// Before set colours is called (the mode set clears to black as well).
inline constexpr std::uint8_t screen_background = colour::black;

// Panels, message and notice boxes and window interiors: a light grey face
// with a raised bevel. write_text and clear_area paint on this face.
inline constexpr std::uint8_t panel_background = colour::light_grey;
inline constexpr std::uint8_t panel_text = colour::black;
inline constexpr std::uint8_t bevel_light = colour::white;
inline constexpr std::uint8_t bevel_shadow = colour::dark_grey;
inline constexpr std::uint8_t outline = colour::black;
inline constexpr std::uint8_t notice_outline = colour::blue;

// write_text_second_style: labels and markers, on the panel face.
inline constexpr std::uint8_t second_text = colour::blue;

// Windows: a double-line frame with the title in a strip of its own colour;
// the second style has a single-line frame and a quieter title.
inline constexpr std::uint8_t window_background = panel_background;
inline constexpr std::uint8_t window_frame = colour::black;
inline constexpr std::uint8_t window_title_background = colour::blue;
inline constexpr std::uint8_t window_title_text = colour::white;
inline constexpr std::uint8_t second_window_frame = colour::blue;
inline constexpr std::uint8_t second_title_background = colour::cyan;
inline constexpr std::uint8_t second_title_text = colour::black;

// Buttons: caption cells in these two colours, with a dark shadow below and
// to the right. The focused button swaps to the focus colours.
inline constexpr std::uint8_t button_background = colour::cyan;
inline constexpr std::uint8_t button_text = colour::black;
inline constexpr std::uint8_t button_shadow = colour::black;
inline constexpr std::uint8_t focus_background = colour::red;
inline constexpr std::uint8_t focus_text = colour::white;
// A caption's marked character (the key that works the button), unfocused
// and focused.
inline constexpr std::uint8_t button_mark = colour::blue;
inline constexpr std::uint8_t focus_mark = colour::yellow;

// Line entries being edited, and the cursor cell inside them.
inline constexpr std::uint8_t entry_background = colour::white;
inline constexpr std::uint8_t entry_text = colour::black;
inline constexpr std::uint8_t cursor_background = colour::black;
inline constexpr std::uint8_t cursor_text = colour::white;

// Frames drawn with draw_frame and lines drawn with draw_line.
inline constexpr std::uint8_t frame_line = colour::black;

// highlight_area exclusive-ors every pixel with this mask, so black on light
// grey turns white on dark grey and a second highlight restores the cells.
inline constexpr std::uint8_t highlight_mask = 0x0F;
// A list's selected row (for the list widget).
inline constexpr std::uint8_t highlight_background = colour::dark_grey;
inline constexpr std::uint8_t highlight_text = colour::white;

// Exclusive-or figures (hotspot rectangle, corner marker, crosshair) flip
// every plane, which shows on any picture.
inline constexpr std::uint8_t xor_mask = 0x0F;

// Scroll bars: arrow cells at both ends, a stippled track and a solid thumb.
inline constexpr std::uint8_t scroll_track = colour::dark_grey;
inline constexpr std::uint8_t scroll_track_background = colour::light_grey;
inline constexpr std::uint8_t scroll_thumb = colour::blue;
inline constexpr std::uint8_t scroll_arrow_background = colour::light_grey;
inline constexpr std::uint8_t scroll_arrow = colour::black;

}  // namespace vod::style
