#pragma once
// The command loop both viewers run: a button row on text row R - 2, a
// keyboard focus that moves between the shown item and that row with Tab,
// one input wait per pass and a dispatch on the resulting command code. In
// plain viewing the row holds " Escape " only; in hotspot marking it offers
// " Remove " (when the slot has a hotspot), "  Undo  ", "  Save  " or
// "Continue", and " Escape ", and the user draws the hotspot rectangle of
// the selected slot of the called item table with the pointer or with the
// cursor keys and Enter. The loop changes only that in-memory slot.
//
// A viewer puts its picture or report on the screen, fills a ViewerHooks,
// calls run_viewer_command_loop and tears down when it returns. The loop
// takes the saved rectangle from the selected slot and puts the hotspot
// cursor on its first corner itself. While a hotspot is marked the window's
// title shows the coordinates (marking_title.hpp): those of the crosshair
// after a cursor key, those of the pointer after it moved.
//
// Played (ViewerCall::play), the loop is plain viewing in which a press on
// the item or an actuation character may choose one of the item's called
// items (play_targets.hpp), and Tab shows their rectangles instead of moving
// the focus.

#include <cstdint>

#include "context/designer.hpp"
#include "context/hierarchy_record.hpp"
#include "driver/geometry.hpp"
#include "os/memory.hpp"
#include "screen/button_codes.hpp"
#include "screen/screen_wait.hpp"
#include "viewer/play_targets.hpp"

namespace vod {

// Command codes: keys by their scan codes, buttons and areas by the codes the
// loop registers. The report's own codes (paging keys, its arrow areas
// 93h..96h) reach it through ViewerHooks::item_command.
namespace viewer_code {
inline constexpr std::uint8_t escape_key = scan::escape;
inline constexpr std::uint8_t tab_key = scan::tab;
inline constexpr std::uint8_t enter_key = scan::enter;
inline constexpr std::uint8_t up_key = scan::up;
inline constexpr std::uint8_t left_key = scan::left;
inline constexpr std::uint8_t right_key = scan::right;
inline constexpr std::uint8_t down_key = scan::down;
inline constexpr std::uint8_t continue_button = button_code::continue_button;
inline constexpr std::uint8_t escape_button = button_code::escape_button;
inline constexpr std::uint8_t undo_button = 0x89;
inline constexpr std::uint8_t save_button = 0x91;
inline constexpr std::uint8_t remove_button = 0x9A;
inline constexpr std::uint8_t pointer_area = 0x9D;  // the whole screen, marking only
}  // namespace viewer_code

// The hotspot rectangle of a hierarchy record; all four 0 means none.
PixelRect hotspot_of(const HierarchyRecord& record);
void set_hotspot(HierarchyRecord& record, const PixelRect& rect);
bool is_empty_hotspot(const PixelRect& rect);

enum class MarkingState : int {
    nothing_drawn = 0,
    first_corner_set = 1,
    new_rectangle_drawn = 2,
    existing_shown = 3,
};

// What happens to the marking, one event at a time.
enum class MarkingEvent : int {
    pass_begins,  // a pass draws its row; `record_set`: the slot has a hotspot
    mark,         // pointer pressed, or Enter at the cursor
    undo,
    remove,
    save,     // "  Save  " or "Continue"
    leave,    // Escape key or " Escape " button
    abandon,  // the abandon-changes confirmation answered Continue
};

// The figures drawn in exclusive-or mode; drawing one twice removes it.
enum class Figure : int { none, corner_marker, new_rectangle, saved_rectangle };

enum class CornerEffect : int {
    keep,
    set_first_corner,   // first corner = the marking position
    set_new_rectangle,  // new rectangle = first corner and position, ordered
    clear,              // first corner and new rectangle back to 0
};

enum class RecordEffect : int { none, saved_written_back, cleared, new_written };
enum class ResultEffect : int { untouched, set_one, set_zero };

// One row of the marking state table. The loop applies it in this order:
// draw `erase` (with the corners before the event), update the corners,
// draw `draw` (with the corners after it), change the slot and the result
// flag, ask the abandon-changes confirmation, end the loop.
struct MarkingStep {
    MarkingState next = MarkingState::nothing_drawn;
    Figure erase = Figure::none;
    CornerEffect corners = CornerEffect::keep;
    Figure draw = Figure::none;
    RecordEffect record = RecordEffect::none;
    ResultEffect result = ResultEffect::untouched;
    bool ask_abandon = false;
    bool ends = false;
    friend bool operator==(const MarkingStep&, const MarkingStep&) = default;
};

// The marking state table as a pure function. `saved_set`: the rectangle the
// slot had when viewing began is not all zero; `record_set`: the slot's
// rectangle in memory is not all zero now.
MarkingStep marking_step(MarkingState state, MarkingEvent event, bool saved_set, bool record_set);

// The bar index the selection returned, with the button count, to the
// command it chooses: count 1 always " Escape "; count 3 skips " Remove ".
std::uint8_t bar_index_command(int index, int count);

// The hotspot cursor the crosshair blinks at, and whether it is on screen.
struct HotspotCursor {
    PixelPoint at{};
    bool crosshair_shown = false;
};

// One instance per viewer call.
struct LoopState {
    bool done = false;
    bool focus_on_bar = false;  // false: the picture or report has the focus
    MarkingState marking_state = MarkingState::nothing_drawn;
    PixelRect saved_rectangle{};  // all 0 in plain viewing
    PixelPoint first_corner{};
    PixelRect new_rectangle{};  // already ordered
    BarFocus bar_focus{BarMemory::choices_on_the_bar};
    HotspotCursor cursor{};
    PixelPoint title_point{};       // marking: the point the title shows
    bool rectangles_shown = false;  // playing: Tab showed the hotspots
};

// For the key hooks: the mode and the focus of the coming wait.
struct KeyContext {
    bool marking = false;
    bool focus_on_item = true;  // false: the button row has the focus
};

// What each viewer plugs into the loop.
class ViewerHooks {
public:
    virtual ~ViewerHooks() = default;
    // After every wait: takes the button row off the screen (the picture
    // puts its saved bottom strip back, the report clears the bar rows).
    virtual void erase_button_row() = 0;
    // Before every wait: puts the viewer's keys for this mode and focus into
    // the hot-key table; after it, remove_keys gets the same context and
    // takes the same keys out. Tab and Escape need no entry: the screen layer
    // keeps both in the table at all times.
    virtual void add_keys(const KeyContext& context) = 0;
    virtual void remove_keys(const KeyContext& context) = 0;
    // Plain viewing only: every command the loop does not handle itself
    // (anything but Escape, the " Escape " button and Tab), whichever has
    // the focus. The report scrolls on its keys and arrow areas; the
    // picture ignores it.
    virtual void item_command(std::uint8_t code) = 0;
};

// How the viewer was called (the arguments of view item).
struct ViewerCall {
    BlockPtr caller_buffer;  // may be null
    bool marking = false;
    std::int16_t* result_flag = nullptr;  // marking only
    bool save_button = false;             // "  Save  " (true) or "Continue"
    ViewerPlay* play = nullptr;           // plain viewing only: the application played
};

// Runs passes until the user leaves. With marking on, edits the rectangle of
// designer.called_item_table[designer.selected_slot], which must be a valid
// slot. Returns the final loop state (for tests).
LoopState run_viewer_command_loop(Designer& designer, ViewerHooks& hooks, const ViewerCall& call);

}  // namespace vod
