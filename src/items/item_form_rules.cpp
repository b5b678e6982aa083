// The item form's decision tables: pure functions over the progress state,
// the layout and the current field.

#include <algorithm>

#include "items/item_bar.hpp"
#include "items/item_form.hpp"

namespace vod {
namespace {

using S = ProgressState;

// Position here is the form's field number less one, since form_field_rule reads entry k - 1. The
// field numbers written out in add_editor_enter, change_editor_enter and missing_entry rely on
// this order.
constexpr std::array<FormFieldRule, 4> text_fields{{
    {"Button text:", 40, FieldValue::button_text},
    {"Item path\\filename:", 60, FieldValue::item_path},
    {"Actuation character:", 1, FieldValue::actuation_char},
    {"Report starting line:", 10, FieldValue::report_start_line},
}};

// The item name sits third, so the actuation character is field 4 here but field 3 in the text
// layout, and the report line is 5 instead of 4. The item path is field 2 in both.
constexpr std::array<FormFieldRule, 5> icon_fields{{
    {"Button icon path\\filename:", 60, FieldValue::icon_path},
    {"Item path\\filename:", 60, FieldValue::item_path},
    {"Item name:", 40, FieldValue::item_name},
    {"Actuation character:", 1, FieldValue::actuation_char},
    {"Report starting line:", 10, FieldValue::report_start_line},
}};

}  // namespace

// The number is how many fields the state shows, and it agrees with add_editor_enter: the step
// that enters icon_name_given reveals field 4, and that state answers 4 here. A complete state
// shows no more than the one before it; just the flag differs.
ProgressInfo progress_info(ProgressState state) {
    const ItemLayout text = ItemLayout::text_button;
    const ItemLayout icon = ItemLayout::icon_button;
    switch (state) {
        case S::text_new:
            return {text, 1, false};
        case S::text_button_given:
            return {text, 2, false};
        case S::text_item_path_given:
            return {text, 3, false};
        case S::text_actuation_passed:
            return {text, 4, false};
        case S::text_complete:
            return {text, 4, true};
        case S::icon_new:
            return {icon, 1, false};
        case S::icon_path_given:
            return {icon, 2, false};
        case S::icon_item_path_given:
            return {icon, 3, false};
        case S::icon_name_given:
            return {icon, 4, false};
        case S::icon_actuation_passed:
            return {icon, 5, false};
        case S::icon_complete:
            return {icon, 5, true};
    }
    // Reached only by a value that is none of the enumerators above; it is treated as a new text
    // item.
    return {text, 1, false};
}

// Matches states by which fields have been reached, not by their count. text_item_path_given shows
// three fields, up to the actuation character; in the icon layout that character is field 4, so
// the match is icon_name_given, which shows four.
ProgressState switched_state(ProgressState state) {
    switch (state) {
        case S::text_new:
            return S::icon_new;
        case S::text_button_given:
            return S::icon_path_given;
        case S::text_item_path_given:
            return S::icon_name_given;
        case S::text_actuation_passed:
            return S::icon_actuation_passed;
        case S::text_complete:
            return S::icon_complete;
        case S::icon_new:
            return S::text_new;
        case S::icon_path_given:
            return S::text_button_given;
        // The third field shown here is the item name, which the text layout lacks, so progress
        // drops back to the item path. Switching twice from this state therefore ends in
        // icon_path_given, not here.
        case S::icon_item_path_given:
            return S::text_button_given;
        case S::icon_name_given:
            return S::text_item_path_given;
        case S::icon_actuation_passed:
            return S::text_actuation_passed;
        case S::icon_complete:
            return S::text_complete;
    }
    return S::text_new;
}

int field_count(ItemLayout layout) {
    return layout == ItemLayout::icon_button ? 5 : 4;
}

FormFieldRule form_field_rule(ItemLayout layout, int field) {
    // Clamping keeps the index inside the table: field 0 reads the first rule, and field 5 in the
    // text layout reads the fourth.
    const int k = std::clamp(field, 1, field_count(layout));
    if (layout == ItemLayout::icon_button) return icon_fields[static_cast<std::size_t>(k - 1)];
    return text_fields[static_cast<std::size_t>(k - 1)];
}

// The layout is not looked up but inferred: a record with neither button text nor icon path counts
// as an icon button.
ItemLayout layout_of_record(const ItemRecord& record) {
    return record.button_text.empty() ? ItemLayout::icon_button : ItemLayout::text_button;
}

ItemLayout other_layout(ItemLayout layout) {
    return layout == ItemLayout::icon_button ? ItemLayout::text_button : ItemLayout::icon_button;
}

// Fields 1 to 5 become 0xFF down to 0xFB, and 0 stands for no field. The layout is not considered,
// so 5 gets a code even for a text button.
std::uint8_t field_area_code(int field) {
    if (field < 1 || field > 5) return 0;
    return static_cast<std::uint8_t>(0x100 - field);
}

// Inverse of field_area_code: 0xFD gives 3, and a code outside the five gives 0.
int field_of_area_code(int code) {
    return code >= 0xFB && code <= 0xFF ? 0x100 - code : 0;
}

// The outcome holds the new state, the field to go to, the field newly shown (0 for none) and
// whether the layout was switched. Progress advances only when Enter is pressed on the last field
// shown; on an earlier one the state stays and just the field moves.
AddEnterOutcome add_editor_enter(ProgressState state, int field, bool entry_empty) {
    const AddEnterOutcome stay{state, field, 0, false};
    const auto move_to = [&](int next) { return AddEnterOutcome{state, next, 0, false}; };
    const auto reveal = [](ProgressState next, int k) {
        return AddEnterOutcome{next, k, k, false};
    };
    switch (field) {
        case 1:
            // An empty first field switches layouts from any state, a complete one included, and
            // stays on field 1.
            if (entry_empty) return AddEnterOutcome{switched_state(state), 1, 0, true};
            if (state == S::text_new) return reveal(S::text_button_given, 2);
            if (state == S::icon_new) return reveal(S::icon_path_given, 2);
            return move_to(2);
        case 2:
            if (entry_empty) return stay;
            if (state == S::text_button_given) return reveal(S::text_item_path_given, 3);
            if (state == S::icon_path_given) return reveal(S::icon_item_path_given, 3);
            return move_to(3);
        case 3:
            // Field 3 of the text layout is the actuation character, which may be left empty, so
            // the entry is not tested. In the icon layout it is the item name, and an empty one
            // holds the field until the name has first been given.
            if (state == S::text_item_path_given) return reveal(S::text_actuation_passed, 4);
            if (state == S::icon_item_path_given)
                return entry_empty ? stay : reveal(S::icon_name_given, 4);
            return move_to(4);
        case 4:
            if (state == S::text_actuation_passed)
                return AddEnterOutcome{S::text_complete, 4, 0, false};
            if (state == S::icon_name_given) return reveal(S::icon_actuation_passed, 5);
            if (state == S::icon_actuation_passed || state == S::icon_complete) return move_to(5);
            return stay;
        // The state is not tested: field 5 exists only in the icon layout, so the caller must not
        // pass it for a text button.
        case 5:
            return AddEnterOutcome{S::icon_complete, 5, 0, false};
        default:
            return stay;
    }
}

// There is no progress to track here, so the layout alone decides where Enter leads. The flag asks
// for a layout switch, and the last field keeps itself: 4 for text, 5 for icon.
ChangeEnterOutcome change_editor_enter(ItemLayout layout, int field, bool entry_empty) {
    const bool icon = layout == ItemLayout::icon_button;
    switch (field) {
        case 1:
            return entry_empty ? ChangeEnterOutcome{1, true} : ChangeEnterOutcome{2, false};
        case 2:
            return ChangeEnterOutcome{entry_empty ? 2 : 3, false};
        case 3:
            return ChangeEnterOutcome{icon && entry_empty ? 3 : 4, false};
        case 4:
            return ChangeEnterOutcome{icon ? 5 : 4, false};
        default:
            return ChangeEnterOutcome{field, false};
    }
}

// Movement stops at both ends without wrapping. Down and End are bounded by the fields shown
// rather than the layout's full count, so a field not yet revealed cannot be reached.
int field_after_key(int field, int key_code, int fields_shown) {
    switch (key_code) {
        case item_code::up_key:
            return std::max(field - 1, 1);
        case item_code::down_key:
            return field + 1 <= fields_shown ? field + 1 : field;
        case item_code::home:
            return 1;
        case item_code::end:
            return fields_shown;
        default:
            return field;
    }
}

// Reads blanks, one optional sign and then digits up to the first other character: " 12ab" gives
// 12, while "" and "+-5" give 0.
std::int32_t report_line_value(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Unsigned arithmetic makes a long number wrap instead of overflowing, which would be
    // undefined for a signed type: "4294967297" gives 1.
    std::uint32_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

// Zero becomes an empty entry, and report_line_value reads an empty entry back as zero.
std::string report_line_text(std::int32_t value) {
    return value == 0 ? std::string{} : std::to_string(value);
}

std::string item_number_text(std::int32_t number) {
    return std::to_string(number);
}

FieldBuffers buffers_from_record(const ItemRecord& record) {
    FieldBuffers buffers;
    if (record.actuation_char != 0)
        buffers.actuation.assign(1, static_cast<char>(record.actuation_char));
    buffers.report_line = report_line_text(record.report_start_line);
    return buffers;
}

// Tests run in form order, so the first gap is the one reported, with the number of the field to
// return to.
std::optional<MissingEntry> missing_entry(const ItemRecord& record, ItemLayout layout) {
    if (layout == ItemLayout::text_button) {
        if (record.button_text.empty()) return MissingEntry{"Enter button text.", 1};
        return std::nullopt;
    }
    if (record.icon_path.empty()) return MissingEntry{"Enter icon path\\filename.", 1};
    if (record.item_name.empty()) return MissingEntry{"Enter item name.", 3};
    return std::nullopt;
}

// Clearing the button text matters most: layout_of_record would take an icon item that still held
// one for a text button.
void keep_layout_fields(ItemRecord& record, ItemLayout layout) {
    if (layout == ItemLayout::text_button) {
        record.icon_path.clear();
        record.item_name.clear();
    } else {
        record.button_text.clear();
    }
}

}  // namespace vod
