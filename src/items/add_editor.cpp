// The add editor's screen loop. The form is revealed field by field as the
// progress state advances; "Continue" appends the complete item and starts
// an empty form for the next one, in the text-button layout.

#include "items/add_editor.hpp"

#include <array>

#include "context/item_file.hpp"
#include "items/browse_screen.hpp"
#include "items/item_bar.hpp"
#include "items/pick_list.hpp"
#include "screen/dialogs.hpp"
#include "viewer/view_item.hpp"

namespace vod {
namespace {

using S = ProgressState;

constexpr std::array<BarButton, 4> full_bar{{{"Continue", item_code::continue_button},
                                             {"  View  ", item_code::view},
                                             {"  Undo  ", item_code::undo},
                                             {" Escape ", item_code::escape}}};
constexpr std::array<BarButton, 2> first_bar{
    {{" Search ", item_code::search}, {" Escape ", item_code::escape}}};

constexpr std::string_view press_escape = "(Press ESCAPE to continue.)";

class AddEditor {
public:
    AddEditor(Designer& d, bool from_main_menu) : d_(d), from_main_menu_(from_main_menu) {}
    void run();

private:
    ProgressInfo info() const { return progress_info(state_); }
    int wait_for_code(int& entry_length);
    void on_enter(bool entry_empty);
    void on_tab();
    void save_new_item();
    bool entries_complete();
    void reset_form();
    void view();
    bool search();  // true when the editor is to leave
    // Whether leaving now would lose entries: the form holds more than its
    // first field left empty.
    [[nodiscard]] bool would_lose() const;
    bool confirm_leave();
    void leave();

    Designer& d_;
    bool from_main_menu_ = false;
    BlockPtr buffer_;
    ProgressState state_ = S::text_new;
    int field_ = 1;
    bool field_mode_ = true;
    std::int32_t next_number_ = 0;
    BarFocus focus_;
    bool leave_without_asking_ = false;
    FieldBuffers buffers_;
};

// One wait of the editor: the bar of the progress state with the field
// areas of the fields shown, and the current field's entry in field mode.
int AddEditor::wait_for_code(int& entry_length) {
    entry_length = 0;
    const std::span<const BarButton> buttons = add_bar_buttons(state_, d_.items_present);
    const int n = static_cast<int>(buttons.size());
    ItemWait wait;
    wait.buttons = buttons;
    wait.focus = &focus_;
    wait.code_at = [this, n](int position) { return add_bar_code(state_, n, position); };
    wait.layout = info().layout;
    wait.fields_shown = info().fields_shown;
    wait.field_mode = field_mode_;
    wait.on_close =
        would_lose() ? CloseAnswer::asks_as_escape : CloseAnswer::asks_when_entry_edited;
    wait.field_entry = [this, &entry_length](Driver&) {
        const EntryResult result = edit_current_field(d_, info().layout, field_, buffers_);
        entry_length = result.length;
        Command command{CommandSource::entry, result.code};
        command.entry = result;
        return command;
    };
    return wait_item_screen(d_, wait).code;
}

void AddEditor::on_enter(bool entry_empty) {
    const AddEnterOutcome outcome = add_editor_enter(state_, field_, entry_empty);
    if (outcome.switch_layout) {
        state_ = switch_layout(d_, state_);
    } else {
        state_ = outcome.state;
        if (outcome.revealed != 0) {
            reveal_field(d_, info().layout, outcome.revealed);
            // Text typed for this field before a layout switch comes back.
            show_field_value(d_, info().layout, outcome.revealed);
        }
    }
    field_ = outcome.field;
}

void AddEditor::on_tab() {
    field_mode_ = !field_mode_;
}

bool AddEditor::entries_complete() {
    const std::optional<MissingEntry> missing =
        missing_entry(d_.current_item_record, info().layout);
    if (!missing) return true;
    field_ = missing->field;
    message_box(d_.screen, caller(buffer_), {missing->message, " ", press_escape});
    // A choice of this editor: the field the message names takes the
    // keyboard, so that the missing text can be typed at once.
    field_mode_ = true;
    return false;
}

void AddEditor::save_new_item() {
    if (!info().complete) return;
    ItemRecord& r = d_.current_item_record;
    r.item_number = next_number_;
    if (!entries_complete()) return;
    keep_layout_fields(r, info().layout);
    if (!append_item(d_, buffer_)) {
        // The write dialog has been shown: the entries stay on the form, to
        // be saved again or abandoned, rather than vanish as if stored.
        return;
    }
    d_.items_present = true;
    ++next_number_;
    show_item_number(d_, next_number_);
    reset_form();
}

void AddEditor::reset_form() {
    for (int k = info().fields_shown; k > 1; --k) close_field_panel(d_, k);
    d_.current_item_record = ItemRecord{};
    buffers_ = FieldBuffers{};
    field_ = 1;
    close_field_panel(d_, 1);
    state_ = S::text_new;
    reveal_field(d_, ItemLayout::text_button, 1);
    field_mode_ = true;
}

void AddEditor::view() {
    view_item(d_, buffer_, ViewOptions{});
    d_.driver.clear_rows(0);
    draw_item_header(d_, "mode: add    ");
    show_item_number(d_, next_number_);
    draw_form_for_state(d_, buffer_, state_);
}

bool AddEditor::search() {
    if (state_ != S::text_new || !d_.items_present) return false;
    pick_item(d_, buffer_);
    if (d_.current_item_record.item_number != 0) {
        leave_without_asking_ = true;
        if (from_main_menu_) {
            d_.driver.clear_rows(0);
            browse_items(d_, d_.current_item_record.item_number);
            d_.driver.set_image_buffer(buffer_);
        }
        return true;
    }
    return false;
}

bool AddEditor::would_lose() const {
    const ItemRecord& r = d_.current_item_record;
    if (state_ == S::text_new) return !r.button_text.empty();
    if (state_ == S::icon_new) return !r.icon_path.empty();
    return true;
}

bool AddEditor::confirm_leave() {
    if (leave_without_asking_) return true;
    if (!would_lose()) return true;
    return abandon_changes_confirmation(d_.screen, caller(buffer_)) == AbandonAnswer::abandon;
}

void AddEditor::leave() {
    close_field_panel(d_, 1);
    d_.driver.clear_rows(0);
    buffer_.reset();
    // Every saved item was flushed as it was appended, and its fault shown
    // then: this flush has nothing left to push.
    (void)flush_item_file(d_);
}

void AddEditor::run() {
    if (!reopen_item_file(d_, ItemFileMode::append)) return;
    const Geometry& g = d_.screen.geometry;
    // Sized in 16 bits, as the driver's callers always have.
    buffer_ = allocate_block(static_cast<std::uint16_t>((g.C - 10) * g.P * 32));
    if (!buffer_) {
        out_of_memory_dialog(d_.screen, caller(nullptr));
        return;
    }
    draw_item_header(d_, "mode: add    ");
    const FileResult<std::int32_t> next = next_item_number(d_, buffer_);
    if (!next) {
        // Without the record count the new item's number would not name
        // its place; the dialog has been shown.
        d_.driver.clear_rows(0);
        buffer_.reset();
        return;
    }
    next_number_ = *next;
    show_item_number(d_, next_number_);
    d_.current_item_record = ItemRecord{};
    d_.driver.set_image_buffer(buffer_);
    reveal_field(d_, ItemLayout::text_button, 1);

    for (;;) {
        int entry_length = 0;
        const int code = wait_for_code(entry_length);
        if (code == item_code::enter && field_mode_) {
            on_enter(entry_length == 0);
        } else if (code == item_code::up_key || code == item_code::down_key ||
                   code == item_code::home || code == item_code::end) {
            field_ = field_after_key(field_, code, info().fields_shown);
        } else if (const int field = field_of_area_code(code); field != 0) {
            field_ = field;
            field_mode_ = true;
        } else if (code == item_code::tab) {
            on_tab();
        } else if (code == item_code::continue_button) {
            save_new_item();
        } else if (code == item_code::undo) {
            reset_form();
        } else if (code == item_code::view) {
            view();
        } else if (code == item_code::search) {
            if (search()) break;
        } else if (code == item_code::escape_key || code == item_code::escape) {
            if (confirm_leave()) break;
        }
    }
    leave();
}

}  // namespace

std::span<const BarButton> add_bar_buttons(ProgressState state, bool items_present) {
    const std::span<const BarButton> full(full_bar);
    switch (state) {
        case S::text_new:
            return std::span<const BarButton>(first_bar).subspan(items_present ? 0 : 1);
        case S::text_button_given:
        case S::icon_new:
        case S::icon_path_given:
            return full.subspan(2);
        case S::text_complete:
        case S::icon_complete:
            return full;
        default:
            return full.subspan(1);
    }
}

int add_bar_code(ProgressState state, int n, int position) {
    if (position < 1 || position > n) return 0;
    const auto at = static_cast<std::size_t>(position - 1);
    switch (n) {
        case 4:
            return std::array<int, 4>{0x81, 0x8A, 0x89, 0x85}[at];
        case 3:
            return std::array<int, 3>{0x8A, 0x89, 0x85}[at];
        case 2:
            return state == S::text_new ? std::array<int, 2>{0x83, 0x85}[at]
                                        : std::array<int, 2>{0x89, 0x85}[at];
        case 1:
            return 0x85;
        default:
            return 0;
    }
}

void add_items(Designer& designer, bool entered_from_main_menu) {
    AddEditor editor(designer, entered_from_main_menu);
    editor.run();
}

}  // namespace vod
