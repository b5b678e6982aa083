#pragma once
// The item form shared by the viewable item screens: the screen header, the
// field panels with their labels, boxes, entries and pointing areas, in the
// text-button layout (four fields) or the icon-button layout (five). The
// decision tables (progress states, the Enter rules, the layout switch,
// field movement) are pure functions; the drawing functions reach the screen
// only through the driver and the screen layer and take their values from
// the current item record. Fields are numbered 1 to 5 from the top: field k
// has its panel from row 4k - 1, its label on row 4k and its entry on row
// 4k + 1 from column 6.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "context/designer.hpp"

namespace vod {

enum class ItemLayout : int { from_record = 0, text_button = 1, icon_button = 2 };

// How far the add editor has revealed the form; the values are fixed (tens
// digit: the layout).
enum class ProgressState : int {
    text_new = 0,
    text_button_given = 1,
    text_item_path_given = 2,
    text_actuation_passed = 5,
    text_complete = 9,
    icon_new = 10,
    icon_path_given = 11,
    icon_item_path_given = 12,
    icon_name_given = 13,
    icon_actuation_passed = 16,
    icon_complete = 19,
};

inline constexpr std::array<ProgressState, 11> all_progress_states{
    ProgressState::text_new,
    ProgressState::text_button_given,
    ProgressState::text_item_path_given,
    ProgressState::text_actuation_passed,
    ProgressState::text_complete,
    ProgressState::icon_new,
    ProgressState::icon_path_given,
    ProgressState::icon_item_path_given,
    ProgressState::icon_name_given,
    ProgressState::icon_actuation_passed,
    ProgressState::icon_complete,
};

struct ProgressInfo {
    ItemLayout layout = ItemLayout::text_button;
    int fields_shown = 1;
    bool complete = false;  // the item may be saved
};
ProgressInfo progress_info(ProgressState state);

// The state of the other layout, keeping the progress that has a counterpart.
ProgressState switched_state(ProgressState state);

// What a field edits.
enum class FieldValue {
    button_text,
    icon_path,
    item_path,
    item_name,
    actuation_char,
    report_start_line
};

struct FormFieldRule {
    std::string_view label;
    int width = 0;  // characters the entry takes
    FieldValue value = FieldValue::item_path;
};
int field_count(ItemLayout layout);  // 4 or 5 (the text-button layout for from_record)
FormFieldRule form_field_rule(ItemLayout layout, int field);
ItemLayout layout_of_record(const ItemRecord& record);  // from button_text

// The entry a save refuses to go without, in the layout's order of checks:
// the message to show and the field that becomes current. Nothing when the
// entries are complete.
struct MissingEntry {
    std::string_view message;
    int field = 0;
};
std::optional<MissingEntry> missing_entry(const ItemRecord& record, ItemLayout layout);

// A saved item keeps only the fields of its layout: a text-button item has
// no icon path or item name, an icon-button item no button text.
void keep_layout_fields(ItemRecord& record, ItemLayout layout);
ItemLayout other_layout(ItemLayout layout);

// Pointing area codes: FFh for field 1 down to FBh for field 5; 0 / no field.
std::uint8_t field_area_code(int field);
int field_of_area_code(int code);

// Enter in the add editor on `field` (the line entry returned length 0 when
// `entry_empty`). `revealed` is the field whose panel opens (0: none); with
// `switch_layout` the layout switch is to run and `state` is the state after it.
struct [[nodiscard]] AddEnterOutcome {
    ProgressState state = ProgressState::text_new;
    int field = 1;
    int revealed = 0;
    bool switch_layout = false;
};
AddEnterOutcome add_editor_enter(ProgressState state, int field, bool entry_empty);

// Enter in the change editor, where all fields of the layout are shown (on
// field 3 of the icon-button layout the entry is the item name).
struct [[nodiscard]] ChangeEnterOutcome {
    int field = 1;
    bool switch_layout = false;
};
ChangeEnterOutcome change_editor_enter(ItemLayout layout, int field, bool entry_empty);

// Up, Down, Home and End (scan codes) with `fields_shown` fields on screen;
// any other code leaves the field as it is.
int field_after_key(int field, int key_code, int fields_shown);

// The report starting line: leading blanks and tabs skipped, an optional sign,
// decimal digits up to the first other character, in 32 bits (wrapping); no
// digits give 0. Shown as signed decimal, as nothing for 0.
std::int32_t report_line_value(std::string_view text);
std::string report_line_text(std::int32_t value);

// The header's item number: the signed 16-bit value of its low 16 bits.
std::string item_number_text(std::int32_t number);

// The entry buffers of the two fields that are not record texts: the
// actuation character as a text of at most one character and the report
// starting line as a text of at most ten.
struct FieldBuffers {
    std::string actuation;
    std::string report_line;
};
FieldBuffers buffers_from_record(const ItemRecord& record);

// --- drawing -------------------------------------------------------------

// Clears the header area and draws rows 0 to 3 ("mode: add    ",
// "mode: change " or empty for the browse screen), without the item number.
void draw_item_header(Designer& designer, std::string_view mode_text);
// Clears the old digits at row 1, column 14 and writes the number.
void show_item_number(Designer& designer, std::int32_t number);

// Opens field k's panel (saving under it into the current image buffer),
// writes its label and draws its box.
void reveal_field(Designer& designer, ItemLayout layout, int field);
void close_field_panel(Designer& designer, int field);
// Writes the field's current value from the current item record.
void show_field_value(Designer& designer, ItemLayout layout, int field);

// Both hand `buffer` to the driver, clear the screen from row 3 down, draw
// the rule again and then the panels, labels, boxes and values of the fields
// shown in the state / of the layout (from_record: from button_text).
void draw_form_for_state(Designer& designer, const BlockPtr& buffer, ProgressState state);
void show_stored_item(Designer& designer, const BlockPtr& buffer, ItemLayout layout);

// Runs the line entry of `field`; text fields are edited in the current item
// record, the actuation character and the report starting line through
// `buffers`, and their record values are set when the entry ends.
EntryResult edit_current_field(Designer& designer, ItemLayout layout, int field,
                               FieldBuffers& buffers);

// The pointing areas of fields 1 to fields_shown (each over its box), and
// their removal (all five).
void register_field_areas(Designer& designer, ItemLayout layout, int fields_shown);
void remove_field_areas(Designer& designer);

// The add editor's layout switch on screen: relabels, opens or closes panels
// and shows the values again; returns the new state. The record is not
// changed.
ProgressState switch_layout(Designer& designer, ProgressState state);

}  // namespace vod
