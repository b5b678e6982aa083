// Drawing and editing the item form on the screen.

#include <algorithm>

#include "items/item_form.hpp"

namespace vod {
namespace {

constexpr int entry_col = 6;

int panel_row(int field) {
    return 4 * field - 1;
}
int label_row(int field) {
    return 4 * field;
}
int entry_row(int field) {
    return 4 * field + 1;
}

CellBox panel_box(const Geometry& g, int field) {
    return CellBox{panel_row(field), 5, g.C - 10, 4};
}

// The box around an entry, which is also its pointing area: from one pixel
// left of the first column and one above the entry row to the left edge of
// the column after the entry's last cell and the top of the next row.
PixelRect entry_box(const ScreenLayer& s, const FormFieldRule& rule, int field) {
    return PixelRect{s.pixel(entry_col) - 1, s.pixel(entry_row(field)) - 1,
                     s.pixel(entry_col + rule.width + 1), s.pixel(entry_row(field) + 1)};
}

std::string value_text(const ItemRecord& r, FieldValue value, int width) {
    std::string text;
    switch (value) {
        case FieldValue::button_text:
            text = r.button_text;
            break;
        case FieldValue::icon_path:
            text = r.icon_path;
            break;
        case FieldValue::item_path:
            text = r.item_path;
            break;
        case FieldValue::item_name:
            text = r.item_name;
            break;
        case FieldValue::actuation_char:
            if (r.actuation_char != 0) text.assign(1, static_cast<char>(r.actuation_char));
            break;
        case FieldValue::report_start_line:
            text = report_line_text(r.report_start_line);
            break;
    }
    if (value != FieldValue::report_start_line && static_cast<int>(text.size()) > width)
        text.resize(static_cast<std::size_t>(width));
    return text;
}

std::string* record_text(ItemRecord& r, FieldValue value) {
    switch (value) {
        case FieldValue::button_text:
            return &r.button_text;
        case FieldValue::icon_path:
            return &r.icon_path;
        case FieldValue::item_path:
            return &r.item_path;
        case FieldValue::item_name:
            return &r.item_name;
        default:
            return nullptr;
    }
}

// The rule under the header: two lines with one pixel between them, along
// the top edge of row 3.
void draw_rule(Designer& d) {
    const ScreenLayer& s = d.screen;
    const int y = s.pixel(3);
    const int right = s.pixel(s.geometry.C) - 1;
    d.driver.draw_line(PixelRect{0, y, right, y});
    d.driver.draw_line(PixelRect{0, y + 2, right, y + 2});
}

void draw_fields(Designer& d, const BlockPtr& buffer, ItemLayout layout, int shown) {
    d.driver.set_image_buffer(buffer);
    d.driver.clear_rows(3);
    draw_rule(d);
    for (int k = 1; k <= shown; ++k) {
        reveal_field(d, layout, k);
        show_field_value(d, layout, k);
    }
}

}  // namespace

void draw_item_header(Designer& designer, std::string_view mode_text) {
    Driver& driver = designer.driver;
    const Geometry& g = designer.screen.geometry;
    driver.clear_area(0, 1, g.C, 3);
    driver.write_text(0, 1, "Application ID:");
    driver.write_text(0, 17, designer.application_id);
    if (!mode_text.empty()) driver.write_text(0, g.C - 13, mode_text);
    driver.write_text(1, 1, "Item number:");
    driver.write_text(2, g.middle_col() - 10, " Viewable Item File ");
    draw_rule(designer);
}

void show_item_number(Designer& designer, std::int32_t number) {
    // "-2147483648" is the widest the number can be.
    designer.driver.clear_area(1, 14, 11, 1);
    designer.driver.write_text(1, 14, item_number_text(number));
}

void reveal_field(Designer& designer, ItemLayout layout, int field) {
    const FormFieldRule rule = form_field_rule(layout, field);
    designer.driver.open_panel(panel_box(designer.screen.geometry, field));
    designer.driver.draw_frame(entry_box(designer.screen, rule, field));
    // The box's top edge runs along the label's bottom pixel line: the label
    // goes on top of it, so that its characters stay whole.
    designer.driver.write_text(label_row(field), entry_col, rule.label);
}

void close_field_panel(Designer& designer, int field) {
    designer.driver.close_box(panel_box(designer.screen.geometry, field));
}

void show_field_value(Designer& designer, ItemLayout layout, int field) {
    const FormFieldRule rule = form_field_rule(layout, field);
    designer.driver.clear_area(entry_row(field), entry_col, rule.width + 1, 1);
    designer.driver.write_text(entry_row(field), entry_col,
                               value_text(designer.current_item_record, rule.value, rule.width));
}

void draw_form_for_state(Designer& designer, const BlockPtr& buffer, ProgressState state) {
    const ProgressInfo info = progress_info(state);
    draw_fields(designer, buffer, info.layout, info.fields_shown);
}

void show_stored_item(Designer& designer, const BlockPtr& buffer, ItemLayout layout) {
    const ItemLayout shown =
        layout == ItemLayout::from_record ? layout_of_record(designer.current_item_record) : layout;
    draw_fields(designer, buffer, shown, field_count(shown));
}

EntryResult edit_current_field(Designer& designer, ItemLayout layout, int field,
                               FieldBuffers& buffers) {
    ItemRecord& record = designer.current_item_record;
    const FormFieldRule rule = form_field_rule(layout, field);
    const int row = entry_row(field);
    const int last_col = entry_col + rule.width;
    Driver& driver = designer.driver;
    if (std::string* text = record_text(record, rule.value))
        return driver.line_entry(row, entry_col, last_col, *text, 0, 3);
    if (rule.value == FieldValue::actuation_char) {
        const EntryResult result =
            driver.line_entry(row, entry_col, last_col, buffers.actuation, 0, 3);
        record.actuation_char =
            buffers.actuation.empty() ? 0 : static_cast<std::uint8_t>(buffers.actuation[0]);
        return result;
    }
    const EntryResult result =
        driver.line_entry(row, entry_col, last_col, buffers.report_line, 0, 3);
    record.report_start_line = report_line_value(buffers.report_line);
    return result;
}

void register_field_areas(Designer& designer, ItemLayout layout, int fields_shown) {
    for (int k = 1; k <= std::min(fields_shown, field_count(layout)); ++k)
        designer.screen.set_area(entry_box(designer.screen, form_field_rule(layout, k), k), 0,
                                 field_area_code(k), false);
}

void remove_field_areas(Designer& designer) {
    for (int k = 1; k <= 5; ++k) designer.screen.remove_area(0, field_area_code(k));
}

ProgressState switch_layout(Designer& designer, ProgressState state) {
    const ProgressState next = switched_state(state);
    const int from_shown = progress_info(state).fields_shown;
    const ProgressInfo to = progress_info(next);
    // Panels that no longer exist go first, from the bottom up.
    for (int k = from_shown; k > to.fields_shown; --k) close_field_panel(designer, k);
    // A panel that stays is opened afresh with its new label and box; the
    // item path keeps its place, label and width in both layouts.
    for (int k = 1; k <= std::min(from_shown, to.fields_shown); ++k) {
        if (k == 2) continue;
        close_field_panel(designer, k);
        reveal_field(designer, to.layout, k);
        show_field_value(designer, to.layout, k);
    }
    for (int k = from_shown + 1; k <= to.fields_shown; ++k) {
        reveal_field(designer, to.layout, k);
        show_field_value(designer, to.layout, k);
    }
    return next;
}

}  // namespace vod
