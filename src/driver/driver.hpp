#pragma once
// The software display driver. One method per function of the driver's
// function set, named as the function is named, with typed parameters in
// place of registers. The driver keeps a planar framebuffer of 8 x 8 text
// cells, draws, saves and restores screen areas, runs entries, lists, scroll
// bars and button bars, and turns keys and pointer choices into codes through
// the hot-key table and the pointing-area list that the screen layer hands
// over (and that the driver reads in place). It reaches the outside world only
// through its Backend.
//
// Every wait (wait_on_button_bar, run_bar_selection, line_entry, run_list,
// read_key) runs its own loop: it takes input from the backend, reports
// listed hot keys and chosen pointing areas as codes, and presents the screen
// before it waits and after every change.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "driver/backend.hpp"
#include "driver/font.hpp"
#include "driver/framebuffer.hpp"
#include "driver/geometry.hpp"
#include "driver/palette.hpp"
#include "driver/scroll_bar.hpp"
#include "driver/tables.hpp"
#include "os/memory.hpp"

namespace vod {

// Text modes: 80 columns of 8 x 8 cells.
enum class ScreenRows : int { rows25 = 25, rows43 = 43, rows60 = 60 };

struct ScreenInfo {
    int rows = 0;       // R
    int cols = 0;       // C
    int width_px = 0;   // W
    int height_px = 0;  // H
    int planes = 0;     // P
};

// The driver's eight colour settings, in the order set colours takes them:
// CL, DL, DH, BH, CH, AL, the high byte of SI, BL.
using ColourSettings = std::array<std::uint8_t, 8>;

// The last setting (BL) is read like the attribute of a text cell: its low
// three bits give the screen's background, the intensity bit is for the
// text.
inline constexpr std::size_t screen_attribute_setting = 7;
inline constexpr std::uint8_t black_screen = 0x00;
inline constexpr std::uint8_t blue_screen_bright_text = 0x09;

// The settings with the screen attribute replaced.
constexpr ColourSettings with_screen_attribute(ColourSettings colours, std::uint8_t attribute) {
    colours[screen_attribute_setting] = attribute;
    return colours;
}

// The designer's own settings, on the screen attribute the driver starts
// with: a black screen.
inline constexpr ColourSettings start_colours{1, 0, 1, 0, 2, 1, 0, black_screen};

// Where a button bar's buttons stand: the first button's cell, buttons per
// row, their count, the rows left free between button rows and the column
// pitch. Button i (from 0) stands at row + (i / per_row) * (1 + row_gap),
// col + (i % per_row) * pitch and is pitch - 2 columns wide.
struct ButtonBar {
    int row = 0;      // DH
    int col = 0;      // DL
    int per_row = 1;  // BH
    int count = 1;    // AL (0 counts as per_row)
    int row_gap = 2;  // SI
    int pitch = 10;   // DI
};

// How the wait that ended last ended, as read event reports it (the values
// are the driver's event kinds).
enum class EventKind : int {
    focused_button = 0,  // Enter chose the focused bar button
    key_or_area = 1,     // a hot key (code = scan code) or a plain area (area code)
    outside = 2,         // the pointer was pressed outside every area
    button_area = 3,     // a button's area (code = area code)
};

// What read event reports about the wait that ended last.
struct Event {
    EventKind kind = EventKind::focused_button;
    int code = 0;
    int index = 0;         // the focused bar button when the wait ended, from 1
    PixelPoint pointer{};  // where the pointer was when the wait ended
    KeyPair key{};         // the hot key that ended it, as the keyboard sent it
};

struct [[nodiscard]] EntryResult {
    int length = 0;  // characters in the text
    int code = 0;    // scan code of the key, or the area code, that ended it
};

struct [[nodiscard]] ListResult {
    int entry = 0;  // highlighted entry, from 1 (0 when the list is empty)
    int code = 0;   // scan code of the key, or the area code, that ended it
};

// What read key returns: a key (character, code = scan code), a chosen
// pointing area (code = area code), or anything else (the pointer moved or
// was pressed outside every area), after which callers that want a key or
// an area call again.
enum class KeyResultKind : int { key = 0, area = 1, other = 2 };
struct [[nodiscard]] KeyResult {
    KeyResultKind kind = KeyResultKind::key;
    std::uint8_t character = 0;
    std::uint8_t code = 0;
    PixelPoint pointer{};
};

// Called by read_key while it waits: in the window at a steady blink rate,
// headless at every wait step. It receives the pointer position.
using WaitCallback = std::function<void(PixelPoint pointer)>;

// Two values the list storage query hands back (a in DI, b in SI); the
// caller passes them on to list items and list options unchanged.
struct ListStorage {
    int a = 0;
    int b = 0;
};

// What closing the window means during a wait. A screen with changes
// pending asks its own question, as Escape would: the close comes to it as
// the Escape key. Otherwise, or when the window is closed a second time
// with no other input in between, the run ends as quitting ends it.
enum class CloseAnswer : std::uint8_t {
    ends_run,
    asks_as_escape,
    // A form whose entries hold nothing yet: a close asks only in a line
    // entry whose text has been changed during the wait.
    asks_when_entry_edited,
};

class Driver {
public:
    Driver(Backend& backend, Font font, ScreenRows rows = ScreenRows::rows60);

    // --- start and end -------------------------------------------------
    void start_display();                              // 07h
    void select_graphics_mode(int al);                 // 03h
    void reset_text_cursor(int al);                    // 27h
    void set_border_colour(int bh, int bl);            // 2Dh
    void reset_pointer(int al);                        // C7h
    ScreenInfo query_screen() const;                   // 23h
    int query_adapter() const;                         // A6h: 1 (25 rows), 2 (43), 5 (60)
    ColourSettings read_colours() const;               // A4h
    void set_colours(const ColourSettings& colours);   // A3h
    std::uint8_t read_mode_byte() const;               // 33h
    void set_mode_byte(std::uint8_t mode);             // 32h
    void set_hot_key_table(const HotKeyTable* table);  // C3h
    // CBh: AL = 1 hands the list over (read in place), AL = 0 drops it.
    void set_pointing_areas(PointingAreaView areas, bool on);
    void input_start();  // 79h
    void input_end();    // 69h
    void end_display();  // 09h

    // --- text ------------------------------------------------------------
    int cells_to_pixels(int cells) const;                                   // 4Ah
    void write_text(int row, int col, std::string_view text);               // 4Eh
    void write_text_second_style(int row, int col, std::string_view text);  // 0Ah
    void write_character(int row, int col, std::uint8_t character);         // 08h
    void clear_area(int row, int col, int cols, int rows);                  // 11h
    void highlight_area(int row, int col, int cols, int rows);              // 0Eh: inverts
    void clear_rows(int first_row);                                         // 42h: to the bottom

    // --- saved areas ---------------------------------------------------
    // 2Eh: the buffer the next open saves into and its close restores from,
    // and the buffer get image and put image use. Null names no buffer.
    void set_image_buffer(const BlockPtr& buffer);
    void open_panel(const CellBox& box);                                    // 1Ch
    void open_message_box(const CellBox& box);                              // 1Fh
    void open_notice_box(const CellBox& box);                               // 20h
    void close_box(const CellBox& box);                                     // 1Dh
    void open_window(const CellCorners& corners);                           // 2Ah
    void open_window_second_style(const CellCorners& corners);              // 4Fh
    void window_title(const CellCorners& corners, std::string_view title);  // 2Ch
    void close_window(const CellCorners& corners);                          // 2Bh
    void get_image(const PixelArea& area);  // 60h: screen -> image buffer
    void put_image(const PixelArea& area);  // 61h: image buffer -> screen

    // --- graphics --------------------------------------------------------
    void draw_frame(const PixelRect& rect);  // 49h
    // 97h: an exclusive-or frame: drawn twice, it leaves the screen as it was.
    void erase_frame(const PixelRect& rect);
    void draw_line(const PixelRect& rect);  // 48h: from (left, top) to (right, bottom)
    // Exclusive-or pieces: drawing one twice restores the screen.
    void draw_cross_centre(PixelPoint at);                            // 9Dh
    void draw_cross_across(int first_x_px, int y_px, int last_x_px);  // 9Eh
    void draw_cross_down(int x_px, int first_y_px, int last_y_px);    // 9Fh
    void clear_pixels(const PixelArea& area);  // 9Bh: to the background colour

    // --- controls --------------------------------------------------------
    void draw_button(int row, int col, std::string_view caption, int width_cols);  // C2h
    // The same, with the caption's character at `marked` (0-based) in the
    // marking colour: the key that works the button. It keeps its own
    // colour pair when the button takes or loses the focus.
    void draw_marked_button(int row, int col, std::string_view caption, int width_cols, int marked);
    // Names the button just drawn at the cells for those who cannot see the
    // screen (a page's screen reader), where its caption alone does not say
    // what it does: the button that shows an icon, in the `picture_rows`
    // above its caption cells. Only the caption cells count; a button drawn
    // over them, or the rows cleared, forgets the name.
    void name_button(int row, int col, int width_cols, std::string_view name, int picture_rows = 0);
    // BDh: edits `text` in place, at most last_col - first_col characters.
    EntryResult line_entry(int row, int first_col, int last_col, std::string& text,
                           int style_dh = 0, int style_dl = 3);
    // 95h / 94h: the text of the area moves up / down one row.
    void scroll_up(const CellCorners& area);
    void scroll_down(const CellCorners& area);
    // BEh / BFh: the text of the area moves left / right one column.
    void shift_left(const CellCorners& area);
    void shift_right(const CellCorners& area);

    // Scroll bars: a vertical and a horizontal one are current at a time;
    // B8h loads a saved bar state, B7h stores the current one.
    void create_vertical_bar(int first_row, int col, int last_row, std::int32_t range);  // B3h
    void vertical_bar_back(std::int32_t by);                                             // B4h
    void vertical_bar_forward(std::int32_t by);                                          // B5h
    void vertical_bar_position(std::int32_t position);                                   // B6h
    void create_horizontal_bar(int row, int first_col, int last_col, int di, int dx);    // 64h
    void horizontal_bar_back(std::int32_t by);                                           // 65h
    void horizontal_bar_forward(std::int32_t by);                                        // 66h
    void horizontal_bar_position(std::int32_t position);                                 // 67h
    void store_bar_state(ScrollBarState& state) const;                                   // B7h
    void load_bar_state(const ScrollBarState& state);                                    // B8h

    // The list facility. `names` is a block of zero-terminated names, read
    // in place until run_list returns.
    ListStorage list_storage_query();                                     // 51h
    void list_items(std::span<const char> names, ListStorage storage);    // ACh
    void list_options(std::span<const char> names, ListStorage storage);  // ADh
    void list_count(int count);                                           // AEh
    void list_geometry(int first_row, int left_col, int last_row, int right_col,
                       int text_width);  // AFh
    ListResult run_list();               // B0h

    // --- input -------------------------------------------------------------
    void pointer_on();   // 77h
    void pointer_off();  // 78h
    // 1Eh: focus on the first button. Returns the focused button, from 1.
    int wait_on_button_bar(const ButtonBar& bar);
    // 22h: focus on `focused` (from 1; 0 or out of range = the first).
    int run_bar_selection(const ButtonBar& bar, int focused);
    Event read_event() const;  // 6Ah
    // CEh: any key, or a chosen pointing area. With a callback, the driver
    // calls it while it waits (the hotspot crosshair).
    KeyResult read_key(const WaitCallback& callback = {});

    // --- the software video BIOS (interrupt 10h) -----------------------------
    void bios_set_palette_register(int reg, std::uint8_t value);  // AX = 1000h
    int bios_read_mode() const;                                   // AH = 0Fh
    void bios_set_mode(int mode);  // AH = 00h: clears, default palette

    // --- the window around the screen ----------------------------------------
    // The title of the window the screen is shown in (UTF-8): "vod" until
    // someone sets another. It is part of what is presented.
    void set_display_title(std::string_view title);
    const std::string& display_title() const;
    // While a child program runs: the display is the child's from the first
    // call to the second, which shows the screen again as it was.
    void lend_display();
    void take_display_back();
    // While the display is lent: waits at most timeout_ms for the user to
    // ask that the other program be ended (the window closed, or Ctrl+C).
    bool interrupt_requested(int timeout_ms);
    // What a close of the window means in the waits from now on (the screen
    // layer sets it for each of its waits and sets it back after).
    void set_close_answer(CloseAnswer answer);
    [[nodiscard]] CloseAnswer close_answer() const;

    // --- for backends and tests --------------------------------------------
    const Framebuffer& framebuffer() const;
    Framebuffer& framebuffer();
    const Palette& palette() const;
    const Font& font() const;
    ScreenView screen_view() const;
    void present();  // hands the screen to the backend

    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
    Backend& backend_;
};

}  // namespace vod
