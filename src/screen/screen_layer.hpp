#pragma once
// The screen layer: the shared geometry, the hot-key table, the pointing-area
// list, the layout rule of button bars and the hardware palette, on top of
// the display driver. Start-up fills the geometry and hands both tables to
// the driver; every screen registers and removes its own keys and areas here.
// It also holds the state of a run that the dialogs and the os layer need:
// the planted faults and the out-of-memory dialog's guard.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "driver/driver.hpp"
#include "os/faults.hpp"

namespace vod {

struct Geometry {
    int R = 0;  // text rows
    int C = 0;  // text columns
    int W = 0;  // width in pixels
    int H = 0;  // height in pixels
    int P = 0;  // bit planes
};

// One button of a bottom bar: its caption (exactly `button width`
// characters) and the area code it reports.
struct BarButton {
    std::string_view caption;
    std::uint8_t code = 0;
};

class ScreenLayer {
public:
    explicit ScreenLayer(Driver& driver);
    ~ScreenLayer();
    ScreenLayer(const ScreenLayer&) = delete;
    ScreenLayer& operator=(const ScreenLayer&) = delete;

    Driver& driver;
    Geometry geometry{};
    int button_width = 8;

    // The faults planted in this run (os/faults.hpp): the active ones for
    // as long as the screen layer lives.
    FaultInjection& faults() { return faults_; }
    // Set while the out-of-memory dialog is up, so that a failing
    // allocation inside it cannot open it again.
    bool in_out_of_memory_dialog = false;

    // Start-up: the pointing-area array with room for the terminator only.
    // False when the allocation fails.
    bool allocate_area_list();
    void query_geometry();           // from query screen
    void hand_hot_key_table();       // set hot-key table
    void register_pointing_areas();  // set pointing areas, AL = 1
    void drop_pointing_areas();      // set pointing areas, AL = 0
    void free_area_list();           // every record, then the array

    int pixel(int cells) const { return driver.cells_to_pixels(cells); }

    // --- hot keys and pointing areas ------------------------------------
    void add_hot_key(std::uint8_t character, std::uint8_t code);
    void remove_hot_key(std::uint8_t character, std::uint8_t code);
    // Corners in pixels. On allocation failure shows the out-of-memory
    // dialog (no image buffer) and leaves the list as it was.
    void set_area(const PixelRect& rect, std::uint8_t character, std::uint8_t code, bool button);
    // The same with the corners given as cells (columns, rows), converted
    // with cells to pixels.
    void set_area_cells(int left_col, int top_row, int right_col, int bottom_row, std::uint8_t code,
                        bool button);
    void remove_area(std::uint8_t character, std::uint8_t code);
    void remove_areas(std::initializer_list<std::uint8_t> codes);  // character 0

    const HotKeyTable& hot_key_table() const { return hot_keys_; }
    std::vector<const AreaRecord*> areas() const;

    // --- button bars ----------------------------------------------------
    void clear_button_bar();  // clear rows from R - 2
    // Draws n buttons right-aligned on row R - 2 and registers their areas.
    void draw_bar(std::span<const BarButton> buttons);
    // The driver's bar geometry for n right-aligned buttons.
    ButtonBar bar_geometry(int n) const;
    int bar_column(int n, int k) const;  // start column of button k (1..n)

    // --- palette ----------------------------------------------------------
    // 16 RGB triples. Returns 0, or -7 for an unsupported adapter.
    int set_palette(std::span<const std::uint8_t, 48> rgb);
    void reset_palette();

    // --- scroll bars ------------------------------------------------------
    void vertical_bar(int first_row, int col, int last_row, std::int32_t range);
    void horizontal_bar(int row, int first_col, int last_col, int di, int dx);

private:
    void hand_areas_to_driver();

    FaultInjection faults_;
    ActiveFaults active_faults_{faults_};

    HotKeyTable hot_keys_{};
    std::vector<std::unique_ptr<AreaRecord>> area_records_;
    std::vector<const AreaRecord*> area_array_;  // the live records in order
    bool area_list_allocated_ = false;
};

}  // namespace vod
