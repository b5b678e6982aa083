#include "viewer/view_item.hpp"

#include "context/item_file.hpp"
#include "formats/item_path.hpp"
#include "screen/dialogs.hpp"
#include "viewer/picture_viewer.hpp"
#include "viewer/report_viewer.hpp"

namespace vod {

void view_item(Designer& designer, const BlockPtr& caller_buffer, const ViewOptions& options) {
    const bool marking = options.mode == ViewMode::hotspot_marking;
    const bool save_button = options.end_button == MarkingEndButton::save_button;
    std::int16_t* const result_flag = options.result_flag;
    Driver& driver = designer.driver;
    // A picture starts on a screen cleared to colour 0, whatever the
    // designer's background colour is.
    const ColourSettings colours = driver.read_colours();
    ColourSettings black = colours;
    black[7] = 0;  // the setting returned in BL
    driver.set_colours(black);
    driver.clear_rows(0);
    driver.set_colours(colours);

    // The extension decides, after folding A-Z only: an item without one is
    // a report, even when a picture of that name with ".pcx" exists.
    if (is_picture_path(designer.current_item_record.item_path)) {
        run_picture_viewer(designer, caller_buffer, marking, result_flag, save_button,
                           options.play);
    } else {
        driver.clear_rows(0);
        run_report_viewer(designer, caller_buffer, marking, result_flag, save_button, options.play);
    }
}

void mark_hotspot(Designer& designer, ViewOptions options) {
    const std::int32_t item = designer.calling_item_record.item_ref;
    if (item <= 0) {
        message_box(designer.screen, no_caller_buffer,
                    {"The calling item must be a viewable", "item to define hotspots.",
                     "(Press ESCAPE to continue.)"});
        return;
    }
    // Without a called item in the selected slot there is no rectangle to
    // edit.
    if (designer.selected_slot < 0 ||
        designer.selected_slot >= static_cast<int>(designer.called_item_table.size()))
        return;
    // read_item leaves the current item record alone when the item file has
    // no record of that number; the viewer must then not show the item that
    // happened to be loaded before.
    const ItemRecord before = designer.current_item_record;
    designer.current_item_record.item_number = 0;
    read_item(designer, item);
    if (designer.current_item_record.item_number != item) {
        designer.current_item_record = before;
        return;
    }
    options.mode = ViewMode::hotspot_marking;
    view_item(designer, nullptr, options);
}

}  // namespace vod
