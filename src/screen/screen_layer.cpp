/*
 * Keeps the hot keys and pointing areas of the current screen in step with the driver. Each area
 * is an owned record plus a raw pointer in a parallel array, and its character and code also enter
 * the hot-key table, so adding or removing an area changes all three and hands the results over
 * again. Button bars build on this: one column rule places the captions, their areas and the
 * driver's bar geometry. The palette and scroll-bar calls go on to the driver.
 */
#include "screen/screen_layer.hpp"

#include <algorithm>

#include "driver/keys.hpp"
#include "screen/dialogs.hpp"

namespace vod {

ScreenLayer::ScreenLayer(Driver& d) : driver(d) {
    // Initial table: Tab and Escape, then the terminator.
    hot_keys_[0] = KeyPair{'\t', scan::tab};
    hot_keys_[1] = KeyPair{0x1B, scan::escape};
}

ScreenLayer::~ScreenLayer() = default;

bool ScreenLayer::allocate_area_list() {
    // This only asks whether the allocation may go ahead; the vector takes its own memory later,
    // as areas are added.
    if (!allocation_permitted(sizeof(void*))) return false;
    area_list_allocated_ = true;
    area_array_.clear();
    return true;
}

void ScreenLayer::query_geometry() {
    const ScreenInfo info = driver.query_screen();
    geometry = Geometry{info.rows, info.cols, info.width_px, info.height_px, info.planes};
}

void ScreenLayer::hand_hot_key_table() {
    driver.set_hot_key_table(&hot_keys_);
}

// Adding or erasing an area changes the array's length and may move its storage, so set_area and
// remove_area call this after either.
void ScreenLayer::hand_areas_to_driver() {
    driver.set_pointing_areas(area_array_, true);
}

void ScreenLayer::register_pointing_areas() {
    hand_areas_to_driver();
}

void ScreenLayer::drop_pointing_areas() {
    driver.set_pointing_areas({}, false);
}

void ScreenLayer::free_area_list() {
    // The pointers go before the records they point to. The driver is not told here;
    // drop_pointing_areas does that.
    area_array_.clear();
    area_records_.clear();
    area_list_allocated_ = false;
}

// A pair is stored once however often it is added, with no use count, so a single remove_hot_key
// takes it out for everyone who added it.
void ScreenLayer::add_hot_key(std::uint8_t character, std::uint8_t code) {
    const KeyPair pair{character, code};
    std::size_t i = 0;
    for (; i < hot_keys_.size(); ++i) {
        const KeyPair& entry = hot_keys_[i];
        if (entry.character == 0 && entry.scan == 0) break;
        if (entry == pair) return;
    }
    // Callers stay within 71 keys; a full table keeps its terminator.
    if (i + 1 >= hot_keys_.size()) return;
    // With keys in places 0 to 4, the new pair overwrites the terminator in place 5 and a new
    // terminator goes to 6.
    hot_keys_[i] = pair;
    hot_keys_[i + 1] = KeyPair{0, 0};
    hand_hot_key_table();
}

void ScreenLayer::remove_hot_key(std::uint8_t character, std::uint8_t code) {
    const KeyPair pair{character, code};
    for (std::size_t i = 0; i < hot_keys_.size(); ++i) {
        const KeyPair& entry = hot_keys_[i];
        if (entry.character == 0 && entry.scan == 0) return;
        if (entry == pair) {
            // Every later entry, the terminator included, moves down one place.
            for (std::size_t j = i; j + 1 < hot_keys_.size(); ++j) {
                // Removing B from A, B, C, terminator leaves A, C, terminator; the loop stops once
                // the terminator has moved, as what follows it is not read.
                hot_keys_[j] = hot_keys_[j + 1];
                if (hot_keys_[j].character == 0 && hot_keys_[j].scan == 0) break;
            }
            hand_hot_key_table();
            return;
        }
    }
}

// The character and code together identify an area: a second call with the same pair moves the
// existing area, keeping its place in the order and its hot key.
void ScreenLayer::set_area(const PixelRect& rect, std::uint8_t character, std::uint8_t code,
                           bool button) {
    for (auto& record : area_records_) {
        if (record->character == character && record->code == code) {
            // Changed in place: the driver reads the record where it is.
            record->kind = button ? 0 : 1;
            // Corners are narrowed to 16 bits, so pixel values must stay within -32768 to 32767.
            record->left_px = static_cast<std::int16_t>(rect.left_px);
            record->top_px = static_cast<std::int16_t>(rect.top_px);
            record->right_px = static_cast<std::int16_t>(rect.right_px);
            record->bottom_px = static_cast<std::int16_t>(rect.bottom_px);
            return;
        }
    }
    // The array grows to count + 2 entries with its terminator, then the
    // 18-byte record is allocated.
    if (!allocation_permitted((area_array_.size() + 2) * sizeof(void*)) ||
        !allocation_permitted(18)) {
        // Nothing has been changed yet at this point, so the list stays whole while the dialog
        // registers areas of its own.
        out_of_memory_dialog(*this, caller(nullptr));
        return;
    }
    auto record = std::make_unique<AreaRecord>();
    record->kind = button ? 0 : 1;
    record->left_px = static_cast<std::int16_t>(rect.left_px);
    record->top_px = static_cast<std::int16_t>(rect.top_px);
    record->right_px = static_cast<std::int16_t>(rect.right_px);
    record->bottom_px = static_cast<std::int16_t>(rect.bottom_px);
    record->character = character;
    record->code = code;
    // The array points at the heap record itself, so the pointer stays valid when the owning
    // unique_ptr moves or either vector grows.
    area_array_.push_back(record.get());
    area_records_.push_back(std::move(record));
    add_hot_key(character, code);
    hand_areas_to_driver();
}

void ScreenLayer::set_area_cells(int left_col, int top_row, int right_col, int bottom_row,
                                 std::uint8_t code, bool button) {
    set_area(PixelRect{pixel(left_col), pixel(top_row), pixel(right_col), pixel(bottom_row)}, 0,
             code, button);
}

void ScreenLayer::remove_area(std::uint8_t character, std::uint8_t code) {
    auto it = std::find_if(area_records_.begin(), area_records_.end(), [&](const auto& r) {
        return r->character == character && r->code == code;
    });
    // An unknown pair is ignored and leaves the hot keys alone, so removing an area that was never
    // registered does no harm.
    if (it == area_records_.end()) return;
    const AreaRecord* gone = it->get();
    // The pointer leaves the array before the record is destroyed, so the array never holds a
    // dangling entry.
    area_array_.erase(std::find(area_array_.begin(), area_array_.end(), gone));
    area_records_.erase(it);
    remove_hot_key(character, code);
    hand_areas_to_driver();
}

void ScreenLayer::remove_areas(std::initializer_list<std::uint8_t> codes) {
    for (std::uint8_t code : codes) remove_area(0, code);
}

std::vector<const AreaRecord*> ScreenLayer::areas() const {
    return area_array_;
}

void ScreenLayer::clear_button_bar() {
    driver.clear_rows(geometry.R - 2);
}

int ScreenLayer::bar_column(int n, int k) const {
    // With 80 columns, width 8 and three buttons, the starts are 50, 60 and 70: each button takes
    // its width plus two columns.
    return geometry.C - (n - k + 1) * (button_width + 2);
}

void ScreenLayer::draw_bar(std::span<const BarButton> buttons) {
    const int n = static_cast<int>(buttons.size());
    const int row = geometry.R - 2;
    for (int k = 1; k <= n; ++k) {
        const int col = bar_column(n, k);
        // An area reaches to the start of the next button, or to the screen edge for the last, so
        // a press in the gap counts for the button at its left.
        const int next = k == n ? geometry.C : bar_column(n, k + 1);
        driver.draw_button(row, col, buttons[k - 1].caption, button_width);
        set_area_cells(col, row, next, geometry.R, buttons[k - 1].code, true);
    }
}

ButtonBar ScreenLayer::bar_geometry(int n) const {
    // The start column equals bar_column(n, 1) and the step is the same width plus two; change
    // them together, or the driver's focus will miss the drawn buttons.
    return ButtonBar{geometry.R - 2,  geometry.C - n * (button_width + 2), n, n, 2,
                     button_width + 2};
}

int ScreenLayer::set_palette(std::span<const std::uint8_t, 48> rgb) {
    const int kind = driver.query_adapter();
    const bool supported =
        kind == 1 || kind == 2 || (kind == 5 && driver.query_screen().height_px == 480);
    // Decided before the first register is written, so an unsupported adapter keeps its palette
    // unchanged.
    if (!supported) return -7;
    for (int i = 0; i < 16; ++i)
        driver.bios_set_palette_register(i, ega_value(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]));
    return 0;
}

void ScreenLayer::reset_palette() {
    // Setting the mode already in force makes the BIOS load its default palette again; a mode set
    // normally clears the screen too.
    driver.bios_set_mode(driver.bios_read_mode());
}

void ScreenLayer::vertical_bar(int first_row, int col, int last_row, std::int32_t range) {
    driver.create_vertical_bar(first_row, col, last_row, range);
}

void ScreenLayer::horizontal_bar(int row, int first_col, int last_col, int di, int dx) {
    driver.create_horizontal_bar(row, first_col, last_col, di, dx);
}

}  // namespace vod
