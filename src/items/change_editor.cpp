#include "items/change_editor.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "context/item_file.hpp"
#include "items/item_bar.hpp"
#include "items/pick_list.hpp"
#include "screen/dialogs.hpp"
#include "viewer/view_item.hpp"

namespace vod {
namespace {

constexpr std::array<BarButton, 8> all_buttons{{
    {"   Up   ", item_code::up},
    {"  Down  ", item_code::down},
    {" Search ", item_code::search},
    {"  Undo  ", item_code::undo},
    {" Erase  ", item_code::erase},
    {"  View  ", item_code::view},
    {"  Save  ", item_code::save},
    {" Escape ", item_code::escape},
}};

constexpr std::string_view mode_text = "mode: change ";

class ChangeEditor {
public:
    ChangeEditor(Designer& d, const BlockPtr& caller_buffer, BlockPtr own, std::int32_t first,
                 std::int32_t last)
        : d_(d),
          item_(d.current_item_record),
          caller_buffer_(caller_buffer),
          own_(std::move(own)),
          first_(first),
          last_(last) {}

    void run();

private:
    int fields() const { return field_count(layout_); }
    bool up_applies() const { return !pending_ && item_.item_number > first_; }

    // Every action that redraws takes the bar down first and puts it back
    // (with the field areas) afterwards.
    void take_bar_down();
    void put_bar_up();

    int next_code();
    void take_layout_from_record();
    void enter();
    void erase();
    void view();
    void load_new_item();
    void save();
    bool leave_confirmed();

    Designer& d_;
    ItemRecord& item_;
    BlockPtr caller_buffer_;
    BlockPtr own_;
    std::int32_t first_ = 0;
    std::int32_t last_ = 0;

    ItemLayout layout_ = ItemLayout::text_button;
    int field_ = 1;
    bool field_mode_ = true;
    bool pending_ = false;
    int entry_length_ = 0;  // what the last line entry left in its field
    FieldBuffers buffers_{};
    ItemRecord undo_copy_{};
    BarFocus focus_{};
    int bar_count_ = 0;
    bool bar_has_up_ = false;
};

void ChangeEditor::take_bar_down() {
    d_.driver.pointer_off();
    remove_item_bar(d_);
}

void ChangeEditor::put_bar_up() {
    const std::vector<BarButton> buttons =
        change_bar_buttons(item_.item_number, first_, last_, pending_);
    bar_count_ = static_cast<int>(buttons.size());
    bar_has_up_ = up_applies();
    draw_item_bar(d_, buttons);
    register_field_areas(d_, layout_, fields());
    d_.driver.pointer_on();
}

int ChangeEditor::next_code() {
    if (field_mode_) {
        register_movement_keys(d_);
        const EntryResult result = edit_current_field(d_, layout_, field_, buffers_);
        entry_length_ = result.length;
        return result.code;
    }
    const BarChoice choice = run_item_bar(d_, focus_, bar_count_);
    if (choice.key_code != 0) return choice.key_code;
    return change_bar_code(bar_count_, choice.position, bar_has_up_);
}

// The layout follows the record after a load or an undo; a current field
// the new layout does not have becomes its last one, so that no entry is
// run for a field that is not on the screen.
void ChangeEditor::take_layout_from_record() {
    layout_ = layout_of_record(item_);
    field_ = std::min(field_, fields());
}

void ChangeEditor::enter() {
    const ChangeEnterOutcome outcome = change_editor_enter(layout_, field_, entry_length_ == 0);
    field_ = outcome.field;
    if (!outcome.switch_layout) return;
    take_bar_down();
    layout_ = other_layout(layout_);
    show_stored_item(d_, own_, layout_);
    put_bar_up();
}

void ChangeEditor::erase() {
    switch (field_spec(layout_, field_).value) {
        case FieldValue::button_text:
            item_.button_text.clear();
            break;
        case FieldValue::icon_path:
            item_.icon_path.clear();
            break;
        case FieldValue::item_path:
            item_.item_path.clear();
            break;
        case FieldValue::item_name:
            item_.item_name.clear();
            break;
        case FieldValue::actuation_char:
            item_.actuation_char = 0;
            buffers_.actuation.clear();
            break;
        case FieldValue::report_start_line:
            item_.report_start_line = 0;
            buffers_.report_line.clear();
            break;
    }
    const EraseSpan span = erase_span(layout_, field_);
    d_.driver.clear_area(span.row, 6, span.cols, 1);
}

void ChangeEditor::view() {
    take_bar_down();
    view_item(d_, own_, false, nullptr, false);
    draw_item_header(d_, mode_text);
    show_item_number(d_, item_.item_number);
    show_stored_item(d_, own_, layout_);
    put_bar_up();
}

// After "   Up   ", "  Down  " and " Search ": the item in the current item
// record is the one being changed now.
void ChangeEditor::load_new_item() {
    undo_copy_ = item_;
    buffers_ = buffers_from_record(item_);
    show_item_number(d_, item_.item_number);
    show_stored_item(d_, own_, ItemLayout::from_record);
    take_layout_from_record();
    put_bar_up();
}

void ChangeEditor::save() {
    take_bar_down();
    if (const std::optional<MissingEntry> missing = missing_entry(item_, layout_)) {
        field_ = missing->field;
        message_box(d_.screen, caller(own_),
                    {missing->message, " ", "(Press ESCAPE to continue.)"});
        put_bar_up();
        return;
    }
    keep_layout_fields(item_, layout_);
    // A write that failed has shown its dialog; the changes stay pending so
    // that leaving still asks, instead of passing the edit off as stored.
    if (rewrite_item(d_, caller_buffer_) != FileStatus::ok) {
        put_bar_up();
        return;
    }
    undo_copy_ = item_;
    field_mode_ = false;
    pending_ = false;
    put_bar_up();
}

// With changes pending the user may stay; abandoning brings the item back.
bool ChangeEditor::leave_confirmed() {
    if (!pending_) return true;
    take_bar_down();
    if (abandon_changes_confirmation(d_.screen, caller(own_)) == 0) {
        put_bar_up();
        return false;
    }
    item_ = undo_copy_;
    show_stored_item(d_, own_, ItemLayout::from_record);
    return true;
}

void ChangeEditor::run() {
    const Geometry& g = d_.screen.geometry;
    d_.driver.write_text(0, g.C - 13, mode_text);
    layout_ = layout_of_record(item_);
    undo_copy_ = item_;
    buffers_ = buffers_from_record(item_);
    put_bar_up();

    for (;;) {
        const int code = next_code();
        switch (code) {
            case item_code::enter:
                enter();
                break;
            case item_code::up_key:
            case item_code::down_key:
            case item_code::home:
            case item_code::end:
                field_ = field_after_key(field_, code, fields());
                break;
            case item_code::tab:
                take_bar_down();
                field_mode_ = !field_mode_;
                pending_ = true;
                put_bar_up();
                break;
            case item_code::undo:
                take_bar_down();
                item_ = undo_copy_;
                buffers_ = buffers_from_record(item_);
                show_stored_item(d_, own_, ItemLayout::from_record);
                take_layout_from_record();
                put_bar_up();
                break;
            case item_code::erase:
                erase();
                break;
            case item_code::view:
                view();
                break;
            case item_code::up:
                take_bar_down();
                step_to_previous_live(d_, own_);
                load_new_item();
                break;
            case item_code::down:
                take_bar_down();
                step_to_next_live(d_, own_);
                load_new_item();
                break;
            case item_code::search:
                take_bar_down();
                pick_item(d_, own_);
                load_new_item();
                break;
            case item_code::save:
                save();
                break;
            case item_code::escape_key:
            case item_code::escape:
                if (leave_confirmed()) {
                    d_.driver.pointer_off();
                    remove_item_bar(d_);
                    d_.driver.clear_area(0, g.C - 13, 13, 1);
                    d_.driver.set_image_buffer(caller_buffer_);
                    return;
                }
                break;
            default:
                if (const int field = field_of_area_code(code); field >= 1 && field <= fields()) {
                    take_bar_down();
                    field_ = field;
                    field_mode_ = true;
                    pending_ = true;
                    put_bar_up();
                }
                break;
        }
    }
}

}  // namespace

std::vector<BarButton> change_bar_buttons(std::int32_t number, std::int32_t first,
                                          std::int32_t last, bool changes_pending) {
    std::vector<BarButton> buttons;
    if (!changes_pending) {
        if (number > first) buttons.push_back(all_buttons[0]);
        if (number < last) buttons.push_back(all_buttons[1]);
        buttons.push_back(all_buttons[2]);
    }
    buttons.insert(buttons.end(), all_buttons.begin() + 3, all_buttons.end());
    return buttons;
}

int change_bar_code(int n, int position, bool up_shown) {
    if (n < 5 || n > 8 || position < 1 || position > n) return 0;
    int index = position + (8 - n);
    if (n == 7 && position == 1 && up_shown) index = 1;
    return all_buttons[static_cast<std::size_t>(index - 1)].code;
}

EraseSpan erase_span(ItemLayout layout, int field) {
    // The actuation character takes two columns in the text-button layout
    // and one in the icon-button layout, as the screens have always cleared.
    static constexpr std::array<int, 4> text_cols{41, 61, 2, 11};
    static constexpr std::array<int, 5> icon_cols{61, 61, 41, 1, 11};
    const bool icon = layout == ItemLayout::icon_button;
    const int count = icon ? 5 : 4;
    if (field < 1 || field > count) return EraseSpan{};
    const auto k = static_cast<std::size_t>(field - 1);
    return EraseSpan{4 * field + 1, icon ? icon_cols[k] : text_cols[k]};
}

void change_item(Designer& d, const BlockPtr& caller_buffer, std::int32_t first_live,
                 std::int32_t last_live) {
    const Geometry& g = d.screen.geometry;
    BlockPtr own = allocate_block(static_cast<std::uint16_t>((g.C - 10) * g.P * 32));
    if (!own) {
        out_of_memory_dialog(d.screen, caller(caller_buffer));
        return;
    }
    ChangeEditor editor(d, caller_buffer, std::move(own), first_live, last_live);
    editor.run();
}

}  // namespace vod
